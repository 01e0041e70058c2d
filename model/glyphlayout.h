#ifndef GLYPHLAYOUT_H
#define GLYPHLAYOUT_H

#include <QtGlobal>

// The box that holds a glyph's ink, in cell pixels, inclusive; empty when
// the glyph has none.
struct GlyphInkBox
{
    int left = 0, top = 0, right = -1, bottom = -1;
    bool isEmpty() const { return right < left; }
};

// How the glyphs of each slot are laid out. Every slot is a lattice font:
// glyphs of a fixed cell, one after another from the slot's start. A glyph is
// `height` rows of `bytesPerRow` bytes, top row first; in a row the leftmost
// pixel is the most significant bit of the first byte, and a set bit is ink.
//
// Chinese slots hold GB2312 in area order: the character with the bytes
// (area, position) is glyph (area - 0xA1) * 94 + (position - 0xA1). Code
// slots hold one glyph per code from 0x20: code c is glyph c - 0x20. In the
// font files, Chinese slots start at that same glyph, while code slots start
// at code 0, which is why their slices begin at 0x20 glyphs.
struct GlyphLayout
{
    enum Charset { Gb2312, Codes };

    int width; // stored cell width in pixels
    int height;
    Charset charset;
    int last; // the last GB2312 area, or the last code

    constexpr int bytesPerRow() const { return (width + 7) / 8; }
    constexpr int bytesPerGlyph() const { return bytesPerRow() * height; }
    constexpr int first() const { return charset == Gb2312 ? 0xA1 : 0x20; }
    // Where glyph `index` starts, from the slot's first glyph.
    constexpr qint64 glyphOffset(int index) const { return qint64(index) * bytesPerGlyph(); }

    // GB2312's two bytes (area and position, each 0xA1 to 0xFE) and the
    // glyph they are in a Chinese slot; -1 for bytes outside this slot.
    constexpr int gb2312Glyph(int area, int position) const
    {
        return area < 0xA1 || area > last || position < 0xA1 || position > 0xFE
                ? -1
                : (area - 0xA1) * 94 + (position - 0xA1);
    }
    static constexpr int gb2312Area(int index) { return 0xA1 + index / 94; }
    static constexpr int gb2312Position(int index) { return 0xA1 + index % 94; }
    constexpr int glyphs() const { return charset == Gb2312 ? (last - 0xA1 + 1) * 94 : last - 0x20 + 1; }
    // The largest font file of this cell: a whole table (all 94 x 94 GB2312
    // positions, or all 256 codes from code 0) and up to 1 KiB more, for the
    // 16 bytes some GB2312 files end with and other trailers. A larger file
    // holds glyphs of another cell, such as c24.DZK copied over c16.DZK.
    constexpr qint64 largestFontFile() const
    {
        return qint64(charset == Gb2312 ? 94 * 94 : 256) * bytesPerGlyph() + 1024;
    }

    // The pixel (x, y) of a glyph's bits, in the bit order above.
    bool ink(const char *bits, int x, int y) const
    {
        return (uchar(bits[y * bytesPerRow() + x / 8]) >> (7 - x % 8)) & 1;
    }
    void setInk(char *bits, int x, int y) const
    {
        bits[y * bytesPerRow() + x / 8] = char(uchar(bits[y * bytesPerRow() + x / 8]) | (0x80 >> (x % 8)));
    }
    void clearInk(char *bits, int x, int y) const
    {
        bits[y * bytesPerRow() + x / 8] = char(uchar(bits[y * bytesPerRow() + x / 8]) & ~(0x80 >> (x % 8)));
    }
    // The box of the ink of a glyph's bits (or of several glyphs OR-ed
    // together, which holds the ink of them all).
    GlyphInkBox inkBox(const char *bits) const;
};

#endif // GLYPHLAYOUT_H
