#include "fontselection.h"

#include "fontslots.h"

#include <QFile>

int findFontFiles(const FontGroup &group, const QString &directory, QString *files)
{
    int found = 0;
    for (int i = 0; i < group.slotCount; ++i) {
        files[i] = QLatin1String("");
        if (directory.isEmpty())
            continue;
        const QString path = directory + QLatin1Char('/') + group.fontNames[i];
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
