#ifndef GLYPHTABLE_H
#define GLYPHTABLE_H

typedef struct FT_FaceRec_ *FT_Face;

// A TrueType font's glyph table, read a few bytes at a time through
// FreeType: what a glyph's header says costs a fraction of loading it.
// Fonts without one (CFF outlines, bitmap fonts) and fonts with variations,
// whose outlines the table does not give alone, are not usable.
class GlyphTable
{
public:
    explicit GlyphTable(FT_Face face);

    bool usable() const { return m_usable; }

    // Where glyph `glyph` starts in the table and how many bytes it has (0
    // for a glyph without outline); false when the tables do not say.
    bool place(unsigned glyph, unsigned long *start, unsigned long *length) const;

    // `length` bytes from `offset` in the table; false when they are not all there.
    bool read(unsigned long offset, unsigned char *to, unsigned long length) const;

private:
    FT_Face m_face;
    bool m_usable = false;
    bool m_longOffsets = false;
};

#endif // GLYPHTABLE_H
