/*
 * Finds the bounding box of a glyph's ink and, at compile time, holds the slot tables to the
 * layout arithmetic. The box is gathered through ink(), so it follows the layout's bit order. The
 * static_asserts run fitsSlots() and some exact counts over both tables, so an entry that breaks
 * them stops the build.
 */
#include "model/glyphlayout.h"

#include "model/fontslots.h"

GlyphInkBox GlyphLayout::inkBox(const char *bits) const
{
    GlyphInkBox box;
    // Left and top start one past the cell, right and bottom at -1, so the first ink pixel sets
    // all four.
    box.left = width;
    box.top = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!ink(bits, x, y))
                continue;
            box.left = qMin(box.left, x);
            box.right = qMax(box.right, x);
            box.top = qMin(box.top, y);
            box.bottom = qMax(box.bottom, y);
        }
    }
    // A blank glyph still has left at width; the default box makes empty results equal.
    return box.isEmpty() ? GlyphInkBox() : box;
}

namespace {

// Each slot's glyph layout and byte range describe the same bytes: every slot's
// glyphs fit its length (the Chinese 24 and 32 slots end with 16 bytes
// past their last glyph), and every code slot's slice starts at code 0x20.
template<int N>
constexpr bool fitsSlots(const FontSlot (&table)[N])
{
    for (int i = 0; i < N; ++i) {
        const GlyphLayout &layout = table[i].layout;
        if (qint64(layout.glyphs()) * layout.bytesPerGlyph() > table[i].sourceSize || layout.width % 8 != 0)
            return false;
        if (layout.charset == GlyphLayout::Codes && table[i].sourceOffset != 0x20 * layout.bytesPerGlyph())
            return false;
        if (layout.charset == GlyphLayout::Gb2312 && table[i].sourceOffset != 0)
            return false;
    }
    return true;
}

constexpr qint64 glyphBytes(const FontSlot &slot)
{
    return qint64(slot.layout.glyphs()) * slot.layout.bytesPerGlyph();
}

static_assert(fitsSlots(smallSlots), "small glyphs must match the slot table");
static_assert(fitsSlots(largeSlots), "large glyphs must match the slot table");
// 8178 is 87 areas of 94, so last is 0xF7; 8836 is all 94 areas.
static_assert(smallSlots[0].layout.glyphs() == 8178 && largeSlots[1].layout.glyphs() == 8836, "GB2312 glyph counts");
static_assert(smallSlots[5].layout.glyphs() == 95 && largeSlots[0].layout.glyphs() == 224, "code glyph counts");
static_assert(smallSlots[0].sourceSize == glyphBytes(smallSlots[0]), "c16 is glyphs only");
static_assert(smallSlots[1].sourceSize - glyphBytes(smallSlots[1]) == 16, "c24 ends in 16 bytes");
static_assert(smallSlots[2].sourceSize - glyphBytes(smallSlots[2]) == 16, "c32 ends in 16 bytes");

} // namespace
