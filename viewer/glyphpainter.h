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

// The colours of a glyph compared with its copy: ink both have, ink only
// the file open has, and ink only the file compared with has.
enum class CompareInk { Both, OnlyThisFile, OnlyCompared };
QColor compareInkColour(CompareInk ink);

// Which copy a comparison paints: the file open's, or the one compared with.
enum class CompareSide { ThisFile, Compared };

// The ink of one copy of a glyph compared with the other, as
// paintGlyphBits() paints it but coloured: ink the other copy also has in
// the colour of CompareInk::Both, ink it alone has in its side's own colour.
// Either bits shorter than a glyph paint nothing.
void paintComparedBits(QPainter *painter, const GlyphLayout &layout, const QByteArray &thisFile,
                       const QByteArray &compared, CompareSide side, const QPoint &corner, int scale);

#endif // GLYPHPAINTER_H
