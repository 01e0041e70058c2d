#include "fontselection.h"

#include "fileprobe.h"
#include "fontslots.h"

#include <QFileInfo>

int findFontFiles(const FontGroup &group, const QString &directory, QString *files,
                  QStringList *notRegular)
{
    int found = 0;
    for (int i = 0; i < group.slotCount; ++i) {
        files[i] = QLatin1String("");
        if (directory.isEmpty())
            continue;
        const QString path = fileIn(directory, group.fontNames[i]);
        switch (fileKind(path)) {
        case FileKind::Missing:
            continue;
        case FileKind::Other:
            if (notRegular)
                *notRegular << path;
            continue;
        case FileKind::Regular:
        case FileKind::Unreachable:
            // A file that is there but cannot be read is recorded all the
            // same: a build then fails on it with the system's reason,
            // instead of quietly leaving its slot out.
            break;
        }
        files[i] = path;
        ++found;
    }
    return found;
}

QString baseImageIn(const QString &baseDir, const FontGroup &group)
{
    return fileIn(baseDir, QFileInfo(QLatin1String(group.basePath)).fileName());
}

QStringList foundFontLines(const FontGroup &group, const QString *files)
{
    QStringList lines;
    for (int i = 0; i < group.slotCount; ++i) {
        if (!files[i].isEmpty())
            lines << QStringLiteral("[%1] %2").arg(i).arg(group.fontNames[i]);
    }
    return lines;
}
