#include "actions/glyphs/targetnames.h"

#include "model/fontslots.h"

#include <QFileInfo>

namespace {

// The target, and where it leads when that is elsewhere: what a message
// says first about a name.
QString named(const QString &target, const QString &file)
{
    return file == target ? QStringLiteral("%1 is named as").arg(target)
                          : QStringLiteral("%1 leads to %2, named as").arg(target, file);
}

// The files the name of `target` is looked at in: the target, and the file
// at the end of its links when that is another.
QStringList namesOf(const QString &target, const QString &resolved)
{
    QStringList files { target };
    if (!resolved.isEmpty() && resolved != target)
        files << resolved;
    return files;
}

// "c48" for c48.DZK.
QString slotWord(const QString &fontName)
{
    return fontName.section(QLatin1Char('.'), 0, 0);
}

} // namespace

QString foreignTargetProblem(const QString &target, const QString &resolved, const QString &what,
                             const QString &example)
{
    for (const QString &file : namesOf(target, resolved)) {
        const ToolFile kind = toolFileNamed(file);
        if (kind != ToolFile::None)
            return QStringLiteral("%1 %2: write %3 under a name of its own, such as %4")
                    .arg(named(target, file), toolFileWords(kind), what, example);
    }
    return QString();
}

QString bdfTargetProblem(const QString &target, const QString &resolved, const QString &fontName)
{
    const QString own = slotWord(fontName) + QLatin1String(".bdf");
    const QString problem = foreignTargetProblem(target, resolved, QStringLiteral("the BDF font"), own);
    if (!problem.isEmpty())
        return problem;
    for (const QString &file : namesOf(target, resolved)) {
        const QFileInfo info(file);
        const FontGroup *group = nullptr;
        int slot = 0;
        if (info.suffix().compare(QLatin1String("bdf"), Qt::CaseInsensitive) != 0
            || !slotNamed(info.completeBaseName(), &group, &slot))
            continue;
        const QString other = group->slot(slot).fontName();
        if (other.compare(fontName, Qt::CaseInsensitive) != 0)
            return QStringLiteral("%1 slot %2's BDF font, and the glyphs are %3's: write them to %4, or write %2's "
                                  "glyphs there")
                    .arg(named(target, file), slotWord(other), slotWord(fontName), own);
    }
    return QString();
}
