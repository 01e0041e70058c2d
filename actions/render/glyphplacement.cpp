#include "actions/render/glyphplacement.h"

#include <QtGlobal>

namespace {

// Rounds down also for negative numbers, so that a glyph too wide for its
// cell sticks out on both sides alike.
int floorHalf(int value)
{
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

} // namespace

bool placeGlyph(const GlyphBitmap &bitmap, const CellFacts &cell, char *bits)
{
    // Full-width characters and proportional letters centred in the cell,
    // and slid inside when their ink fits but their advance does not; a
    // fixed-pitch font keeps its pen positions.
    int x = floorHalf(cell.width - bitmap.advance) + bitmap.left;
    if (!cell.fixedPitch && bitmap.width <= cell.width)
        x = qBound(0, x, cell.width - bitmap.width);
    x += cell.shift.x();
    const int y = cell.baseline - bitmap.top + cell.shift.y();

    const int bytesPerRow = (cell.width + 7) / 8;
    const int greys = qMax(1, bitmap.greys - 1);
    bool cut = false;
    for (int row = 0; row < bitmap.rows; ++row) {
        // A negative pitch stores the rows bottom up.
        const unsigned char *from = bitmap.pitch >= 0 ? bitmap.buffer + row * bitmap.pitch
                                                      : bitmap.buffer + (bitmap.rows - 1 - row) * -bitmap.pitch;
        const int cy = y + row;
        for (int column = 0; column < bitmap.width; ++column) {
            bool ink = false;
            switch (bitmap.mode) {
            case GlyphBitmap::Mode::Mono:
                ink = (from[column / 8] >> (7 - column % 8)) & 1;
                break;
            case GlyphBitmap::Mode::Grey:
                ink = from[column] * 255 / greys >= cell.threshold;
                break;
            case GlyphBitmap::Mode::Bgra:
                ink = from[column * 4 + 3] >= cell.threshold;
                break;
            }
            if (!ink)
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
