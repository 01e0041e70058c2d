/*
 * Edits and compares glyph bitmaps directly in their stored bytes, with the layout telling where
 * each pixel lies. Moving a slot cuts out one glyph at a time, shifts it and writes the same
 * number of bytes back, so the buffer keeps its length and the other glyphs their places.
 * Comparing goes by glyph index over two buffers and stops at whether a glyph differs, not where.
 */
#include "actions/glyphs/glyphedit.h"

void setPixel(const GlyphLayout &layout, QByteArray *bits, int x, int y, bool ink)
{
    // The drawing tools pass points as the pointer gave them, so the bounds are checked here for
    // each pixel.
    if (x < 0 || y < 0 || x >= layout.width || y >= layout.height || bits->size() < layout.bytesPerGlyph())
        return;
    if (ink)
        layout.setInk(bits->data(), x, y);
    else
        layout.clearInk(bits->data(), x, y);
}

bool moveGlyph(const GlyphLayout &layout, QByteArray *bits, int dx, int dy)
{
    // The ink is read from this copy, because the target is blanked before the first pixel is
    // placed.
    const QByteArray before = *bits;
    bits->fill('\0');
    bool lost = false;
    for (int y = 0; y < layout.height; ++y) {
        for (int x = 0; x < layout.width; ++x) {
            if (!layout.ink(before.constData(), x, y))
                continue;
            const int nx = x + dx, ny = y + dy;
            // In a cell 16 wide, dx = 1 sends x = 15 to 16, which is lost.
            if (nx < 0 || ny < 0 || nx >= layout.width || ny >= layout.height)
                lost = true;
            else
                layout.setInk(bits->data(), nx, ny);
        }
    }
    return lost;
}

QVector<int> moveSlot(const GlyphLayout &layout, QByteArray *bytes, int glyphs, int dx, int dy)
{
    QVector<int> lost;
    const int size = layout.bytesPerGlyph();
    QByteArray glyph;
    // A glyph cut off by the end of the bytes stays as it is: with 32-byte glyphs and 100 bytes,
    // indices 0 to 2 are moved and the last 4 bytes are not.
    for (int index = 0; index < glyphs && qint64(index + 1) * size <= bytes->size(); ++index) {
        glyph = bytes->mid(index * size, size);
        if (moveGlyph(layout, &glyph, dx, dy))
            lost << index;
        bytes->replace(index * size, size, glyph);
    }
    return lost;
}

QVector<int> differingGlyphs(const GlyphLayout &layout, const QByteArray &a, int presentA, const QByteArray &b,
                             int presentB)
{
    QVector<int> differing;
    const int size = layout.bytesPerGlyph();
    for (int index = 0; index < layout.glyphs(); ++index) {
        const bool inA = index < presentA, inB = index < presentB;
        if (inA != inB) {
            differing << index;
            continue;
        }
        // Each buffer must hold its `present` count of whole glyphs, since memcmp checks no
        // length. Whole bytes are compared, so unused bits at a row's end count as well.
        if (inA && memcmp(a.constData() + qint64(index) * size, b.constData() + qint64(index) * size, size_t(size)))
            differing << index;
    }
    return differing;
}

QVector<int> differingGlyphs(const SlotGlyphs &a, const SlotGlyphs &b)
{
    return differingGlyphs(a.layout(), a.bytes(), a.present(), b.bytes(), b.present());
}
