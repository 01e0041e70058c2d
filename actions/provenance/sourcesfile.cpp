/*
 * Packs a slot's glyph sources together with its font file's size and time of change into one JSON
 * object, and unpacks it again. Reading checks the JSON, then the format name, then the version,
 * before it touches the payload, which GlyphSources converts itself. Comparing the size and time
 * with the font file on disk is left to the caller.
 */
#include "actions/provenance/sourcesfile.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString formatName = QStringLiteral("typeloom glyph sources");
constexpr int formatVersion = 1;

} // namespace

QString sourcesFileName(const QString &fontFile)
{
    return fontFile + QStringLiteral(".sources.json");
}

QByteArray sourcesFileJson(const GlyphSources &sources, qint64 fontSize, qint64 fontModified)
{
    // The time as text: nanoseconds since the epoch are past a double's
    // exact integers.
    const QJsonObject object { { QStringLiteral("format"), formatName },
                               { QStringLiteral("version"), formatVersion },
                               { QStringLiteral("size"), fontSize },
                               { QStringLiteral("modified"), QString::number(fontModified) },
                               { QStringLiteral("sources"), sources.toJson() } };
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

// On false, `error` is set here or handed to GlyphSources::fromJson. The size and time are stored
// before the sources are parsed, so they may be filled in even when the result is false.
bool readSourcesFile(const QByteArray &bytes, GlyphSources *sources, qint64 *fontSize, qint64 *fontModified,
                     QString *error)
{
    QJsonParseError parsing;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parsing);
    if (document.isNull()) {
        *error = parsing.errorString();
        return false;
    }
    // A top-level array gives an empty object here, so it is turned away by the format check
    // below.
    const QJsonObject object = document.object();
    if (object.value(QStringLiteral("format")).toString() != formatName) {
        *error = QStringLiteral("it is no glyph sources file");
        return false;
    }
    // A missing or non-numeric version reads as 0, which is refused as well.
    if (object.value(QStringLiteral("version")).toInt() != formatVersion) {
        *error = QStringLiteral("it is of version %1, this program reads version %2")
                         .arg(object.value(QStringLiteral("version")).toInt())
                         .arg(formatVersion);
        return false;
    }
    *fontSize = qint64(object.value(QStringLiteral("size")).toDouble(-1));
    *fontModified = object.value(QStringLiteral("modified")).toString().toLongLong();
    // By now a missing size has become -1, which no file has, and a missing or unreadable time 0.
    return GlyphSources::fromJson(object.value(QStringLiteral("sources")).toObject(), sources, error);
}
