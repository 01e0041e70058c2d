#ifndef SLOTPLAN_H
#define SLOTPLAN_H

#include "actions/render/glyphplacement.h"
#include "actions/render/rendersettings.h"
#include "model/glyphlayout.h"

#include <QHash>
#include <QPair>
#include <QPoint>
#include <QString>
#include <QVector>

#include <vector>

struct ChainFont;
typedef struct FT_FaceRec_ *FT_Face;

// A size of one font: a pixel size for outlines, a strike of a bitmap font.
struct FontSize
{
    int pixels = 0;
    int strike = -1;
};

// Sets `face` to `size`; false with FreeType's reason.
bool applySize(FT_Face face, const FontSize &size, QString *error);

// Where a glyph comes from: the chain's first font that has its character,
// under either spelling, and that font's glyph; font -1 when none has it.
// `next` is where the search goes on when that glyph cannot be drawn.
struct GlyphOrigin
{
    int font = -1;
    unsigned glyph = 0;
    int next = 0;
};

// How one slot is drawn from a chain of fonts, found out with FreeType before
// its first glyph is drawn: which font draws each character, the size of
// each font (a bitmap font's strike, an embedded strike that fits the cell,
// the largest outline size at which the ink of its ideographs, or in a code
// slot of its letters, fits the cell, or the size asked for the slot), the
// baseline that every glyph stands on, and the shift asked for the slot. The
// characters are looked up again while drawing, so that memory does not grow
// with the slot.
class SlotPlan
{
public:
    // `upper`: the characters of codes 0x80-0xFF of code slots; empty when
    // they stay empty.
    SlotPlan(const std::vector<ChainFont> &fonts, const GlyphLayout &layout, const QString &fontName,
             const RenderSettings &settings, const QVector<char32_t> &upper);

    // Plans the slot; false with the reason when a font cannot be set to its
    // size. The glyphs of a code slot are drawn once at their font's size:
    // one that fails is planned away to the next font that has its
    // character, so that font is sized by the widths of all it draws.
    bool make(QString *error);

    // The character of glyph `index` of the slot, 0 where there is none.
    char32_t character(int index) const;

    // The first font of the chain from `from` on that has `character` (a
    // search goes on from the `next` of the origin it found before).
    GlyphOrigin origin(char32_t character, int from = 0) const;

    // FreeType's reason why the glyph of `origin` failed while the slot was
    // planned; empty when it did not.
    QString failure(const GlyphOrigin &origin) const;

    // The size of `font`: as planned, or chosen now for a font that only
    // stands in for glyphs of a Chinese slot that another font fails to
    // draw, where the size depends on the line alone. False with the reason
    // when the font cannot be set to it.
    bool fontSize(int font, FontSize *size, QString *error);

    int baseline() const { return m_baseline; }
    QPoint shift() const { return m_shift; }
    int bold() const { return m_bold; } // pixels the glyphs are emboldened by

    // The smallest pixel size that a font of the slot was given to fit the
    // cell (by the ink of its ideographs or letters, or by its line); -1
    // when none was (a strike, an asked size). Emboldened ink is fitted
    // too: the bolder, the smaller.
    int smallestFittedSize() const;

    // Whether outline glyphs are fitted into the cell: slid inside when
    // their ink fits, drawn smaller when it does not. Not when the slot's
    // size or shift is asked: then they are placed as asked, and clipped.
    bool fitsOutlines() const { return m_fit; }

    // The cell as glyphs of `font` are placed in it: a glyph from a strike
    // by the strike's own box, centred in the cell, an outline glyph on the
    // slot's baseline.
    CellFacts cell(int font, bool strike = false) const;

private:
    GlyphOrigin firstUsable(char32_t character) const;
    bool prepare(int font, QString *error);

    const std::vector<ChainFont> &m_fonts;
    const GlyphLayout m_layout;
    const QString m_fontName;
    const RenderSettings m_settings;
    const QVector<char32_t> m_upper;
    QVector<FontSize> m_sizes; // per font of the chain
    QVector<bool> m_sized;
    QVector<bool> m_fitted;                  // sized to fit the cell: an outline size chosen here
    QVector<QVector<unsigned>> m_codeGlyphs; // per font, the glyphs of a code slot it draws
    // Per font, the glyphs whose ink sizes it: the ideographs of a Chinese
    // slot, the letters of a code slot that it draws.
    QVector<QVector<unsigned>> m_reference;
    // Per font, the box its glyphs stand in, ascent above the baseline and
    // descent below: the ink of its reference glyphs, a strike's own box,
    // or the font's line.
    QVector<QPair<int, int>> m_lines;
    // Glyphs that failed while the slot was planned, with FreeType's reason,
    // by font and glyph index.
    QHash<quint64, QString> m_failing;
    int m_baseline = 0;
    QPoint m_shift;
    int m_bold = 0;
    bool m_fit = true;
};

#endif // SLOTPLAN_H
