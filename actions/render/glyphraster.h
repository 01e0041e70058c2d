#ifndef GLYPHRASTER_H
#define GLYPHRASTER_H

#include "actions/render/rendersettings.h"

#include <vector>

typedef struct FT_FaceRec_ *FT_Face;

// One glyph as FreeType draws it at the face's current size: its ink, one
// byte per pixel, and where it stands relative to the pen on the baseline.
struct GlyphRaster
{
    int left = 0; // from the pen to the first column
    int top = 0;  // from the baseline up to the first row
    int width = 0;
    int rows = 0;
    int advance = 0;     // whole pixels
    bool strike = false; // from an embedded or bitmap-font strike
    std::vector<unsigned char> ink;

    bool at(int x, int y) const { return ink[size_t(y) * size_t(width) + size_t(x)] != 0; }
};

// Draws glyph `glyphIndex` of `face` in monochrome; false with FreeType's
// reason when it cannot.
bool rasterizeGlyph(FT_Face face, unsigned glyphIndex, const RenderSettings &settings, GlyphRaster *raster,
                    QString *error);

#endif // GLYPHRASTER_H
