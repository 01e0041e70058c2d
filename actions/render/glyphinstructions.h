#ifndef GLYPHINSTRUCTIONS_H
#define GLYPHINSTRUCTIONS_H

typedef struct FT_FaceRec_ *FT_Face;

// Whether a TrueType glyph carries instructions, read from the font's glyph
// table rather than by loading it hinted, which costs about as much as
// drawing a small glyph. None for a simple glyph without instructions and a
// composite none of whose parts (nor itself) has any; Unknown where any has
// them or the tables do not say plainly: then the glyph is loaded hinted and
// FreeType is asked, as it decides what a composite's are.
enum class GlyphInstructions {
    None,
    Some,
    Unknown,
};

GlyphInstructions glyphInstructions(FT_Face face, unsigned glyphIndex);

#endif // GLYPHINSTRUCTIONS_H
