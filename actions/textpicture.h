#ifndef TEXTPICTURE_H
#define TEXTPICTURE_H

#include "glyphs.h"

#include <QImage>

// Draws glyph lines as a picture: ink black, no ink white, each pixel a
// `scale` x `scale` square. With `labels`, every line has its font's name
// above it; without, and with one line, the picture is exactly the glyphs.
QImage textPicture(const QVector<GlyphLine> &lines, int scale, bool labels);

#endif // TEXTPICTURE_H
