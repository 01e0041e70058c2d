/*
 * Finds a glyph's bytes by reading a font's head, loca and glyf tables through FreeType. The
 * constructor settles once whether the font qualifies and how wide its offsets are; place() then
 * turns a glyph index into a range of glyf for read(). The face is borrowed and must outlive the
 * object.
 */
#include "actions/render/glyphtable.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

namespace {

unsigned long bigEndian(const unsigned char *bytes, int count)
{
    unsigned long value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

bool readTable(FT_Face face, FT_ULong tag, unsigned long offset, unsigned char *to, unsigned long length)
{
    FT_ULong read = length;
    return FT_Load_Sfnt_Table(face, tag, FT_Long(offset), to, &read) == 0 && read == length;
}

} // namespace

GlyphTable::GlyphTable(FT_Face face)
    : m_face(face)
{
    // The head table's indexToLocFormat: 1 for offsets of 32 bits.
    unsigned char format[2];
    FT_ULong glyf = 0;
    // Given no buffer and length 0, FreeType only reports glyf's size, which tests for the table
    // without copying it.
    m_usable = FT_IS_SFNT(face) && !FT_HAS_MULTIPLE_MASTERS(face) && readTable(face, TTAG_head, 50, format, 2)
            && FT_Load_Sfnt_Table(face, TTAG_glyf, 0, nullptr, &glyf) == 0;
    // `format` is filled only if the checks above passed.
    m_longOffsets = m_usable && bigEndian(format, 2) == 1;
}

bool GlyphTable::place(unsigned glyph, unsigned long *start, unsigned long *length) const
{
    if (!m_usable || long(glyph) >= m_face->num_glyphs)
        return false;
    // Offsets of 16 bits count words, those of 32 bits bytes.
    const int size = m_longOffsets ? 4 : 2;
    unsigned char loca[8];
    // Reads this glyph's entry and the next together: glyph 5 with 16-bit offsets takes 4 bytes at
    // 10, and entries 100 and 130 give start 200, length 60.
    if (!readTable(m_face, TTAG_loca, (unsigned long)size * glyph, loca, 2ul * size))
        return false;
    const unsigned long unit = m_longOffsets ? 1 : 2;
    const unsigned long first = unit * bigEndian(loca, size), end = unit * bigEndian(loca + size, size);
    // The subtraction below is unsigned and would wrap.
    if (end < first)
        return false;
    *start = first;
    *length = end - first;
    return true;
}

bool GlyphTable::read(unsigned long offset, unsigned char *to, unsigned long length) const
{
    return m_usable && readTable(m_face, TTAG_glyf, offset, to, length);
}
