#include "model/glyphlayout.h"

#include "model/fontslots.h"

namespace {

// The glyph table and the slot table describe the same bytes: every slot's
// glyphs fit its length (the Chinese 24 and 32 slots end with 16 bytes
// past their last glyph), and every code slot's slice starts at code 0x20.
template<int N>
constexpr bool fitsSlots(const GlyphLayout (&glyphs)[N], const qint32 (&size)[N], const qint32 (&src)[N])
{
    for (int i = 0; i < N; ++i) {
        const GlyphLayout &layout = glyphs[i];
        if (qint64(layout.glyphs()) * layout.bytesPerGlyph() > size[i] || layout.width % 8 != 0)
            return false;
        if (layout.charset == GlyphLayout::Codes && src[i] != 0x20 * layout.bytesPerGlyph())
            return false;
        if (layout.charset == GlyphLayout::Gb2312 && src[i] != 0)
            return false;
    }
    return true;
}

static_assert(sizeof smallGlyphs / sizeof *smallGlyphs == smallSlotCount, "a layout per small slot");
static_assert(sizeof largeGlyphs / sizeof *largeGlyphs == largeSlotCount, "a layout per large slot");
static_assert(fitsSlots(smallGlyphs, smallSrcSize, smallSrcAddr), "small glyphs must match the slot table");
static_assert(fitsSlots(largeGlyphs, largeSrcSize, largeSrcAddr), "large glyphs must match the slot table");
static_assert(smallGlyphs[0].glyphs() == 8178 && largeGlyphs[1].glyphs() == 8836, "GB2312 glyph counts");
static_assert(smallGlyphs[5].glyphs() == 95 && largeGlyphs[0].glyphs() == 224, "code glyph counts");
static_assert(smallSrcSize[0] == smallGlyphs[0].glyphs() * smallGlyphs[0].bytesPerGlyph(), "c16 is glyphs only");
static_assert(smallSrcSize[1] - smallGlyphs[1].glyphs() * smallGlyphs[1].bytesPerGlyph() == 16, "c24 ends in 16 bytes");
static_assert(smallSrcSize[2] - smallGlyphs[2].glyphs() * smallGlyphs[2].bytesPerGlyph() == 16, "c32 ends in 16 bytes");

} // namespace
