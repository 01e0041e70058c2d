#include "actions/images/fontfiles.h"

#include "actions/files/fileprobe.h"
#include "model/fontslots.h"

#include <QDir>
#include <QFileInfo>

QString fileIn(const QString &directory, const QString &name)
{
    const QString exact = directory + QLatin1Char('/') + name;
    if (probeFile(exact).kind != FileKind::Missing || QFileInfo(exact).isSymLink())
        return exact;
    // Files copied from case-insensitive systems often lose the capitals.
    // Name filters match without regard to case; the sort makes the choice
    // among several such files the same on every run.
    const QStringList matches = QDir(directory).entryList(QStringList { name },
                                                          QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    return matches.isEmpty() ? exact : directory + QLatin1Char('/') + matches.first();
}

int findFontFiles(const FontGroup &group, const QString &directory, QString *files, QStringList *notRegular)
{
    int found = 0;
    for (int i = 0; i < group.slotCount; ++i) {
        files[i] = QLatin1String("");
        if (directory.isEmpty())
            continue;
        const QString path = fileIn(directory, group.slot(i).fontName());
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
    return fileIn(baseDir, group.baseFileName());
}
