#ifndef SLOTRENDERER_H
#define SLOTRENDERER_H

#include "actions/provenance/glyphsources.h"
#include "actions/render/rendersettings.h"
#include "model/fontslots.h"

#include <QPoint>
#include <QStringList>
#include <QVector>

class FontChain;
class QIODevice;

// What one font of the chain gave a slot.
struct FontUse
{
    int font = 0;        // index in the chain
    int pixels = 0;      // the size it was drawn at
    bool strike = false; // some glyphs came from a bitmap strike
    int glyphs = 0;      // characters it drew
};

// A glyph that a font of the chain has but FreeType could not load or draw.
struct GlyphFailure
{
    QString glyph; // as the report names it: "A", "啊 (B0A1)"
    int font = 0;  // index in the chain
    QString reason;
};

// What rendering one slot did: nothing is lost without being named here.
struct SlotRenderReport
{
    const FontGroup *group = nullptr;
    int slot = 0;
    int characters = 0; // glyphs of the slot that stand for a character (in a Chinese slot, GB2312's)
    int drawn = 0;
    int lacking = 0; // characters no font of the chain has
    QStringList firstLacking;
    // A Chinese slot's positions that only GBK gives characters: drawn where
    // a font has them, but a font made for GB2312 is not short without them.
    int extraPositions = 0;
    int extraDrawn = 0;
    QStringList firstExtraLacking;
    int clipped = 0; // glyphs with ink outside the cell, cut off
    QStringList firstClipped;
    // Glyphs that failed in a font that has them, the first failure of each:
    // the next font of the chain was tried, and with none left the character
    // counts as lacking.
    int failed = 0;
    QVector<GlyphFailure> firstFailed;
    // Outline glyphs whose ink does not fit the cell at their font's size
    // (a tall symbol), drawn at the largest size at which it does.
    int smaller = 0;
    QStringList firstSmaller;
    // Characters other than spaces that every font of the chain having them
    // draws without ink: left empty, and not counted as drawn.
    int blank = 0;
    QStringList firstBlank;
    int baseline = 0; // the row every glyph stands on
    QPoint shift;
    int bold = 0; // pixels the strokes were made thicker by
    QVector<FontUse> fonts;
    // Where each glyph came from, its fonts those of the slot's chain.
    GlyphSources sources;

    static constexpr int namedAtMost = 8; // of the lacking, clipped, failed, smaller and blank, named by label
};

// Draws the glyphs of slots from a chain of fonts, one glyph at a time, and
// writes each slot as its complete font file: a code slot's file from code
// 0, so that its slice sits where the builder takes it, a Chinese slot's
// file as the whole slice. The same fonts and settings give the same bytes.
class SlotRenderer
{
public:
    SlotRenderer(FontChain &chain, const RenderSettings &settings);

    // Writes the font file of `slot` to `out`; false with the reason when a
    // font cannot be set to its size or the file not written. A glyph that
    // fails to load is taken from the next font of the chain that has it.
    bool render(const FontGroup &group, int slot, QIODevice *out, SlotRenderReport *report, QString *error);

    // The bytes of the font file of `slot`.
    static qint64 fileSize(const FontGroup &group, int slot);

private:
    FontChain &m_chain;
    RenderSettings m_settings;
};

#endif // SLOTRENDERER_H
