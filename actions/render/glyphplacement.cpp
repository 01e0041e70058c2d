#include "actions/render/glyphplacement.h"

#include <QtGlobal>

namespace {

// Rounds down also for negative numbers, so that a glyph too wide for its
// cell sticks out on both sides alike.
int floorHalf(int value)
{
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

const unsigned char *rowOf(const GlyphBitmap &bitmap, int row)
{
    // A negative pitch stores the rows bottom up.
    return bitmap.pitch >= 0 ? bitmap.buffer + row * bitmap.pitch
                             : bitmap.buffer + (bitmap.rows - 1 - row) * -bitmap.pitch;
}

bool isInk(const GlyphBitmap &bitmap, const unsigned char *from, int column, int threshold)
{
    switch (bitmap.mode) {
    case GlyphBitmap::Mode::Mono:
        return (from[column / 8] >> (7 - column % 8)) & 1;
    case GlyphBitmap::Mode::Grey:
        return from[column] * 255 / qMax(1, bitmap.greys - 1) >= threshold;
    case GlyphBitmap::Mode::Bgra:
        return from[column * 4 + 3] >= threshold;
    }
    return false;
}

// One-bit rows are mostly blank bytes: a blank byte's eight columns are
// passed over at once.
bool skipsBlankByte(const GlyphBitmap &bitmap, const unsigned char *from, int *column)
{
    if (bitmap.mode != GlyphBitmap::Mode::Mono || *column % 8 != 0 || from[*column / 8] != 0)
        return false;
    *column += 7;
    return true;
}

} // namespace

InkBox inkBox(const GlyphBitmap &bitmap, int threshold)
{
    InkBox box;
    box.firstRow = bitmap.rows;
    box.firstColumn = bitmap.width;
    for (int row = 0; row < bitmap.rows; ++row) {
        const unsigned char *from = rowOf(bitmap, row);
        for (int column = 0; column < bitmap.width; ++column) {
            if (skipsBlankByte(bitmap, from, &column) || !isInk(bitmap, from, column, threshold))
                continue;
            box.firstRow = qMin(box.firstRow, row);
            box.endRow = row + 1;
            box.firstColumn = qMin(box.firstColumn, column);
            box.endColumn = qMax(box.endColumn, column + 1);
        }
    }
    if (box.endRow == 0)
        return InkBox();
    return box;
}

bool placeGlyph(const GlyphBitmap &bitmap, const CellFacts &cell, char *bits)
{
    // Full-width characters and proportional letters centred in the cell,
    // and slid inside when their ink fits but their advance does not; a
    // fixed-pitch font keeps its pen positions.
    int x = floorHalf(cell.width - bitmap.advance) + bitmap.left;
    if (!cell.fixedPitch && bitmap.width <= cell.width)
        x = qBound(0, x, cell.width - bitmap.width);
    x += cell.shift.x();
    int y = cell.baseline - bitmap.top + cell.shift.y();
    if (cell.fitRows && (y < 0 || y + bitmap.rows > cell.height)) {
        const InkBox ink = inkBox(bitmap, cell.threshold);
        if (!ink.isEmpty() && ink.height() <= cell.height)
            y = qBound(-ink.firstRow, y, cell.height - ink.endRow);
    }

    const int bytesPerRow = (cell.width + 7) / 8;
    bool cut = false;
    for (int row = 0; row < bitmap.rows; ++row) {
        const unsigned char *from = rowOf(bitmap, row);
        const int cy = y + row;
        for (int column = 0; column < bitmap.width; ++column) {
            if (skipsBlankByte(bitmap, from, &column) || !isInk(bitmap, from, column, cell.threshold))
                continue;
            const int cx = x + column;
            if (cx < 0 || cy < 0 || cx >= cell.width || cy >= cell.height)
                cut = true;
            else
                bits[cy * bytesPerRow + cx / 8] = char(uchar(bits[cy * bytesPerRow + cx / 8]) | (0x80 >> (cx % 8)));
        }
    }
    return cut;
}
