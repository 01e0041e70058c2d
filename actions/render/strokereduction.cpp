#include "actions/render/strokereduction.h"

#include <algorithm>
#include <cstdint>

namespace {

struct Candidate
{
    int coverage;
    int at; // in the bordered grids below
};

// What one reduction works in, kept from glyph to glyph on each thread:
// every glyph drawn passes here, and most are the same size. The grids have
// a blank border one pixel wide, so that a pixel's neighbours are read
// without asking whether they are inside.
struct Scratch
{
    std::vector<unsigned char> ink;
    std::vector<int> coverage;
    std::vector<int> candidateAt; // a pixel's candidate, -1 for none
    std::vector<int> count;
    std::vector<Candidate> candidates;
    std::vector<unsigned char> state; // a candidate's: queued, done
    std::vector<std::uint64_t> waiting;
};

thread_local Scratch scratch;

enum : unsigned char { Queued = 1, Done = 2 };

int lowestBit(std::uint64_t word)
{
#if defined(__GNUC__)
    return __builtin_ctzll(word);
#else
    int bit = 0;
    while (!(word & 1u)) {
        word >>= 1;
        ++bit;
    }
    return bit;
#endif
}

// The candidates waiting their turn, the lowest index (the most covered)
// first: a bit each, so that taking the lowest is a scan of a few words.
class Waiting
{
public:
    Waiting(std::vector<std::uint64_t> *words, size_t candidates)
        : m_words(*words)
    {
        m_words.assign((candidates + 63) / 64, 0);
        m_lowest = m_words.size();
    }

    void add(int i)
    {
        const size_t word = size_t(i) / 64;
        m_words[word] |= std::uint64_t(1) << (i % 64);
        m_lowest = std::min(m_lowest, word);
    }

    // The lowest waiting, taken out; -1 when none is.
    int take()
    {
        while (m_lowest < m_words.size() && !m_words[m_lowest])
            ++m_lowest;
        if (m_lowest == m_words.size())
            return -1;
        const int bit = lowestBit(m_words[m_lowest]);
        m_words[m_lowest] &= m_words[m_lowest] - 1;
        return int(m_lowest * 64) + bit;
    }

private:
    std::vector<std::uint64_t> &m_words;
    size_t m_lowest;
};

class Rules
{
public:
    Rules(const unsigned char *ink, const int *coverage, int stride)
        : m_ink(ink),
          m_coverage(coverage),
          m_stride(stride)
    {
    }

    // Whether inking p would complete a solid 2x2 block.
    bool closesBlock(int p) const
    {
        const int s = m_stride;
        return (in(p - s - 1) && in(p - s) && in(p - 1)) || (in(p - s) && in(p - s + 1) && in(p + 1))
                || (in(p - 1) && in(p + s - 1) && in(p + s)) || (in(p + 1) && in(p + s) && in(p + s + 1));
    }

    // Whether inking p would join a stroke above to one below (or one left
    // to one right) that both run across it: the pixel lies in the gap
    // between two parallel strokes, not in a broken stroke, whose
    // neighbours on either side would be blank.
    bool bridgesGap(int p) const
    {
        const int s = m_stride;
        const bool across = in(p - s) && in(p + s) && !in(p - 1) && !in(p + 1) && (in(p - s - 1) || in(p - s + 1))
                && (in(p + s - 1) || in(p + s + 1));
        const bool down = in(p - 1) && in(p + 1) && !in(p - s) && !in(p + s) && (in(p - s - 1) || in(p + s - 1))
                && (in(p - s + 1) || in(p + s + 1));
        return across || down;
    }

    // Whether inking p would only make a stroke beside it wider: the ink
    // next to it runs along it, and nothing continues past the pixel (as a
    // stroke branching off at a T would).
    bool widensStroke(int p, int weak) const
    {
        const int s = m_stride;
        const bool inLine = in(p - s) || in(p + s);
        const bool across = in(p - 1) || in(p + 1);
        return (!inLine && in(p - 1) && (in(p - s - 1) || in(p + s - 1)) && m_coverage[p + 1] < weak)
                || (!inLine && in(p + 1) && (in(p - s + 1) || in(p + s + 1)) && m_coverage[p - 1] < weak)
                || (!across && in(p - s) && (in(p - s - 1) || in(p - s + 1)) && m_coverage[p + s] < weak)
                || (!across && in(p + s) && (in(p + s - 1) || in(p + s + 1)) && m_coverage[p - s] < weak);
    }

private:
    bool in(int p) const { return m_ink[p] != 0; }

    const unsigned char *m_ink;
    const int *m_coverage;
    int m_stride;
};

} // namespace

std::vector<unsigned char> reduceCoverage(const CoverageGrid &grid, int strong, int weak, int half)
{
    Scratch &s = scratch;
    const int stride = grid.width + 2;
    const size_t bordered = size_t(stride) * size_t(grid.rows + 2);
    s.ink.assign(bordered, 0);
    s.coverage.assign(bordered, 0);
    s.candidateAt.assign(bordered, -1);
    s.count.assign(256, 0);
    unsigned char *ink = s.ink.data();
    int *coverage = s.coverage.data();
    // Most covered first, in reading order among equals: counted by
    // coverage rather than sorted.
    for (int row = 0; row < grid.rows; ++row) {
        const int *from = grid.coverage.data() + size_t(row) * size_t(grid.width);
        int *to = coverage + (row + 1) * stride + 1;
        unsigned char *inked = ink + (row + 1) * stride + 1;
        for (int column = 0; column < grid.width; ++column) {
            const int c = from[column];
            to[column] = c;
            if (c >= strong)
                inked[column] = 255;
            else if (c >= weak && c < 256)
                ++s.count[size_t(c)]; // coverage is at most 255
        }
    }
    // Where the candidates of each coverage start among them all: those
    // covered more come first.
    const int lowest = std::max(weak, 0), above = std::min(strong, 256);
    int first[256];
    int next = 0;
    for (int c = above - 1; c >= lowest; --c) {
        first[c] = next;
        next += s.count[size_t(c)];
    }
    const size_t total = size_t(next);
    s.candidates.resize(total);
    s.state.assign(total, 0);
    // Candidates touching ink wait their turn.
    Waiting waiting(&s.waiting, total);
    unsigned char *state = s.state.data();
    const auto touchesInk = [&](int p) { return ink[p - stride] || ink[p + stride] || ink[p - 1] || ink[p + 1]; };
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.width; ++column) {
            const int p = (row + 1) * stride + column + 1;
            const int c = coverage[p];
            if (c >= lowest && c < above) {
                const int i = first[c]++;
                s.candidates[size_t(i)] = { c, p };
                s.candidateAt[size_t(p)] = i;
                if (touchesInk(p)) {
                    state[i] = Queued;
                    waiting.add(i);
                }
            }
        }
    }
    const int *candidateAt = s.candidateAt.data();
    const auto queue = [&](int p) {
        const int i = candidateAt[p];
        if (i >= 0 && !(state[i] & Queued)) {
            state[i] |= Queued;
            waiting.add(i);
        }
    };
    const auto queueAround = [&](int p) {
        queue(p - stride);
        queue(p + stride);
        queue(p - 1);
        queue(p + 1);
    };
    const Rules rules(ink, coverage, stride);
    const auto tryInk = [&](int i) {
        const Candidate &c = s.candidates[size_t(i)];
        state[i] |= Done;
        if (rules.closesBlock(c.at) || (c.coverage < half && rules.bridgesGap(c.at)) || rules.widensStroke(c.at, weak))
            return;
        ink[c.at] = 255;
        // Its neighbours now touch ink.
        queueAround(c.at);
    };
    size_t seed = 0;
    for (;;) {
        for (int i = waiting.take(); i >= 0; i = waiting.take()) {
            if (!(state[i] & Done))
                tryInk(i);
        }
        // A thin stroke lying across two pixels has none strong: its most
        // covered pixel, if at least half, starts it.
        while (seed < total && ((state[seed] & Done) || s.candidates[seed].coverage < half))
            ++seed;
        if (seed == total)
            break;
        state[seed] |= Queued;
        tryInk(int(seed));
    }
    std::vector<unsigned char> pixels(size_t(grid.width) * size_t(grid.rows));
    for (int row = 0; row < grid.rows; ++row)
        std::copy_n(ink + (row + 1) * stride + 1, grid.width, pixels.begin() + row * grid.width);
    return pixels;
}
