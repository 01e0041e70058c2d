#ifndef OVERRIDES_H
#define OVERRIDES_H

#include "actions/render/rendersettings.h"
#include "model/fontslots.h"

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

struct SlotRecipe;

// Hand fixes kept in a recipe, applied after a slot is drawn so that the
// next make does not undo them: rules (some characters drawn from other
// fonts or with other settings) and pixels (glyphs drawn by hand, in a BDF
// font beside the recipe).

// Some characters of a slot drawn otherwise: `"啊吖" = { font = "…", size = 15 }`.
struct OverrideRule
{
    QString characters;       // the key as written
    QVector<char32_t> listed; // characters named one by one
    QVector<QPair<char32_t, char32_t>> ranges;
    QString file; // the file it is written in, relative to the recipe's folder
    int line = 0;
    QStringList fonts;          // found as the recipe's fonts are; empty: the slot's own chain
    QStringList fontsAsWritten; // as the file gives them
    std::optional<int> size, bold;
    std::optional<QPoint> shift;

    // "typeloom.toml:12"
    QString source() const { return QStringLiteral("%1:%2").arg(file).arg(line); }
};

// One glyph of a pixel override file, as read.
struct PixelGlyph
{
    int line = 0;                            // of its STARTCHAR
    QString name;                            // STARTCHAR's
    char32_t character = 0;                  // its ENCODING; 0 where it is addressed by its code
    int code = -1;                           // ENCODING -1 n: the slot's code (0xB0A1, 0x80)
    int width = 0, height = 0, x = 0, y = 0; // BBX
    QVector<QByteArray> rows;                // BITMAP, each row's bytes
};

// A slot's pixel override file: a BDF font of the mended glyphs alone.
struct PixelOverrides
{
    QString path; // absolute; empty where the slot has none
    QString file; // relative to the recipe's folder, as messages name it
    QString sha256;
    int cellWidth = 0, cellHeight = 0;
    int cellLine = 0; // of FONTBOUNDINGBOX
    int ascent = 0;   // FONT_ASCENT, else from FONTBOUNDINGBOX
    QVector<PixelGlyph> glyphs;
};

// A BDF glyph's name as messages give it: "U+554A", "code B0A1", "code 0x80".
QString pixelGlyphName(const PixelGlyph &glyph);

// Reads the BDF font `bytes` (the file `file`, as messages name it). False
// with one problem a line, each "<file>:<line>: <what>" (with the glyph
// where one is concerned).
bool readPixelOverrides(const QByteArray &bytes, const QString &file, PixelOverrides *overrides, QStringList *problems);

// Reads a rule's key: characters, "X-Y" ranges (characters or U+XXXX
// forms), a lone '-' for itself. False with what is wrong.
bool parseRuleCharacters(const QString &key, OverrideRule *rule, QString *problem);

// A slot's overrides matched to its glyphs.
struct SlotOverrides
{
    struct Rule
    {
        int rule = -1;        // in SlotRecipe::rules
        QVector<int> indexes; // its glyphs, in order
    };
    struct Pixels
    {
        int index = -1;
        int line = 0;
        QByteArray bits; // the cell's bytes
    };
    QVector<Rule> rules;
    QVector<Pixels> pixels;
    // What no longer applies, each "<file>:<line>: glyph <g>: <what>".
    QStringList problems;

    bool isEmpty() const { return rules.isEmpty() && pixels.isEmpty(); }
};

// Matches the overrides of `slot` to its glyphs, the characters as its
// settings (upper codes) give them; the pixels placed in the cell as
// export places them.
SlotOverrides resolveOverrides(const SlotRecipe &slot);

// One glyph overridden, as a make applied it.
struct AppliedOverride
{
    int index = -1;
    QString source; // "typeloom.toml:12", "overrides/c16.bdf:40"
    bool pixels = false;
    // A rule's glyph: the first font of its chain as found ("DejaVuSans.ttf",
    // "wqy-microhei.ttc:0"), the size it was drawn at and whether from a
    // strike; filled by applyOverrides().
    QString font;
    int fontPixels = 0;
    bool strike = false;
    int bold = 0; // pixels its strokes were made thicker by
};

// The glyphs `overrides` replace, each with the override that wins (the
// last), in the order of the glyphs.
QVector<AppliedOverride> appliedOverrides(const SlotRecipe &slot, const SlotOverrides &overrides);

class FontChain;

// Applies `overrides` to `bytes`, the slot's font file as drawn: each rule
// drawn by the renderer's glyph drawer from its chain (`chainOf` opens it:
// the rule's fonts, else the slot's), then the pixels. `applied` gets the
// last override of each glyph, in the order of the glyphs. False with the
// reason when a rule cannot be drawn.
bool applyOverrides(const SlotRecipe &slot, const SlotOverrides &overrides,
                    const std::function<bool(const QStringList &fonts, FontChain *chain, QString *error)> &chainOf,
                    QByteArray *bytes, QVector<AppliedOverride> *applied, QString *error);

// The lower-case short name of a slot's font file: "c16" for "c16.DZK".
QString overrideBaseName(const QString &fontName);

#endif // OVERRIDES_H
