#include "actions/render/glyphplacement.h"

#include <QtGlobal>

namespace {

const unsigned char *rowOf(const GlyphBitmap &bitmap, int row)
{
    // A negative pitch stores the rows bottom up.
    return bitmap.pitch >= 0 ? bitmap.buffer + row * bitmap.pitch
                             : bitmap.buffer + (bitmap.rows - 1 - row) * -bitmap.pitch;
}

// The least grey value that is ink: v * 255 / greys >= threshold, with
// greys the bitmap's levels less one, holds from here on.
int leastInk(const GlyphBitmap &bitmap, int threshold)
{
    const int greys = qMax(1, bitmap.greys - 1);
    return (threshold * greys + 254) / 255;
}

// Calls `ink(row, column)` for each pixel of `bitmap` that is ink. A one-bit
// row is read a byte at a time, its blank bytes passed over: this is the
// inner loop of every glyph drawn.
template<typename Ink>
void forEachInk(const GlyphBitmap &bitmap, int threshold, Ink ink)
{
    const int least = leastInk(bitmap, threshold);
    for (int row = 0; row < bitmap.rows; ++row) {
        const unsigned char *from = rowOf(bitmap, row);
        switch (bitmap.mode) {
        case GlyphBitmap::Mode::Mono:
            for (int byte = 0; byte * 8 < bitmap.width; ++byte) {
                const unsigned bits = from[byte];
                for (int bit = 0; bits && bit < 8 && byte * 8 + bit < bitmap.width; ++bit) {
                    if (bits & (0x80u >> bit))
                        ink(row, byte * 8 + bit);
                }
            }
            break;
        case GlyphBitmap::Mode::Grey:
            for (int column = 0; column < bitmap.width; ++column) {
                if (from[column] >= least)
                    ink(row, column);
            }
            break;
        case GlyphBitmap::Mode::Bgra:
            for (int column = 0; column < bitmap.width; ++column) {
                if (from[column * 4 + 3] >= threshold)
                    ink(row, column);
            }
            break;
        }
    }
}

// Sets the ink of `bitmap` into the cell's rows with its first pixel at
// (x, y), where the whole bitmap lies inside the cell: a one-bit row is
// shifted in a byte at a time, other pixels set one by one.
void placeInside(const GlyphBitmap &bitmap, int threshold, int x, int y, int bytesPerRow, char *bits)
{
    auto *cell = reinterpret_cast<unsigned char *>(bits);
    if (bitmap.mode != GlyphBitmap::Mode::Mono) {
        forEachInk(bitmap, threshold, [&](int row, int column) {
            const int cx = x + column;
            cell[(y + row) * bytesPerRow + cx / 8] |= 0x80u >> (cx % 8);
        });
        return;
    }
    const int shift = x % 8;
    const int bytes = (bitmap.width + 7) / 8;
    for (int row = 0; row < bitmap.rows; ++row) {
        const unsigned char *from = rowOf(bitmap, row);
        unsigned char *to = cell + (y + row) * bytesPerRow + x / 8;
        for (int byte = 0; byte < bytes; ++byte) {
            unsigned value = from[byte];
            // Bits past the last column are no pixels of the glyph.
            if (byte == bytes - 1 && bitmap.width % 8)
                value &= 0xFFu << (8 - bitmap.width % 8);
            if (!value)
                continue;
            // A bit set stands for a pixel inside the cell, so the byte it
            // lands in is inside the row.
            to[byte] |= (value >> shift);
            const unsigned carried = (value << (8 - shift)) & 0xFFu;
            if (carried)
                to[byte + 1] |= carried;
        }
    }
}

} // namespace

int floorHalf(int value)
{
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

int glyphColumn(const GlyphBitmap &bitmap, const InkBox &ink, int width, bool fixedPitch)
{
    // Full-width characters and proportional letters centred in the cell,
    // and slid inside when their ink fits but their advance does not. Only
    // the ink counts: a box wider than its ink (a strike's blank columns)
    // moves nothing.
    const int x = floorHalf(width - bitmap.advance) + bitmap.left;
    if (fixedPitch || ink.isEmpty() || ink.width() > width)
        return x;
    return qBound(-ink.firstColumn, x, width - ink.endColumn);
}

InkBox inkBox(const GlyphBitmap &bitmap, int threshold)
{
    InkBox box;
    box.firstRow = bitmap.rows;
    box.firstColumn = bitmap.width;
    forEachInk(bitmap, threshold, [&](int row, int column) {
        box.firstRow = qMin(box.firstRow, row);
        box.endRow = row + 1;
        box.firstColumn = qMin(box.firstColumn, column);
        box.endColumn = qMax(box.endColumn, column + 1);
    });
    if (box.endRow == 0)
        return InkBox();
    return box;
}

bool placeGlyph(const GlyphBitmap &bitmap, const CellFacts &cell, char *bits)
{
    // The ink is only looked for when the box does not fit where the pen
    // puts it: most glyphs are drawn without the extra pass.
    int x = floorHalf(cell.width - bitmap.advance) + bitmap.left;
    int y = cell.baseline - bitmap.top + cell.shift.y();
    const bool across = !cell.fixedPitch && (x < 0 || x + bitmap.width > cell.width);
    const bool down = cell.fitRows && (y < 0 || y + bitmap.rows > cell.height);
    if (across || down) {
        const InkBox ink = inkBox(bitmap, cell.threshold);
        x = glyphColumn(bitmap, ink, cell.width, cell.fixedPitch);
        if (down && !ink.isEmpty() && ink.height() <= cell.height)
            y = qBound(-ink.firstRow, y, cell.height - ink.endRow);
    }
    x += cell.shift.x();

    const int bytesPerRow = (cell.width + 7) / 8;
    // Most glyphs lie wholly inside their cell: nothing of them is cut.
    if (x >= 0 && y >= 0 && x + bitmap.width <= cell.width && y + bitmap.rows <= cell.height) {
        placeInside(bitmap, cell.threshold, x, y, bytesPerRow, bits);
        return false;
    }
    bool cut = false;
    forEachInk(bitmap, cell.threshold, [&](int row, int column) {
        const int cx = x + column, cy = y + row;
        if (cx < 0 || cy < 0 || cx >= cell.width || cy >= cell.height)
            cut = true;
        else
            bits[cy * bytesPerRow + cx / 8] = char(uchar(bits[cy * bytesPerRow + cx / 8]) | (0x80 >> (cx % 8)));
    });
    return cut;
}
