#ifndef STROKEREDUCTION_H
#define STROKEREDUCTION_H

#include <cstddef>
#include <vector>

// Coverage of a glyph's pixels, 0 (none) to 255 (whole), row by row.
struct CoverageGrid
{
    int width = 0;
    int rows = 0;
    std::vector<int> coverage;

    int at(int row, int column) const
    {
        return row < 0 || column < 0 || row >= rows || column >= width ? 0
                                                                       : coverage[std::size_t(row * width + column)];
    }
};

// Decides which pixels of `grid` are ink, 255, or blank, 0 (row by row,
// `grid.width` to a row), so that strokes come out one pixel wide and
// counters stay open. Pixels covered at least `strong` are ink. A pixel
// covered at least `weak` next to ink joins it, most covered first, so that
// a stroke lying across two pixels keeps one of them, and a stroke with no
// strong pixel at all starts from its most covered one (if at least
// `half`). A weak pixel never joins where it would complete a solid 2x2
// block, nor where it would only make the stroke beside it wider, nor where,
// covered less than `half`, it would bridge a one-pixel gap between two
// parallel strokes: that gap is a counter (a pixel covered more is a stroke
// crossing it).
std::vector<unsigned char> reduceCoverage(const CoverageGrid &grid, int strong, int weak, int half);

#endif // STROKEREDUCTION_H
