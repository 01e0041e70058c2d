#ifndef GLYPHPICTURE_H
#define GLYPHPICTURE_H

#include "model/glyphlayout.h"

#include <QByteArray>
#include <QImage>

// A glyph as a picture and back, so that a glyph can go through any drawing
// program by way of the clipboard.

// The glyph's cell, one image pixel per glyph pixel: ink black, paper white.
QImage glyphImage(const GlyphLayout &layout, const QByteArray &bits);

// A picture as a glyph of this cell. A picture of the cell's size is taken
// pixel for pixel; any other is scaled smoothly to fit the cell, keeping its
// proportions, and centred. A pixel is ink where it is darker than middle
// grey once laid over white (so transparent pixels are paper): luminance
// below 128 of 255.
QByteArray glyphFromImage(const GlyphLayout &layout, const QImage &image);

#endif // GLYPHPICTURE_H
