#ifndef SLOTPLAN_H
#define SLOTPLAN_H

#include "actions/glyphs/charactermap.h"
#include "actions/render/glyphplacement.h"
#include "actions/render/rendersettings.h"
#include "actions/render/sizechoice.h"
#include "model/glyphlayout.h"

#include <QHash>
#include <QPoint>
#include <QString>
#include <QVector>

#include <vector>

struct ChainFont;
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
// its first glyph is drawn: which font draws each character, which glyphs
// each font is sized by (SizeChoice sizes it: every font of the chain, also
// one that only stands in where another font's glyph fails or is blank),
// the baseline that every glyph stands on, and the shift asked for the
// slot. The characters are looked up again while drawing, so that memory
// does not grow with the slot.
class SlotPlan
{
public:
    // The characters of codes 0x80-0xFF of code slots are the settings'
    // upper codes.
    SlotPlan(const std::vector<ChainFont> &fonts, const GlyphLayout &layout, const QString &fontName,
             const RenderSettings &settings);

    // Plans the slot; false with the reason when a font cannot be set to its
    // size. The glyphs of a code slot are drawn once at their font's size:
    // one that fails is planned away to the next font that has its
    // character, so that font is sized by the widths of all it draws.
    bool make(QString *error);

    // The character of glyph `index` of the slot, 0 where there is none.
    char32_t character(int index) const { return m_characters.at(index); }

    // The first font of the chain from `from` on that has `character` (a
    // search goes on from the `next` of the origin it found before).
    GlyphOrigin origin(char32_t character, int from = 0) const;

    // FreeType's reason why the glyph of `origin` failed while the slot was
    // planned; empty when it did not.
    QString failure(const GlyphOrigin &origin) const;

    // The size of `font`, as planned. False with the reason when the font
    // cannot be set to a size: for a font that draws none of the slot that
    // is only an error once a glyph is taken from it.
    bool fontSize(int font, FontSize *size, QString *error) const;

    int baseline() const { return m_baseline; }
    // The size and box of the font that draws most of the slot, which the
    // baseline is placed by.
    FontSizing mainSizing() const { return m_mainSizing; }
    int mainFont() const { return m_mainFont; } // -1 when no font draws any of the slot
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
    bool sizeFont(int font, const QVector<unsigned> &reference, const QVector<unsigned> &drawn, QString *error);

    const std::vector<ChainFont> &m_fonts;
    const GlyphLayout m_layout;
    const QString m_fontName;
    const RenderSettings m_settings;
    const SlotCharacters m_characters;
    const SizeChoice m_sizeChoice;
    // Per font of the chain, its size; a font that can be set to none has
    // the reason in m_sizeFailures instead.
    QVector<FontSizing> m_sizings;
    QVector<QString> m_sizeFailures;
    QVector<bool> m_drawsSome; // the font draws some of the slot: no stand-in
    // Glyphs that failed while the slot was planned, with FreeType's reason,
    // by font and glyph index.
    QHash<quint64, QString> m_failing;
    int m_baseline = 0;
    FontSizing m_mainSizing;
    int m_mainFont = -1;
    QPoint m_shift;
    int m_bold = 0;
    bool m_fit = true;
};

#endif // SLOTPLAN_H
