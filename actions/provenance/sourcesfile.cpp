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

QByteArray sourcesFileJson(const GlyphSources &sources, const QString &fontSha256)
{
    const QJsonObject object { { QStringLiteral("format"), formatName },
                               { QStringLiteral("version"), formatVersion },
                               { QStringLiteral("sha256"), fontSha256 },
                               { QStringLiteral("sources"), sources.toJson() } };
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

bool readSourcesFile(const QByteArray &bytes, GlyphSources *sources, QString *fontSha256, QString *error)
{
    QJsonParseError parsing;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parsing);
    if (document.isNull()) {
        *error = parsing.errorString();
        return false;
    }
    const QJsonObject object = document.object();
    if (object.value(QStringLiteral("format")).toString() != formatName) {
        *error = QStringLiteral("it is no glyph sources file");
        return false;
    }
    if (object.value(QStringLiteral("version")).toInt() != formatVersion) {
        *error = QStringLiteral("it is of version %1, this program reads version %2")
                         .arg(object.value(QStringLiteral("version")).toInt())
                         .arg(formatVersion);
        return false;
    }
    *fontSha256 = object.value(QStringLiteral("sha256")).toString();
    return GlyphSources::fromJson(object.value(QStringLiteral("sources")).toObject(), sources, error);
}
