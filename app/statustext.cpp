/*
 * Turns run results and folder checks into the messages shown to the user. generationSummary()
 * joins one groupSummary() per group, and that hands the successful outcomes to builtSummary(),
 * which appends a clause for each kind of trouble. startStatus() and foundFontLines() cover the
 * time before a run, and timedStatus() puts the clock in front of a finished text. Nothing is
 * stored between calls.
 */
#include "app/statustext.h"

#include "actions/files/fileprobe.h"
#include "actions/images/fontfiles.h"
#include "app/windowtext.h"
#include "model/fontslots.h"
#include "model/glyphlayout.h"

namespace {

// Relies on result.group being set. Each further clause is added only if its list or reason is not
// empty, so a complete build yields just the image name and its counts.
QString builtSummary(const GroupResult &result)
{
    QString text = WindowText::tr("%1 已生成（%2/%3 个字库）")
                           .arg(QLatin1String(result.group->imageName))
                           .arg(result.fontsWritten())
                           .arg(result.group->slotCount);
    const QStringList missing = result.missingFontNames();
    if (!missing.isEmpty())
        text += WindowText::tr("，缺少：%1").arg(missing.join(WindowText::tr("、")));
    const QStringList shortFonts = result.fontNames(GroupResult::SlotShort);
    if (!shortFonts.isEmpty())
        text += WindowText::tr("，字库文件不完整：%1").arg(shortFonts.join(WindowText::tr("、")));
    QStringList oversized;
    for (int slot : result.oversizedFonts()) {
        oversized << WindowText::tr("%1（%2 字节，应不超过 %3 字节）")
                             .arg(result.group->slot(slot).fontName())
                             .arg(result.fontSizes.at(slot))
                             .arg(glyphLayout(*result.group, slot).largestFontFile());
    }
    if (!oversized.isEmpty())
        text += WindowText::tr("，字库文件大小不符：%1").arg(oversized.join(WindowText::tr("、")));
    if (!result.unsyncedReason.isEmpty())
        text += WindowText::tr("，但其所在目录未能同步到磁盘（%1），拔出存储卡前请先安全弹出")
                        .arg(result.unsyncedReason);
    return text;
}

} // namespace

QString groupSummary(const GroupResult &result)
{
    const QString image = QLatin1String(result.group->imageName);
    // What this names depends on the outcome: the base image, a folder, the image's own path or
    // the file it collides with.
    const QString &file = result.problemFile;
    switch (result.outcome) {
    case GroupResult::NotSelected:
        return WindowText::tr("%1 未选择目录").arg(image);
    case GroupResult::Ready:
    case GroupResult::Built:
        return builtSummary(result);
    case GroupResult::BaseMissing:
        return WindowText::tr("%1 未生成：找不到底包 %2").arg(image, file);
    case GroupResult::BaseNotRegular:
        return WindowText::tr("%1 未生成：底包 %2 不是普通文件").arg(image, file);
    case GroupResult::BaseTooShort:
        return WindowText::tr("%1 未生成：底包 %2 只有 %3 字节，至少需要 %4 字节")
                .arg(image, file)
                .arg(result.baseSize)
                .arg(result.group->extent);
    case GroupResult::FolderUnreadable:
        // The three-argument arg() fills all places in one pass, so a "%3" inside a file name is
        // left alone.
        return WindowText::tr("%1 未生成：无法访问目录 %2（%3）").arg(image, file, result.reason);
    case GroupResult::ImageUnreachable:
        return WindowText::tr("%1 未生成：无法写入 %2（%3）").arg(image, file, result.reason);
    case GroupResult::ImageIsOtherImage:
        return WindowText::tr("%1 未生成：它与 %2 是同一个文件").arg(image, file);
    case GroupResult::ImageNotRegular:
        return WindowText::tr("%1 未生成：%2 不是普通文件").arg(image, file);
    case GroupResult::ImageIsInput:
        return WindowText::tr("%1 未生成：它与输入文件 %2 是同一个文件").arg(image, file);
    case GroupResult::NoFonts:
        return WindowText::tr("%1 未生成：%2 中没有字库文件").arg(image, file);
    case GroupResult::ReadFailed:
        return WindowText::tr("%1 未生成：读取 %2 失败（%3）").arg(image, file, result.reason);
    case GroupResult::WriteFailed:
        return WindowText::tr("%1 写入失败：%2（%3）").arg(image, file, result.reason);
    }
    // Reached only by a value outside the cases above; with no default, a compiler can warn when a
    // new outcome lacks its case.
    return QString();
}

QString generationSummary(const QVector<GroupResult> &results)
{
    QStringList parts;
    for (const GroupResult &result : results)
        parts << groupSummary(result);
    return parts.join(WindowText::tr("；"));
}

QStringList foundFontLines(const FontGroup &group, const QString *files)
{
    QStringList lines;
    // `files` must hold at least slotCount entries. The number shown is the slot's index from 0,
    // not a running count: with only files[2] set, the single line starts with "[2]".
    for (int i = 0; i < group.slotCount; ++i) {
        if (!files[i].isEmpty())
            lines << QStringLiteral("[%1] %2").arg(i).arg(group.slot(i).fontName());
    }
    return lines;
}

QString startStatus(const QString &folder)
{
    const QString bases = folder + QLatin1Char('/') + smallGroup().baseFolderName();
    // Returns early, as without the folder every base image would be listed as missing too.
    if (fileKind(bases) == FileKind::Missing)
        return WindowText::tr("找不到底包目录 %1（生成文件需要其中的 T2M.bin 和 B3M.bin）").arg(bases);
    QStringList missing;
    for (const FontGroup *group : fontGroups()) {
        // Only absence is reported here; a base image of the wrong kind or size comes up in
        // groupSummary() after a run.
        if (fileKind(baseImageIn(bases, *group)) == FileKind::Missing)
            missing << group->baseFileName();
    }
    // An empty string means there is nothing to report.
    if (missing.isEmpty())
        return QString();
    return WindowText::tr("底包目录 %1 中缺少 %2").arg(bases, missing.join(WindowText::tr("、")));
}

QString timedStatus(const QString &status, const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') + status;
}
