#include "actions/render/glyphraster.h"

#include "actions/render/fontchain.h"
#include "actions/render/glyphinstructions.h"
#include "actions/render/strokereduction.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_FONT_FORMATS_H

namespace {

FT_Int32 loadFlags(FT_Face face, const RenderSettings &settings)
{
    FT_Int32 flags = FT_LOAD_DEFAULT;
    switch (settings.hinting) {
    case RenderSettings::Hinting::None:
        flags |= FT_LOAD_NO_HINTING;
        break;
    case RenderSettings::Hinting::Auto:
        flags |= FT_LOAD_FORCE_AUTOHINT;
        Q_FALLTHROUGH();
    case RenderSettings::Hinting::Native:
        // Hinting for one-bit output snaps stems to whole pixels; the grey
        // target keeps their weight, which a threshold then decides.
        flags |= settings.threshold > 0 ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
        break;
    }
    // A bitmap font has nothing but its strikes.
    if (!settings.bitmaps && FT_IS_SCALABLE(face))
        flags |= FT_LOAD_NO_BITMAP;
    return flags;
}

// How such glyphs are reduced, chosen by measuring WenQuanYi Micro Hei's
// 6763 ideographs in c16 and c24 with typeloom-measure against its c48
// (README): four times larger beats once and twice in c24's blots; ink
// from 224 of coverage (lower thresholds fuse strokes into 2x2 blots, 255
// breaks strokes); pixels from 64 join it (higher ones lose counters' walls).
struct Reduction
{
    static constexpr int scale = 4; // at most 256, so that a column's sums fit 16 bits
    int strong = 224;
    int weak = 64;
    int half = 128;
    // The largest size reduced: c16's and c24's. Above it a stroke is two
    // pixels or more and is kept as FreeType draws it, and the reduction,
    // which costs most of a render's time where it applies, would only
    // thin it.
    int largestPixels = 26;
};

bool isTrueType(FT_Face face)
{
    const char *format = FT_Get_Font_Format(face);
    return format && std::strcmp(format, "TrueType") == 0;
}

// A TrueType glyph loaded with its instructions that has none: nothing in
// the font fits it to a small size (WenQuanYi Micro Hei's ideographs).
bool withoutInstructions(FT_Face face, FT_GlyphSlot slot)
{
    return slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->control_len == 0 && isTrueType(face);
}

int floorDiv(int value, int by)
{
    return value >= 0 ? value / by : -((by - 1 - value) / by);
}

// Draws the loaded outline `scale` times larger in grey and reduces it to
// whole pixels at the face's size with reduceCoverage().
FT_Error drawReduced(FT_GlyphSlot slot, const Reduction &r, GlyphRaster *raster)
{
    FT_Matrix larger = { FT_Fixed(r.scale) << 16, 0, 0, FT_Fixed(r.scale) << 16 };
    FT_Outline_Transform(&slot->outline, &larger);
    const FT_Error failed = FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL);
    if (failed)
        return failed;
    const FT_Bitmap &big = slot->bitmap;
    const int w = int(big.width);
    const int h = int(big.rows);
    GlyphBitmap &to = raster->bitmap;
    raster->reduced = true;
    to.mode = GlyphBitmap::Mode::Grey;
    to.greys = 256;
    to.advance = int((slot->advance.x + 32) >> 6);
    if (w <= 0 || h <= 0) {
        to.width = to.rows = to.pitch = 0;
        to.left = slot->bitmap_left;
        to.top = slot->bitmap_top;
        to.buffer = nullptr;
        return 0;
    }
    // Pixel (row, column) of the larger drawing spans x from left + column,
    // y (up) from top - row - 1, in the larger pixels.
    const int left = floorDiv(slot->bitmap_left, r.scale);
    const int right = floorDiv(slot->bitmap_left + w - 1, r.scale);
    const int top = floorDiv(slot->bitmap_top - 1, r.scale) + 1;
    const int bottom = floorDiv(slot->bitmap_top - h, r.scale);
    CoverageGrid &grid = raster->grid;
    grid.width = right - left + 1;
    grid.rows = top - bottom;
    grid.coverage.assign(size_t(grid.width) * size_t(grid.rows), 0);
    // Summed a cell row at a time: the larger rows that fall in it added
    // column by column, each larger column at its place in whole cells
    // (the first lies `phase` columns into its cell), then each cell's
    // columns of that sum.
    const int phase = slot->bitmap_left - left * r.scale;
    // Sums of at most `scale` rows of 255: 16 bits hold them.
    std::vector<std::uint16_t> &across = raster->sums;
    for (int row = 0; row < h;) {
        const int y = floorDiv(slot->bitmap_top - row - 1, r.scale);
        const int end = std::min(h, slot->bitmap_top - y * r.scale);
        across.assign(size_t(grid.width) * size_t(r.scale), 0);
        std::uint16_t *into = across.data() + phase;
        for (; row < end; ++row) {
            const unsigned char *from = big.pitch >= 0 ? big.buffer + row * big.pitch
                                                       : big.buffer + (h - 1 - row) * -big.pitch;
            for (int column = 0; column < w; ++column)
                into[column] = std::uint16_t(into[column] + from[column]);
        }
        int *sums = grid.coverage.data() + size_t(top - 1 - y) * size_t(grid.width);
        const std::uint16_t *cells = across.data();
        for (int cell = 0; cell < grid.width; ++cell, cells += r.scale) {
            int sum = 0;
            for (int column = 0; column < r.scale; ++column)
                sum += cells[column];
            sums[cell] = sum;
        }
    }
    const int whole = r.scale * r.scale;
    for (int &c : grid.coverage)
        c = (c + whole / 2) / whole;
    raster->pixels = reduceCoverage(grid, r.strong, r.weak, r.half);
    to.width = grid.width;
    to.rows = grid.rows;
    to.pitch = grid.width;
    to.buffer = raster->pixels.data();
    to.left = left;
    to.top = top;
    return 0;
}

} // namespace

bool rasterizeGlyph(FT_Face face, unsigned glyphIndex, const RenderSettings &settings, GlyphRaster *raster,
                    QString *error, int bold)
{
    raster->strike = false;
    raster->reduced = false;
    const Reduction r;
    const bool mayReduce = settings.legible && settings.hinting == RenderSettings::Hinting::Native
            && settings.threshold == 0 && face->size->metrics.y_ppem <= r.largestPixels && isTrueType(face);
    // A glyph the font's tables show without instructions, where no strike
    // stands in for its outline, is reduced without being loaded hinted
    // first to ask.
    bool reduce = mayReduce && !(settings.bitmaps && FT_HAS_FIXED_SIZES(face))
            && glyphInstructions(face, glyphIndex) == GlyphInstructions::None;
    FT_Error failed = 0;
    if (!reduce) {
        failed = FT_Load_Glyph(face, glyphIndex, loadFlags(face, settings));
        if (failed) {
            *error = freeTypeError(failed, FreeTypeStep::LoadGlyph);
            return false;
        }
        reduce = mayReduce && withoutInstructions(face, face->glyph);
    }
    FT_GlyphSlot slot = face->glyph;
    if (reduce) {
        // The outline itself: the auto-hinter's snapping measured no better.
        failed = FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
        if (failed) {
            *error = freeTypeError(failed, FreeTypeStep::LoadGlyph);
            return false;
        }
    }
    raster->strike = slot->format == FT_GLYPH_FORMAT_BITMAP;
    // Emboldened as FreeType's FT_GlyphSlot_Embolden does, but by whole
    // pixels asked for rather than its own strength: an outline before it
    // is drawn, a strike's pixels smeared right and up.
    const FT_Pos strength = FT_Pos(bold) * 64;
    if (bold > 0) {
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            failed = FT_Outline_EmboldenXY(&slot->outline, strength, strength);
        } else if (slot->format == FT_GLYPH_FORMAT_BITMAP && slot->bitmap.buffer) {
            failed = FT_GlyphSlot_Own_Bitmap(slot);
            if (!failed)
                failed = FT_Bitmap_Embolden(slot->library, &slot->bitmap, strength, strength);
            if (!failed)
                slot->bitmap_top += bold;
        }
        if (failed) {
            *error = freeTypeError(failed, FreeTypeStep::Embolden);
            return false;
        }
        if (slot->advance.x)
            slot->advance.x += strength;
    }
    if (reduce) {
        failed = drawReduced(slot, r, raster);
        if (failed) {
            *error = freeTypeError(failed, FreeTypeStep::RenderGlyph);
            return false;
        }
        return true;
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP) {
        failed = FT_Render_Glyph(slot, settings.threshold > 0 ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO);
        if (failed) {
            *error = freeTypeError(failed, FreeTypeStep::RenderGlyph);
            return false;
        }
    }
    const FT_Bitmap &bitmap = slot->bitmap;
    GlyphBitmap &to = raster->bitmap;
    to.width = int(bitmap.width);
    to.rows = int(bitmap.rows);
    to.pitch = bitmap.pitch;
    to.buffer = bitmap.buffer;
    to.greys = bitmap.num_grays;
    to.left = slot->bitmap_left;
    to.top = slot->bitmap_top;
    to.advance = int((slot->advance.x + 32) >> 6);
    // Grey strikes and grey rendering alike: ink decided by a threshold.
    switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_MONO:
        to.mode = GlyphBitmap::Mode::Mono;
        break;
    case FT_PIXEL_MODE_GRAY:
        to.mode = GlyphBitmap::Mode::Grey;
        break;
    case FT_PIXEL_MODE_BGRA:
        to.mode = GlyphBitmap::Mode::Bgra;
        break;
    default:
        // Without pixels (a space) the mode does not matter.
        if (to.width > 0 && to.rows > 0) {
            *error = QStringLiteral("glyphs of pixel mode %1 cannot be drawn").arg(int(bitmap.pixel_mode));
            return false;
        }
        to.mode = GlyphBitmap::Mode::Mono;
        break;
    }
    return true;
}
