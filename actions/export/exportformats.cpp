/*
 * Keeps the table of formats a slot can be exported in, and looks them up by name. A row ties a
 * format's texts to the functions that check and write it, so a new format is added as one more
 * row.
 */
#include "actions/export/exportformats.h"

#include "actions/export/bdfexport.h"
#include "actions/glyphs/targetnames.h"

QString ExportFormat::fileName(const QString &fontName) const
{
    return fontName.section(QLatin1Char('.'), 0, 0) + QLatin1Char('.') + extension;
}

const QVector<ExportFormat> &exportFormats()
{
    // Built on the first call and constant afterwards, so the pointers exportFormatNamed() returns
    // stay valid while the program runs.
    static const QVector<ExportFormat> formats {
        { QStringLiteral("bdf"), QStringLiteral("BDF"), QStringLiteral("bdf"),
          QStringLiteral("a BDF 2.1 font with Unicode encodings"), bdfTargetProblem, bdfCharactersOwn, exportBdf },
    };
    return formats;
}

const ExportFormat *exportFormatNamed(const QString &name)
{
    for (const ExportFormat &format : exportFormats()) {
        if (format.name.compare(name, Qt::CaseInsensitive) == 0)
            return &format;
    }
    return nullptr;
}

QString exportFormatNames()
{
    QStringList names;
    for (const ExportFormat &format : exportFormats())
        names << format.name;
    return names.join(QStringLiteral(", "));
}
