/*
 * Turns group results into the text shown to the user: groupSummary() words one group by its
 * outcome, and generationSummary() joins those parts in the order given.
 */
#include "generationsummary.h"

#include "fontslots.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

} // namespace

QString groupSummary(const GroupResult &result)
{
    const QString image = QLatin1String(result.group->imageName);
    switch (result.outcome) {
    case GroupResult::NotSelected:
        return tr("%1 未选择目录").arg(image);
    case GroupResult::BaseMissing:
        return tr("%1 未生成：找不到底包 %2").arg(image, result.baseImagePath);
    case GroupResult::WriteFailed:
        return tr("%1 写入失败").arg(image);
    case GroupResult::Built:
        break;
    }
    // A built image may still hold incomplete fonts: fontsWritten() counts short slots too, so
    // three slots with one missing and one short read 2/3, and the short one is named after it.
    QString text = tr("%1 已生成（%2/%3 个字库）")
                           .arg(image)
                           .arg(result.fontsWritten())
                           .arg(result.group->slotCount);
    const QStringList shortFonts = result.fontNames(GroupResult::SlotShort);
    if (!shortFonts.isEmpty())
        text += tr("，字库文件不完整：%1").arg(shortFonts.join(tr("、")));
    return text;
}

QString generationSummary(const QVector<GroupResult> &results)
{
    QStringList parts;
    for (const GroupResult &result : results)
        parts << groupSummary(result);
    return parts.join(tr("；"));
}
