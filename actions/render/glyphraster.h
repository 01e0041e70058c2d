#ifndef GLYPHRASTER_H
#define GLYPHRASTER_H

#include "actions/render/glyphplacement.h"
#include "actions/render/rendersettings.h"
#include "actions/render/strokereduction.h"

#include <cstdint>
#include <vector>

typedef struct FT_FaceRec_ *FT_Face;

// One glyph as FreeType draws it at the face's current size.
struct GlyphRaster
{
    GlyphBitmap bitmap;                // FreeType's, until the face loads its next glyph
    bool strike = false;               // from an embedded or bitmap-font strike
    bool reduced = false;              // drawn larger and reduced (RenderSettings::legible)
    std::vector<unsigned char> pixels; // the reduced glyph's, 0 or 255 a pixel
    // The reduction's room, kept from one glyph to the next.
    CoverageGrid grid;
    std::vector<std::uint16_t> sums;
};

// Draws glyph `glyphIndex` of `face`, in monochrome or, with a threshold,
// in grey, its strokes made `bold` pixels thicker by FreeType's own
// emboldening (the glyph grows right and up, its advance with it); false
// with FreeType's reason when it cannot, or when its pixels come in a mode
// that cannot be placed in a cell.
bool rasterizeGlyph(FT_Face face, unsigned glyphIndex, const RenderSettings &settings, GlyphRaster *raster,
                    QString *error, int bold = 0);

#endif // GLYPHRASTER_H
