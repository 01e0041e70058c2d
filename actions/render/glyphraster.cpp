#include "actions/render/glyphraster.h"

#include "actions/render/fontchain.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H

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

} // namespace

bool rasterizeGlyph(FT_Face face, unsigned glyphIndex, const RenderSettings &settings, GlyphRaster *raster,
                    QString *error, int bold)
{
    raster->strike = false;
    FT_Error failed = FT_Load_Glyph(face, glyphIndex, loadFlags(face, settings));
    if (failed) {
        *error = freeTypeError(failed, FreeTypeStep::LoadGlyph);
        return false;
    }
    FT_GlyphSlot slot = face->glyph;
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
