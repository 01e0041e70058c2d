#ifndef GLYPHPAINTER_H
#define GLYPHPAINTER_H

#include "model/glyphlayout.h"

#include <QByteArray>
#include <QColor>
#include <QPoint>

class QPainter;

// A glyph's ink painted as squares of `scale` screen pixels, its top left
// at `corner`, read in the slot's own bit order (GlyphLayout::ink()): what
// the grid's cells, the editing pane and the take dialog's preview show.
// Paper is left as it is, for the caller to fill first. Bits shorter than a
// glyph paint nothing.
void paintGlyphBits(QPainter *painter, const GlyphLayout &layout, const QByteArray &bits, const QPoint &corner,
                    int scale, const QColor &ink = Qt::black);

#endif // GLYPHPAINTER_H
