#ifndef GLYPHPICTURE_H
#define GLYPHPICTURE_H

#include "model/glyphlayout.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;

// A glyph as a picture and back, so that a glyph can go through any drawing
// program by way of the clipboard.

// The glyph's cell, one image pixel per glyph pixel: ink black, paper white.
QImage glyphImage(const GlyphLayout &layout, const QByteArray &bits);

// A picture as a glyph of this cell. A picture of the cell's size is taken
// pixel for pixel; any other is scaled smoothly to fit the cell, keeping its
// proportions, and centred. A pixel is ink where it is darker than middle
// grey once laid over white (so transparent pixels are paper): luminance
// below 128 of 255. The work is bounded whatever the picture's size: one of
// more than a megapixel is first sampled down to four times the size it
// takes in the cell, reading only the pixels it samples.
QByteArray glyphFromImage(const GlyphLayout &layout, const QImage &image);

// The most pixels a stored picture may have to be read for a glyph: 4096 ×
// 4096. A larger one is refused from its header, before anything is decoded.
constexpr qint64 maxPicturePixels = qint64(4096) * 4096;

// A stored picture (PNG, JPEG, BMP ..., as the clipboard holds it) read as a
// glyph of a cell.
struct GlyphPicture
{
    enum Outcome {
        Read,
        TooLarge,   // more than maxPicturePixels: nothing was decoded
        Unreadable, // not a picture Qt can read, or damaged: see `reason`
    };
    Outcome outcome = Unreadable;
    QSize size;      // the picture's own size, as stored; empty when unknown
    QString reason;  // Unreadable: the image reader's reason
    QByteArray bits; // Read: the glyph, as glyphFromImage() makes it
};

// Reads the picture in `device` as glyphFromImage() takes it, never decoding
// more than it must. One that decodes into at most 4 MiB (a megapixel in
// colour) is decoded whole. A larger one in colour, in a format whose reader
// can decode at a smaller size (PNG, JPEG), is decoded at four times the size
// it takes in the cell, a few rows at a time; any other is decoded whole,
// when that takes at most 64 MiB, and then sampled down. Beyond that, and
// beyond maxPicturePixels, it is refused from its header.
GlyphPicture readGlyphPicture(const GlyphLayout &layout, QIODevice *device);

#endif // GLYPHPICTURE_H
