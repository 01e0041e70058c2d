/*
 * Computes what a tool or a whole-glyph change makes of a glyph, on a copy that is returned while
 * the input stays as it was. Strokes are broken down into lines, boxes or a fill, and all of these
 * write through setPixel(), which drops points outside the cell. Reading a pixel has no such check
 * here, so the public functions first make sure that the bytes hold a whole glyph and hand back
 * short input unchanged.
 */
#include "actions/glyphs/glyphtools.h"

#include "actions/glyphs/glyphedit.h"

#include <cstdlib>

namespace {

// Bresenham's line: every pixel from `a` to `b`, both ends included.
void drawLine(const GlyphLayout &layout, QByteArray *bits, QPoint a, QPoint b, bool ink)
{
    // dy is kept negative, so that one error value can weigh steps in x against steps in y.
    const int dx = std::abs(b.x() - a.x()), dy = -std::abs(b.y() - a.y());
    const int sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        setPixel(layout, bits, a.x(), a.y(), ink);
        if (a == b)
            return;
        // Both tests use the value from before either step, which allows a diagonal move. From (0,
        // 0) to (3, 1) the error starts at 2, and the pixels are (0, 0), (1, 0), (2, 1), (3, 1).
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            a.rx() += sx;
        }
        if (twice <= dx) {
            error += dx;
            a.ry() += sy;
        }
    }
}

void drawRectangle(const GlyphLayout &layout, QByteArray *bits, const QPoint &a, const QPoint &b, bool filled, bool ink)
{
    const int left = qMin(a.x(), b.x()), right = qMax(a.x(), b.x());
    const int top = qMin(a.y(), b.y()), bottom = qMax(a.y(), b.y());
    // Only the part inside the cell is visited, however far the pointer went.
    for (int y = qMax(top, 0); y <= qMin(bottom, layout.height - 1); ++y) {
        for (int x = qMax(left, 0); x <= qMin(right, layout.width - 1); ++x) {
            // Edges are those of the full box, not of the clipped part: a box from x = -3 to 5 has
            // no left edge in the cell, and column 0 is not drawn as one.
            if (filled || y == top || y == bottom || x == left || x == right)
                setPixel(layout, bits, x, y, ink);
        }
    }
}

bool inCell(const GlyphLayout &layout, const QPoint &p)
{
    return p.x() >= 0 && p.y() >= 0 && p.x() < layout.width && p.y() < layout.height;
}

// The area of the start pixel's colour around it, given `ink`. A glyph is
// at most 96 x 96 pixels: a plain stack of pixels is enough.
void floodFill(const GlyphLayout &layout, QByteArray *bits, const QPoint &start, bool ink)
{
    // Without the colour test, a start pixel that already has the wanted colour would spread into
    // neighbours of the other colour.
    if (!inCell(layout, start) || layout.ink(bits->constData(), start.x(), start.y()) == ink)
        return;
    QVector<QPoint> pending { start };
    setPixel(layout, bits, start.x(), start.y(), ink);
    while (!pending.isEmpty()) {
        const QPoint p = pending.takeLast();
        for (const QPoint &next : { p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1) }) {
            if (inCell(layout, next) && layout.ink(bits->constData(), next.x(), next.y()) != ink) {
                // A pixel is coloured before it is stacked, which also marks it as visited: none
                // is stacked twice, and the loop must end.
                setPixel(layout, bits, next.x(), next.y(), ink);
                pending << next;
            }
        }
    }
}

} // namespace

QByteArray drawStroke(const GlyphLayout &layout, const QByteArray &bits, GlyphTool tool, bool ink,
                      const QVector<QPoint> &path)
{
    QByteArray drawn = bits;
    if (path.isEmpty() || drawn.size() < layout.bytesPerGlyph())
        return drawn;
    switch (tool) {
    case GlyphTool::Pencil:
    case GlyphTool::Eraser: {
        // The eraser draws paper with either button.
        const bool setInk = ink && tool == GlyphTool::Pencil;
        // The first point is set on its own, as a click without a drag gives a path of one point
        // and the loop below does not run.
        setPixel(layout, &drawn, path.first().x(), path.first().y(), setInk);
        for (int i = 1; i < path.size(); ++i)
            drawLine(layout, &drawn, path.at(i - 1), path.at(i), setInk);
        break;
    }
    case GlyphTool::Line:
        // Only the ends of the path count; the points between are where the pointer wandered.
        drawLine(layout, &drawn, path.first(), path.last(), ink);
        break;
    case GlyphTool::Rectangle:
    case GlyphTool::FilledRectangle:
        drawRectangle(layout, &drawn, path.first(), path.last(), tool == GlyphTool::FilledRectangle, ink);
        break;
    case GlyphTool::Fill:
        floodFill(layout, &drawn, path.first(), ink);
        break;
    }
    return drawn;
}

QByteArray transformGlyph(const GlyphLayout &layout, const QByteArray &bits, GlyphTransform transform)
{
    // Pixels are read from `bits` and written to `changed`. In a single buffer, Mirror would read
    // columns in the right half that it had already overwritten.
    QByteArray changed = bits;
    if (bits.size() < layout.bytesPerGlyph())
        return changed;
    for (int y = 0; y < layout.height; ++y) {
        for (int x = 0; x < layout.width; ++x) {
            bool ink = false;
            switch (transform) {
            case GlyphTransform::Invert:
                ink = !layout.ink(bits.constData(), x, y);
                break;
            case GlyphTransform::Mirror:
                // In a cell 16 wide, column 0 takes column 15 and column 15 takes column 0.
                ink = layout.ink(bits.constData(), layout.width - 1 - x, y);
                break;
            case GlyphTransform::Flip:
                ink = layout.ink(bits.constData(), x, layout.height - 1 - y);
                break;
            }
            setPixel(layout, &changed, x, y, ink);
        }
    }
    return changed;
}
