#include "actions/render/glyphinstructions.h"

#include "actions/render/glyphtable.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

namespace {

// What has been read of each glyph of a face, kept with the face (in its
// field for its user's data, freed with it): the parts of WenQuanYi Micro
// Hei's ideographs are shared by many of them, and each glyph is asked for
// at every size drawn.
struct KnownGlyphs
{
    explicit KnownGlyphs(FT_Face face)
        : table(face),
          known(size_t(face->num_glyphs), -1)
    {
    }

    GlyphTable table;
    std::vector<signed char> known; // a GlyphInstructions, or -1 before it is read
};

KnownGlyphs *knownGlyphs(FT_Face face)
{
    if (!face->generic.data) {
        face->generic.data = new KnownGlyphs(face);
        face->generic.finalizer = [](void *object) {
            auto *owner = static_cast<FT_Face>(object);
            delete static_cast<KnownGlyphs *>(owner->generic.data);
            owner->generic.data = nullptr;
        };
    }
    return static_cast<KnownGlyphs *>(face->generic.data);
}

unsigned bigEndian16(const unsigned char *bytes)
{
    return unsigned(bytes[0]) << 8 | bytes[1];
}

// Composite glyphs are followed into their parts this deep at most, and
// read when this long at most.
const int deepest = 8;
const unsigned long longestComposite = 512;

GlyphInstructions readInstructions(KnownGlyphs &glyphs, unsigned glyphIndex, int depth);

GlyphInstructions instructionsOf(KnownGlyphs &glyphs, unsigned glyphIndex, int depth)
{
    if (glyphIndex >= glyphs.known.size())
        return GlyphInstructions::Unknown;
    signed char &known = glyphs.known[glyphIndex];
    if (known < 0) {
        const GlyphInstructions read = readInstructions(glyphs, glyphIndex, depth);
        // Too deep from here may be shallow enough from elsewhere.
        if (read != GlyphInstructions::Unknown || depth == 0)
            known = static_cast<signed char>(read);
        return read;
    }
    return static_cast<GlyphInstructions>(known);
}

GlyphInstructions readInstructions(KnownGlyphs &glyphs, unsigned glyphIndex, int depth)
{
    const GlyphTable &table = glyphs.table;
    unsigned long start = 0, length = 0;
    unsigned char header[10];
    if (depth > deepest || !table.place(glyphIndex, &start, &length))
        return GlyphInstructions::Unknown;
    // A glyph without bytes has no outline, and nothing to instruct.
    if (length == 0)
        return GlyphInstructions::None;
    if (length < sizeof header || !table.read(start, header, sizeof header))
        return GlyphInstructions::Unknown;
    const int contours = int(short(bigEndian16(header)));
    if (contours > 0) {
        // Its box, the last point of each contour, then the length of its
        // instructions.
        const unsigned long at = sizeof header + 2ul * unsigned(contours);
        unsigned char count[2];
        if (at + 2 > length || !table.read(start + at, count, 2))
            return GlyphInstructions::Unknown;
        return bigEndian16(count) == 0 ? GlyphInstructions::None : GlyphInstructions::Some;
    }
    // A composite: without instructions when neither it nor any of its
    // parts has any, so that FreeType, whichever part it loads last, finds
    // none. Each part: its flags, its glyph, its offset and its transform.
    unsigned char parts[longestComposite];
    if (contours == 0 || length > sizeof header + sizeof parts
        || !table.read(start + sizeof header, parts, length - sizeof header))
        return GlyphInstructions::Unknown;
    enum : unsigned {
        wordArguments = 0x0001,
        scale = 0x0008,
        moreParts = 0x0020,
        xyScale = 0x0040,
        twoByTwo = 0x0080,
        instructions = 0x0100,
    };
    const unsigned long end = length - sizeof header;
    for (unsigned long at = 0;;) {
        if (at + 4 > end)
            return GlyphInstructions::Unknown;
        const unsigned flags = bigEndian16(parts + at);
        const unsigned part = bigEndian16(parts + at + 2);
        if (flags & instructions)
            return GlyphInstructions::Unknown;
        at += 4 + ((flags & wordArguments) ? 4 : 2);
        at += (flags & scale) ? 2 : (flags & xyScale) ? 4 : (flags & twoByTwo) ? 8 : 0;
        if (instructionsOf(glyphs, part, depth + 1) != GlyphInstructions::None)
            return GlyphInstructions::Unknown;
        if (!(flags & moreParts))
            return GlyphInstructions::None;
    }
}

} // namespace

GlyphInstructions glyphInstructions(FT_Face face, unsigned glyphIndex)
{
    return instructionsOf(*knownGlyphs(face), glyphIndex, 0);
}
