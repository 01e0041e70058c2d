#ifndef GLYPHTOOLS_H
#define GLYPHTOOLS_H

#include "model/glyphlayout.h"

#include <QByteArray>
#include <QPoint>
#include <QVector>

// The drawing tools of the glyph editor, as pure functions on a glyph's
// bits: the editor gathers the pointer's path, these say what it draws.

enum class GlyphTool {
    Pencil,          // ink along the path
    Eraser,          // paper along the path
    Line,            // a straight line from the path's first point to its last
    Rectangle,       // the outline of the box of the first and last points
    FilledRectangle, // the same box, filled
    Fill,            // the area of one colour around the first point, 4-connected
};

// The glyph `bits` with a stroke of `tool` along `path` (cell pixels, in
// the order the pointer passed them) drawn in ink, or in paper when `ink`
// is false (the right button). Consecutive points of the pencil and the
// eraser are joined by lines, so that a fast drag leaves no gaps. Points
// outside the cell draw nothing there; a line or a box through them is
// still drawn where it crosses the cell.
QByteArray drawStroke(const GlyphLayout &layout, const QByteArray &bits, GlyphTool tool, bool ink,
                      const QVector<QPoint> &path);

// Whole-glyph changes.
enum class GlyphTransform {
    Invert, // ink becomes paper and paper ink
    Mirror, // left and right swapped
    Flip,   // top and bottom swapped
};

// Only the cell's pixels are touched: the unused bits at the end of a row
// (a 6-pixel-wide cell uses 6 of the row's 8) stay as they were.
QByteArray transformGlyph(const GlyphLayout &layout, const QByteArray &bits, GlyphTransform transform);

#endif // GLYPHTOOLS_H
