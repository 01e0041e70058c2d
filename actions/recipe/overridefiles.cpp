#include "actions/recipe/overridefiles.h"

#include "actions/files/systemreason.h"
#include "actions/files/writeset.h"
#include "actions/glyphs/charactermap.h"
#include "actions/recipe/recipe.h"
#include "model/fontslots.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString overridePath(const Recipe &recipe, const QString &fontName, const QString &extension)
{
    return QDir(recipe.folder)
            .filePath(QStringLiteral("overrides/%1.%2").arg(QFileInfo(fontName).completeBaseName(), extension));
}

bool readText(const QString &path, QByteArray *text, QString *error)
{
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, systemReason(file.errorString()));
        return false;
    }
    *text = file.readAll();
    return true;
}

// Replaces the file at `path` with `text` through the write facility,
// making its folder first.
bool writeText(const QString &path, const QByteArray &text, QString *error)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = writeFailure(path, QStringLiteral("its folder cannot be made"));
        return false;
    }
    WriteSet writes;
    writes.addTarget(path);
    if (!writes.check()) {
        *error = writes.problem();
        return false;
    }
    ReplacingFile file(writes.target(0));
    if (!file.open() || file.device().write(text) != text.size() || !file.commit()) {
        *error = writeFailure(path, systemReason(file.errorString()));
        return false;
    }
    return true;
}

} // namespace

QString pixelOverridePath(const Recipe &recipe, const QString &fontName)
{
    return overridePath(recipe, fontName, QStringLiteral("bdf"));
}

QString ruleOverridePath(const Recipe &recipe, const QString &fontName)
{
    return overridePath(recipe, fontName, QStringLiteral("toml"));
}

bool savePixelOverrides(const Recipe &recipe, const FontGroup &group, int slot, const QMap<int, QByteArray> &glyphs,
                        QString *error)
{
    const GlyphLayout &layout = glyphLayout(group, slot);
    const QString path = pixelOverridePath(recipe, group.slot(slot).fontName());
    QByteArray old;
    if (!readText(path, &old, error))
        return false;
    // The glyphs there, by encoding, each from STARTCHAR to ENDCHAR.
    QMap<uint, QByteArray> kept;
    int from = 0;
    while ((from = old.indexOf("STARTCHAR", from)) >= 0) {
        const int end = old.indexOf("ENDCHAR\n", from);
        if (end < 0)
            break;
        const QByteArray block = old.mid(from, end + 8 - from);
        const int encoding = block.indexOf("ENCODING ");
        if (encoding >= 0)
            kept.insert(block.mid(encoding + 9, block.indexOf('\n', encoding) - encoding - 9).toUInt(), block);
        from = end + 8;
    }
    for (auto glyph = glyphs.begin(); glyph != glyphs.end(); ++glyph) {
        const char32_t code = glyphCodePoint(layout, glyph.key());
        if (code == 0) {
            *error = QStringLiteral("%1: %2 stands for no character").arg(path, glyphLabel(layout, glyph.key()));
            return false;
        }
        QByteArray block = QStringLiteral("STARTCHAR U+%1\nENCODING %2\nSWIDTH 1000 0\nDWIDTH %3 0\nBBX %3 %4 0 0\n"
                                          "BITMAP\n")
                                   .arg(uint(code), 4, 16, QLatin1Char('0'))
                                   .arg(uint(code))
                                   .arg(layout.width)
                                   .arg(layout.height)
                                   .toLatin1();
        for (int y = 0; y < layout.height; ++y)
            block += glyph.value().mid(y * layout.bytesPerRow(), layout.bytesPerRow()).toHex().toUpper() + '\n';
        kept.insert(uint(code), block + "ENDCHAR\n");
    }
    QByteArray text = QStringLiteral("STARTFONT 2.1\nFONT -typeloom-overrides-medium-r-normal--%1-%2-75-75-c-%3-"
                                     "iso10646-1\nSIZE %1 75 75\nFONTBOUNDINGBOX %4 %1 0 0\nSTARTPROPERTIES 2\n"
                                     "FONT_ASCENT %1\nFONT_DESCENT 0\nENDPROPERTIES\nCHARS %5\n")
                              .arg(layout.height)
                              .arg(layout.height * 10)
                              .arg(layout.width * 10)
                              .arg(layout.width)
                              .arg(kept.size())
                              .toLatin1();
    for (const QByteArray &block : qAsConst(kept))
        text += block;
    return writeText(path, text + "ENDFONT\n", error);
}

bool saveOverrideRule(const Recipe &recipe, const FontGroup &group, int slot, const QString &characters,
                      const QStringList &fonts, int pixels, const QPoint &shift, QString *error)
{
    const QString path = ruleOverridePath(recipe, group.slot(slot).fontName());
    QByteArray text;
    if (!readText(path, &text, error))
        return false;
    QStringList quoted;
    for (const QString &font : fonts)
        quoted << QStringLiteral("\"%1\"").arg(font);
    const QString size = pixels > 0 ? QStringLiteral(", size = %1").arg(pixels) : QString();
    text += QStringLiteral("\"%1\" = { font = %2%3, shift = [%4, %5] }\n")
                    .arg(characters, fonts.size() == 1 ? quoted.first() : QLatin1Char('[') + quoted.join(", ") + ']',
                         size)
                    .arg(shift.x())
                    .arg(shift.y())
                    .toUtf8();
    return writeText(path, text, error);
}
