#ifndef GLYPHPLACEMENT_H
#define GLYPHPLACEMENT_H

#include <QPoint>

// A glyph's pixels as FreeType hands them over, and where they stand
// relative to the pen on the baseline; the buffer is FreeType's (or a
// test's) and is only read.
struct GlyphBitmap
{
    enum class Mode {
        Mono, // one bit a pixel, the leftmost the most significant
        Grey, // one byte a pixel, coverage 0 to greys - 1
        Bgra, // four bytes a pixel, coverage in the alpha byte
    };

    int width = 0;
    int rows = 0;
    int pitch = 0; // bytes from one row to the next; negative: rows stored bottom up
    const unsigned char *buffer = nullptr;
    Mode mode = Mode::Mono;
    int greys = 256;
    int left = 0;    // from the pen to the first column
    int top = 0;     // from the baseline up to the first row
    int advance = 0; // whole pixels
};

// What a slot's plan says about the cell every glyph of a font goes into.
struct CellFacts
{
    int width = 0; // the cell, stored as a slot's glyphs are: rows of (width + 7) / 8
    int height = 0;
    int baseline = 0; // the row every glyph stands on
    QPoint shift;     // every glyph moved by whole pixels (x right, y down)
    // A fixed-pitch font in a code slot keeps its pen position; other glyphs
    // (full-width characters, proportional letters) are slid inside the cell
    // when their ink fits but their advance does not.
    bool fixedPitch = false;
    // Outlines at their planned size: a glyph whose ink fits the cell's
    // height but not where the baseline puts it (a bracket deeper than the
    // letters) is slid up or down inside. Strikes, and slots whose size or
    // shift is asked, keep their rows.
    bool fitRows = false;
    int threshold = 128; // grey coverage from which a pixel is ink, 1-255
};

// The rows and columns of a glyph's bitmap that hold ink: the first and
// one past the last; empty when it has none (a space, or a glyph drawn
// without contours).
struct InkBox
{
    int firstRow = 0, endRow = 0;
    int firstColumn = 0, endColumn = 0;
    bool isEmpty() const { return endRow <= firstRow; }
    int height() const { return endRow - firstRow; }
    int width() const { return endColumn - firstColumn; }
};

InkBox inkBox(const GlyphBitmap &bitmap, int threshold);

// Halves `value`, rounding down also for negative numbers, so that a glyph
// too wide for its cell sticks out on both sides alike and a box taller than
// the cell is placed as one that fits.
int floorHalf(int value);

// The column of a cell `width` wide where the first column of `bitmap`
// goes, before any shift: its advance centred in the cell, and a glyph
// whose `ink` fits the cell slid just inside unless its font keeps its pen
// positions (`fixedPitch`). A glyph whose ink fits where its pen puts it
// stays there, however wide its box. Choosing a size asks the same.
int glyphColumn(const GlyphBitmap &bitmap, const InkBox &ink, int width, bool fixedPitch);

// Draws `bitmap` into a cell's `bits` (all zero before) with its advance
// centred in the cell, then moved by the shift. True when some of its ink
// fell outside the cell and was cut off.
bool placeGlyph(const GlyphBitmap &bitmap, const CellFacts &cell, char *bits);

#endif // GLYPHPLACEMENT_H
