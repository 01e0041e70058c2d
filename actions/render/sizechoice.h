#ifndef SIZECHOICE_H
#define SIZECHOICE_H

#include "actions/render/rendersettings.h"
#include "model/glyphlayout.h"

#include <QString>
#include <QVector>

#include <functional>

struct InkBox;
typedef struct FT_FaceRec_ *FT_Face;

// A size of one font: a pixel size for outlines, a strike of a bitmap font.
struct FontSize
{
    int pixels = 0;
    int strike = -1;
};

// Sets `face` to `size`; false with FreeType's reason.
bool applySize(FT_Face face, const FontSize &size, QString *error);

// The size one font of a slot is drawn at, and the box its glyphs stand in
// at that size: ascent above the baseline, descent below. The box is the ink
// of the glyphs the font was fitted by, a strike's own box, or the font's
// line; the slot's baseline is placed by it.
struct FontSizing
{
    FontSize size;
    int ascent = 0;
    int descent = 0;
    bool fitted = false; // an outline size chosen here to fit the cell
};

// How the fonts of one slot are sized: a bitmap font's strike (the one
// asked for, else the one that fits the cell best), the size asked for the
// slot, an outline font's embedded strike that fits the cell, the largest
// outline size at which the ink of the glyphs it is fitted by fits the cell,
// or, for a font that draws none of those (one standing in for a few
// symbols), the largest at which its line does. A slot's sizes are all
// chosen before its first glyph is drawn, so that drawing never sizes a
// font; only a tall glyph is made smaller then, by its own ink.
class SizeChoice
{
public:
    // `baseline`: the row the ink must stand on, -1 when it is centred.
    SizeChoice(const GlyphLayout &layout, const RenderSettings &settings, int asked, int bold, int baseline = -1);

    // Sizes `face` for the slot, and leaves it set to that size.
    // `reference`: the glyphs whose ink fits the cell (a Chinese slot's
    // ideographs, a code slot's letters), those the font draws; `drawn`:
    // every glyph it draws in a code slot, each of which must fit the
    // cell's width. False with FreeType's reason.
    bool choose(FT_Face face, const QVector<unsigned> &reference, const QVector<unsigned> &drawn, FontSizing *sizing,
                QString *error) const;

    // The largest outline size below `pixels` at which a glyph whose `ink`
    // at `pixels` does not fit a `width` x `height` cell does, as
    // `fitsAt(size)` finds by drawing it there; 0 when none does. Ink
    // scales with the size, so the search starts just above where it would
    // fit rather than at the top.
    static int smallerToFit(int pixels, const InkBox &ink, int width, int height,
                            const std::function<bool(int)> &fitsAt);

private:
    const GlyphLayout m_layout;
    const RenderSettings m_settings; // a copy: Qt shares its tables, and it never dangles
    const int m_asked;               // the pixel size asked for the slot, 0 when none
    const int m_bold;
    const int m_baseline;
};

#endif // SIZECHOICE_H
