#include "actions/render/strokereduction.h"

#include <algorithm>

namespace {

class Ink
{
public:
    Ink(int width, int rows)
        : m_width(width),
          m_rows(rows),
          m_pixels(size_t(width) * size_t(rows), 0)
    {
    }

    bool at(int row, int column) const
    {
        return row >= 0 && column >= 0 && row < m_rows && column < m_width && m_pixels[size_t(row * m_width + column)];
    }

    void set(int row, int column) { m_pixels[size_t(row * m_width + column)] = 255; }

    std::vector<unsigned char> take() { return std::move(m_pixels); }

    // Whether inking (row, column) would complete a solid 2x2 block.
    bool closesBlock(int row, int column) const
    {
        for (int dy = -1; dy <= 0; ++dy) {
            for (int dx = -1; dx <= 0; ++dx) {
                int inked = 0;
                for (int y = 0; y < 2; ++y) {
                    for (int x = 0; x < 2; ++x) {
                        const int r = row + dy + y;
                        const int c = column + dx + x;
                        if (r != row || c != column)
                            inked += at(r, c) ? 1 : 0;
                    }
                }
                if (inked == 3)
                    return true;
            }
        }
        return false;
    }

    // Whether inking (row, column) would join a stroke above to one below
    // (or one left to one right) that both run across it: the pixel lies
    // in the gap between two parallel strokes, not in a broken stroke,
    // whose neighbours on either side would be blank.
    bool bridgesGap(int row, int column) const
    {
        const bool across = at(row - 1, column) && at(row + 1, column) && !at(row, column - 1) && !at(row, column + 1)
                && (at(row - 1, column - 1) || at(row - 1, column + 1))
                && (at(row + 1, column - 1) || at(row + 1, column + 1));
        const bool down = at(row, column - 1) && at(row, column + 1) && !at(row - 1, column) && !at(row + 1, column)
                && (at(row - 1, column - 1) || at(row + 1, column - 1))
                && (at(row - 1, column + 1) || at(row + 1, column + 1));
        return across || down;
    }

    // Whether inking (row, column) would only make a stroke beside it
    // wider: the ink next to it runs along it, and nothing continues past
    // the pixel (as a stroke branching off at a T would).
    bool widensStroke(const CoverageGrid &grid, int row, int column, int weak) const
    {
        const bool inLine = at(row - 1, column) || at(row + 1, column);
        const bool across = at(row, column - 1) || at(row, column + 1);
        return (!inLine && at(row, column - 1) && (at(row - 1, column - 1) || at(row + 1, column - 1))
                && grid.at(row, column + 1) < weak)
                || (!inLine && at(row, column + 1) && (at(row - 1, column + 1) || at(row + 1, column + 1))
                    && grid.at(row, column - 1) < weak)
                || (!across && at(row - 1, column) && (at(row - 1, column - 1) || at(row - 1, column + 1))
                    && grid.at(row + 1, column) < weak)
                || (!across && at(row + 1, column) && (at(row + 1, column - 1) || at(row + 1, column + 1))
                    && grid.at(row - 1, column) < weak);
    }

    bool touches(int row, int column) const
    {
        return at(row - 1, column) || at(row + 1, column) || at(row, column - 1) || at(row, column + 1);
    }

private:
    int m_width;
    int m_rows;
    std::vector<unsigned char> m_pixels;
};

struct Candidate
{
    int coverage;
    int row;
    int column;
};

} // namespace

std::vector<unsigned char> reduceCoverage(const CoverageGrid &grid, int strong, int weak, int half)
{
    Ink ink(grid.width, grid.rows);
    std::vector<Candidate> candidates;
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.width; ++column) {
            const int coverage = grid.at(row, column);
            if (coverage >= strong)
                ink.set(row, column);
            else if (coverage >= weak)
                candidates.push_back({ coverage, row, column });
        }
    }
    // Most covered first, in reading order among equals, so the result does
    // not depend on the sort.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate &a, const Candidate &b) { return a.coverage > b.coverage; });
    std::vector<bool> done(candidates.size(), false);
    const auto tryInk = [&](size_t i) {
        const Candidate &c = candidates[i];
        done[i] = true;
        if (ink.closesBlock(c.row, c.column) || (c.coverage < half && ink.bridgesGap(c.row, c.column))
            || ink.widensStroke(grid, c.row, c.column, weak))
            return false;
        ink.set(c.row, c.column);
        return true;
    };
    for (;;) {
        // A weak pixel inked can make its neighbour touch ink: passes
        // repeat until nothing more joins.
        for (bool joined = true; joined;) {
            joined = false;
            for (size_t i = 0; i < candidates.size(); ++i) {
                if (!done[i] && ink.touches(candidates[i].row, candidates[i].column))
                    joined = tryInk(i) || joined;
            }
        }
        // A thin stroke lying across two pixels has none strong: its most
        // covered pixel, if at least half, starts it.
        size_t seed = 0;
        while (seed < candidates.size() && (done[seed] || candidates[seed].coverage < half))
            ++seed;
        if (seed == candidates.size())
            break;
        tryInk(seed);
    }
    return ink.take();
}
