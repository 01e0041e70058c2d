#include "actions/render/glyphraster.h"

#include "actions/render/fontchain.h"

#include <ft2build.h>
#include FT_FREETYPE_H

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
                    QString *error)
{
    FT_Error failed = FT_Load_Glyph(face, glyphIndex, loadFlags(face, settings));
    FT_GlyphSlot slot = face->glyph;
    raster->strike = !failed && slot->format == FT_GLYPH_FORMAT_BITMAP;
    if (!failed && slot->format != FT_GLYPH_FORMAT_BITMAP)
        failed = FT_Render_Glyph(slot, settings.threshold > 0 ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO);
    if (failed) {
        *error = freeTypeError(failed);
        return false;
    }
    const FT_Bitmap &bitmap = slot->bitmap;
    raster->left = slot->bitmap_left;
    raster->top = slot->bitmap_top;
    raster->width = int(bitmap.width);
    raster->rows = int(bitmap.rows);
    raster->advance = int((slot->advance.x + 32) >> 6);
    raster->ink.assign(size_t(raster->width) * size_t(raster->rows), 0);
    // Grey strikes and grey rendering alike: ink from the threshold, or from
    // half coverage when none was asked.
    const int threshold = settings.threshold > 0 ? settings.threshold : 128;
    for (int y = 0; y < raster->rows; ++y) {
        // A negative pitch stores the rows bottom up.
        const unsigned char *row = bitmap.pitch >= 0 ? bitmap.buffer + y * bitmap.pitch
                                                     : bitmap.buffer + (raster->rows - 1 - y) * -bitmap.pitch;
        unsigned char *to = raster->ink.data() + size_t(y) * size_t(raster->width);
        for (int x = 0; x < raster->width; ++x) {
            switch (bitmap.pixel_mode) {
            case FT_PIXEL_MODE_MONO:
                to[x] = (row[x / 8] >> (7 - x % 8)) & 1;
                break;
            case FT_PIXEL_MODE_GRAY:
                to[x] = row[x] * 255 / qMax(1, int(bitmap.num_grays) - 1) >= threshold;
                break;
            case FT_PIXEL_MODE_BGRA:
                to[x] = row[x * 4 + 3] >= threshold;
                break;
            default:
                *error = QStringLiteral("glyphs of pixel mode %1 cannot be drawn").arg(int(bitmap.pixel_mode));
                return false;
            }
        }
    }
    return true;
}
