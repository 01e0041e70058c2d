#ifndef GLYPHDRAWER_H
#define GLYPHDRAWER_H

#include "actions/render/glyphraster.h"
#include "actions/render/rendersettings.h"
#include "actions/render/slotplan.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

struct ChainFont;

// What drawing one glyph of a slot came to.
struct GlyphDrawing
{
    GlyphOrigin origin; // the font that drew it; font -1 when none did
    FontSize size;      // that font's size
    bool strike = false;
    bool clipped = false;  // some of its ink fell outside the cell
    bool smaller = false;  // drawn at a smaller size so that its ink fits
    int smallerPixels = 0; // that size
    bool blank = false;    // a font had it but drew it without ink, and none drew it with ink
    // A box-drawing character drawn by the tool itself, since its font's
    // glyph does not reach the cell's edges as its lines point.
    bool made = false;
    // Drawn at another size than its font's, so that its ink matches the
    // main font's for its kind of character (capitals, figures, Roman
    // numerals, symbols).
    bool matched = false;
    // An outline without instructions, drawn four times larger and reduced
    // to one-pixel strokes.
    bool reduced = false;
    int matchedPixels = 0; // that size
    // The first font that has the glyph but could not load or draw it, with
    // FreeType's reason; font -1 when none failed.
    int failedFont = -1;
    QString failure;
    // Why each font of the chain before the one that drew it (every font,
    // when none did) did not, as GlyphSource::Passed, two bits a font.
    quint32 passed = 0;
};

// Draws the glyphs of one planned slot one at a time, as its font file holds
// them: the first font of the chain that has the character and draws it
// with ink (a glyph that fails, or that is drawn blank unless the character
// is one drawn blank, is taken from the next font), placed in the cell by
// the plan, at the size the plan holds for its font; a tall outline glyph
// drawn smaller, at the size SizeChoice finds its ink fits at. Used by the
// slot renderer and for drawing a few glyphs again.
class GlyphDrawer
{
public:
    GlyphDrawer(const std::vector<ChainFont> &fonts, const SlotPlan &plan, const RenderSettings &settings);

    // Draws glyph `index` into `bits` (the cell's bytes, zeroed here).
    // False with the reason only when a font cannot be set to its size.
    bool draw(int index, char *bits, int bytes, GlyphDrawing *drawing, QString *error);

private:
    bool drawCharacter(char32_t character, char *bits, int bytes, GlyphDrawing *drawing, QString *error);
    void findFontLines(int bytes);
    int kindSize(int font, char32_t character, const FontSize &planned);

    const std::vector<ChainFont> &m_fonts;
    const SlotPlan &m_plan;
    const RenderSettings &m_settings;
    GlyphRaster m_raster;
    QByteArray m_made; // a box-drawing character as the tool draws it
    // The first row of the font's own ─ and column of its │ where they
    // reach the cell's edges; -1 where they do not (the middle is taken).
    int m_lineRow = -1, m_lineColumn = -1;
    bool m_linesFound = false, m_findingLines = false;
    int m_appliedFont = -1; // the font whose size FreeType is set to
    int m_appliedPixels = 0;
    // Per font and kind of character, the size at which it matches the
    // main font's ink; -1 where none was found.
    QHash<quint64, int> m_kindSizes;
};

#endif // GLYPHDRAWER_H
