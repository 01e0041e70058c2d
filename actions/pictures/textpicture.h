#ifndef TEXTPICTURE_H
#define TEXTPICTURE_H

#include "actions/glyphs/glyphreader.h"

#include <QImage>

// A picture's rows are at most this wide (unless one glyph is wider): a long
// text wraps into several rows instead of one endless one.
constexpr int pictureRowPixels = 2048;

// The largest picture drawn: 32 Mi pixels (128 MiB), and no side longer
// than the painter can address.
constexpr qint64 maxPicturePixels = qint64(1) << 25;
constexpr int maxPictureSide = 32767;

// How many glyphs of this cell a picture row holds at this scale.
int glyphsPerPictureRow(const GlyphLayout &layout, int scale);

// What a line of glyphs takes in a picture, known before a glyph is read:
// its label, its height and each glyph's width (a pair's glyphs differ).
struct LineShape
{
    QString label;
    int height = 0;
    QVector<int> widths;
};

// `glyphCount` glyphs of one slot.
LineShape lineShape(const SlotSource &source, int glyphCount);
// The line as read.
LineShape lineShape(const GlyphLine &line);

// The size of the picture of these lines, as textPicture() draws it;
// computed without reading a glyph, so that a picture too large to draw is
// refused before anything is read.
QSize textPictureSize(const QVector<LineShape> &lines, int scale, bool labels);
// `glyphCount` glyphs in each of `sources`.
QSize textPictureSize(const QVector<SlotSource> &sources, int glyphCount, int scale, bool labels);
// The height of the first line alone, its label included: what a pane
// must show of the picture.
int firstLineHeight(const LineShape &line, int scale, bool labels);

// Draws glyph lines as a picture: ink black, no ink white, each pixel a
// `scale` x `scale` square, each line wrapped into rows. With `labels`, every
// line has its font's name above it; without, and with one line of one row,
// the picture is exactly the glyphs.
QImage textPicture(const QVector<GlyphLine> &lines, int scale, bool labels);

#endif // TEXTPICTURE_H
