#include "fontselection.h"

#include "fileprobe.h"
#include "fontslots.h"

#include <QDir>
#include <QFile>

QString fontFileIn(const QString &directory, const QString &name)
{
    const QString exact = directory + QLatin1Char('/') + name;
    if (QFileInfo::exists(exact) || QFileInfo(exact).isSymLink())
        return exact;
    // Files copied from case-insensitive systems often lose the capitals.
    // Name filters match without regard to case; the sort makes the choice
    // among several such files the same on every run.
    const QStringList matches = QDir(directory).entryList(
            QStringList { name }, QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    return matches.isEmpty() ? QString() : directory + QLatin1Char('/') + matches.first();
}

int findFontFiles(const FontGroup &group, const QString &directory, QString *files,
                  QStringList *notRegular)
{
    int found = 0;
    for (int i = 0; i < group.slotCount; ++i) {
        files[i] = QLatin1String("");
        if (directory.isEmpty())
            continue;
        const QString path = fontFileIn(directory, group.fontNames[i]);
        switch (fileKind(path)) {
        case FileKind::Missing:
            continue;
        case FileKind::Other:
            if (notRegular)
                *notRegular << path;
            continue;
        case FileKind::Regular:
            break;
        }
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            files[i] = path;
            ++found;
        }
    }
    return found;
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
