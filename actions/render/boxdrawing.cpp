#include "actions/render/boxdrawing.h"

#include <QtGlobal>

namespace {

// Per character, the line going left, right, up and down from the middle:
// '.' none, 'l' light, 'h' heavy, 'd' double.
const char *const arms[128] = {
    "ll..", "hh..", "..ll", "..hh", "ll..", "hh..", "..ll", "..hh", // U+2500
    "ll..", "hh..", "..ll", "..hh", ".l.l", ".h.l", ".l.h", ".h.h", // U+2508
    "l..l", "h..l", "l..h", "h..h", ".ll.", ".hl.", ".lh.", ".hh.", // U+2510
    "l.l.", "h.l.", "l.h.", "h.h.", ".lll", ".hll", ".lhl", ".llh", // U+2518
    ".lhh", ".hhl", ".hlh", ".hhh", "l.ll", "h.ll", "l.hl", "l.lh", // U+2520
    "l.hh", "h.hl", "h.lh", "h.hh", "ll.l", "hl.l", "lh.l", "hh.l", // U+2528
    "ll.h", "hl.h", "lh.h", "hh.h", "lll.", "hll.", "lhl.", "hhl.", // U+2530
    "llh.", "hlh.", "lhh.", "hhh.", "llll", "hlll", "lhll", "hhll", // U+2538
    "llhl", "lllh", "llhh", "hlhl", "lhhl", "hllh", "lhlh", "hhhl", // U+2540
    "hhlh", "hlhh", "lhhh", "hhhh", "ll..", "hh..", "..ll", "..hh", // U+2548
    "dd..", "..dd", ".d.l", ".l.d", ".d.d", "d..l", "l..d", "d..d", // U+2550
    ".dl.", ".ld.", ".dd.", "d.l.", "l.d.", "d.d.", ".dll", ".ldd", // U+2558
    ".ddd", "d.ll", "l.dd", "d.dd", "dd.l", "ll.d", "dd.d", "ddl.", // U+2560
    "lld.", "ddd.", "ddll", "lldd", "dddd", ".l.l", "l..l", "l.l.", // U+2568
    ".ll.", "....", "....", "....", "l...", "..l.", ".l..", "...l", // U+2570
    "h...", "..h.", ".h..", "...h", "lh..", "..lh", "hl..", "..hl", // U+2578
};

enum class Kind { Lines, Dashed, Arc, Diagonal };

Kind kindOf(char32_t c)
{
    if ((c >= 0x2504 && c <= 0x250B) || (c >= 0x254C && c <= 0x254F))
        return Kind::Dashed;
    if (c >= 0x256D && c <= 0x2570)
        return Kind::Arc;
    if (c >= 0x2571 && c <= 0x2573)
        return Kind::Diagonal;
    return Kind::Lines;
}

// Dashes per line: two, three or four.
int dashes(char32_t c)
{
    if (c >= 0x254C)
        return 2;
    return c <= 0x2507 ? 3 : 4;
}

class Cell
{
public:
    Cell(int width, int height, char *bits)
        : m_width(width),
          m_height(height),
          m_bytesPerRow((width + 7) / 8),
          m_bits(bits)
    {
    }

    void set(int x, int y, bool ink)
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return;
        char &byte = m_bits[y * m_bytesPerRow + x / 8];
        const unsigned bit = 0x80u >> (x % 8);
        byte = char(ink ? uchar(byte) | bit : uchar(byte) & ~bit);
    }
    bool ink(int x, int y) const { return uchar(m_bits[y * m_bytesPerRow + x / 8]) & (0x80u >> (x % 8)); }
    // Columns [x0, x1) of rows [y0, y1).
    void fill(int x0, int x1, int y0, int y1, bool ink = true)
    {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x)
                set(x, y, ink);
        }
    }

private:
    int m_width, m_height, m_bytesPerRow;
    char *m_bits;
};

// Where lines run across one axis of the cell (`size` pixels): a single
// line `w` thick from start(w), a double line's two from first and
// first + 2 * light.
struct Axis
{
    int size, light;
    int origin = -1; // where a light line starts, when not in the middle
    int start(int w) const { return origin >= 0 ? origin : (size - w) / 2; }
    int first() const { return origin >= 0 ? origin - light : (size - 3 * light) / 2; }
    int second() const { return first() + 2 * light; }
    int end() const { return first() + 3 * light; }
};

int thickness(char weight, int light)
{
    return weight == 'h' ? 2 * light : light;
}

// Each arm's lines, handed to `put(alongX, from, to, at, atEnd)`: a line
// along x (or y) over [from, to), at [at, atEnd) across. An arm runs from
// the cell's edge to the arms it meets: a line stops at the line of a met
// arm on its own side, else runs to the far line of one on the other side,
// so that corners, tees and crossings of double lines stay open inside.
template<typename Put>
void drawArms(const char *arm, const Axis &horizontal, const Axis &vertical, int light, Put put)
{
    // Per direction: 0 left, 1 right, 2 up, 3 down. An arm along x meets
    // the arms along y, and the other way round.
    for (int direction = 0; direction < 4; ++direction) {
        const char weight = arm[direction];
        if (weight == '.')
            continue;
        const bool alongX = direction < 2;
        const Axis &along = alongX ? horizontal : vertical; // the axis the arm runs on
        const Axis &across = alongX ? vertical : horizontal;
        // The arms it meets: before (up, or left) and after (down, or right).
        const char before = alongX ? arm[2] : arm[0];
        const char after = alongX ? arm[3] : arm[1];
        const bool forward = direction == 1 || direction == 3; // right or down: from the middle to the far edge
        const auto span = [&](char w) { return thickness(w, light); };
        if (weight == 'd') {
            // Its two lines: the one on the side of `before`, and the other.
            for (int line = 0; line < 2; ++line) {
                const int position = line == 0 ? across.first() : across.second();
                const char sameSide = line == 0 ? before : after;
                const char otherSide = line == 0 ? after : before;
                int near;
                if (sameSide != '.') {
                    const int w = span(sameSide);
                    if (forward)
                        near = sameSide == 'd' ? along.second() : along.start(w);
                    else
                        near = sameSide == 'd' ? along.first() + light : along.start(w) + w;
                } else if (otherSide != '.') {
                    const int w = span(otherSide);
                    if (forward)
                        near = otherSide == 'd' ? along.first() : along.start(w);
                    else
                        near = otherSide == 'd' ? along.end() : along.start(w) + w;
                } else {
                    near = forward ? along.first() : along.end();
                }
                if (forward)
                    put(alongX, near, along.size, position, position + light);
                else
                    put(alongX, 0, near, position, position + light);
            }
            continue;
        }
        const int w = span(weight);
        int near;
        if (before == 'd' || after == 'd') {
            near = forward ? along.first() : along.end();
        } else if (before != '.' || after != '.') {
            const int widest = qMax(before == '.' ? 0 : span(before), after == '.' ? 0 : span(after));
            near = forward ? along.start(widest) : along.start(widest) + widest;
        } else {
            near = forward ? along.start(w) : along.start(w) + w;
        }
        if (forward)
            put(alongX, near, along.size, across.start(w), across.start(w) + w);
        else
            put(alongX, 0, near, across.start(w), across.start(w) + w);
    }
}

} // namespace

bool isBoxDrawing(char32_t character)
{
    return character >= 0x2500 && character <= 0x257F;
}

int lightLine(int height, int bold)
{
    return qMax(1, (height + 8) / 16) + qMax(0, bold);
}

void drawBoxCharacter(char32_t character, int width, int height, int light, char *bits, int column, int row)
{
    Cell cell(width, height, bits);
    const Axis horizontal { width, light, column >= 0 && column + light <= width ? column : -1 };
    const Axis vertical { height, light, row >= 0 && row + light <= height ? row : -1 };
    const Kind kind = kindOf(character);
    if (kind == Kind::Diagonal) {
        for (int y = 0; y < height; ++y) {
            const int down = height > 1 ? (y * (width - 1) * 2 + (height - 1)) / (2 * (height - 1)) : 0;
            const int from = -(light - 1) / 2;
            if (character != 0x2571) // ╲ and ╳
                cell.fill(down + from, down + from + light, y, y + 1);
            if (character != 0x2572) // ╱ and ╳
                cell.fill(width - 1 - down + from, width - 1 - down + from + light, y, y + 1);
        }
        return;
    }
    const char *arm = arms[character - 0x2500];
    // A line along x fills columns [from, to) of rows [at, atEnd); along y
    // the same with the axes swapped.
    drawArms(arm, horizontal, vertical, light, [&](bool alongX, int from, int to, int at, int atEnd) {
        if (alongX)
            cell.fill(from, to, at, atEnd);
        else
            cell.fill(at, atEnd, from, to);
    });
    if (kind == Kind::Dashed) {
        const bool alongX = arm[0] != '.';
        const int size = alongX ? width : height;
        const int count = dashes(character);
        const int gap = qMax(1, size / (2 * count));
        for (int k = 0; k <= count; ++k) {
            const int boundary = k * size / count - gap / 2;
            if (alongX)
                cell.fill(boundary, boundary + gap, 0, height, false);
            else
                cell.fill(0, width, boundary, boundary + gap, false);
        }
    } else if (kind == Kind::Arc) {
        // The corner cut on the diagonal: a quarter turn rather than a
        // right angle.
        const int x0 = horizontal.start(light), y0 = vertical.start(light);
        const bool right = arm[1] != '.', down = arm[3] != '.';
        for (int dy = 0; dy < light; ++dy) {
            for (int dx = 0; dx < light; ++dx) {
                const int fromX = right ? dx : light - 1 - dx;
                const int fromY = down ? dy : light - 1 - dy;
                if (fromX + fromY < light)
                    cell.set(x0 + dx, y0 + dy, false);
            }
        }
    }
}

int firstInkOnEdge(const char *bits, int width, int height, bool column)
{
    const Cell glyph(width, height, const_cast<char *>(bits));
    for (int at = 0; at < (column ? width : height); ++at) {
        if (column ? glyph.ink(at, 0) : glyph.ink(0, at))
            return at;
    }
    return -1;
}

bool reachesItsEdges(char32_t character, const char *bits, int width, int height)
{
    const Cell glyph(width, height, const_cast<char *>(bits));
    const Kind kind = kindOf(character);
    if (kind == Kind::Diagonal) {
        const bool falling = glyph.ink(0, 0) && glyph.ink(width - 1, height - 1);
        const bool rising = glyph.ink(width - 1, 0) && glyph.ink(0, height - 1);
        return character == 0x2571 ? rising : character == 0x2572 ? falling : rising && falling;
    }
    bool edges[4] = { false, false, false, false }; // left, right, top, bottom
    for (int y = 0; y < height; ++y) {
        edges[0] = edges[0] || glyph.ink(0, y);
        edges[1] = edges[1] || glyph.ink(width - 1, y);
    }
    for (int x = 0; x < width; ++x) {
        edges[2] = edges[2] || glyph.ink(x, 0);
        edges[3] = edges[3] || glyph.ink(x, height - 1);
    }
    const char *arm = arms[character - 0x2500];
    for (int direction = 0; direction < 4; ++direction) {
        const bool points = arm[direction] != '.';
        // Dashes may stop short of the edges they point to.
        if (edges[direction] != points && !(kind == Kind::Dashed && points))
            return false;
    }
    return true;
}
