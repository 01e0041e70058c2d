#include "actions/render/strokereduction.h"

#include <algorithm>
#include <functional>
#include <queue>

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
    // Most covered first, in reading order among equals: counted by
    // coverage rather than sorted, as every glyph drawn passes here.
    std::vector<int> count(256, 0);
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.width; ++column) {
            const int coverage = grid.at(row, column);
            if (coverage >= strong)
                ink.set(row, column);
            else if (coverage >= weak)
                ++count[size_t(coverage)];
        }
    }
    std::vector<size_t> first(257, 0);
    for (int coverage = 254; coverage >= 0; --coverage)
        first[size_t(coverage)] = first[size_t(coverage) + 1] + size_t(count[size_t(coverage) + 1]);
    std::vector<Candidate> candidates(first[0] + size_t(count[0]));
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.width; ++column) {
            const int coverage = grid.at(row, column);
            if (coverage < strong && coverage >= weak)
                candidates[first[size_t(coverage)]++] = { coverage, row, column };
        }
    }
    // Candidates by pixel, and those touching ink waiting their turn: the
    // lowest index first, which is the most covered.
    std::vector<int> at(grid.coverage.size(), -1);
    for (size_t i = 0; i < candidates.size(); ++i)
        at[size_t(candidates[i].row * grid.width + candidates[i].column)] = int(i);
    std::vector<bool> done(candidates.size(), false);
    std::vector<bool> queued(candidates.size(), false);
    std::priority_queue<int, std::vector<int>, std::greater<int>> waiting;
    const auto queue = [&](int row, int column) {
        if (row < 0 || column < 0 || row >= grid.rows || column >= grid.width)
            return;
        const int i = at[size_t(row * grid.width + column)];
        if (i >= 0 && !queued[size_t(i)]) {
            queued[size_t(i)] = true;
            waiting.push(i);
        }
    };
    const auto queueAround = [&](int row, int column) {
        queue(row - 1, column);
        queue(row + 1, column);
        queue(row, column - 1);
        queue(row, column + 1);
    };
    const auto tryInk = [&](size_t i) {
        const Candidate &c = candidates[i];
        done[i] = true;
        if (ink.closesBlock(c.row, c.column) || (c.coverage < half && ink.bridgesGap(c.row, c.column))
            || ink.widensStroke(grid, c.row, c.column, weak))
            return;
        ink.set(c.row, c.column);
        // Its neighbours now touch ink.
        queueAround(c.row, c.column);
    };
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.width; ++column) {
            if (ink.at(row, column))
                queueAround(row, column);
        }
    }
    size_t seed = 0;
    for (;;) {
        while (!waiting.empty()) {
            const size_t i = size_t(waiting.top());
            waiting.pop();
            if (!done[i])
                tryInk(i);
        }
        // A thin stroke lying across two pixels has none strong: its most
        // covered pixel, if at least half, starts it.
        while (seed < candidates.size() && (done[seed] || candidates[seed].coverage < half))
            ++seed;
        if (seed == candidates.size())
            break;
        queued[seed] = true;
        tryInk(seed);
    }
    return ink.take();
}
