#ifndef BDFWRITER_H
#define BDFWRITER_H

#include "actions/glyphs/slotsource.h"

#include <QByteArray>
#include <QStringList>
#include <QVector>

class QIODevice;

// How a slot becomes a BDF font.
struct BdfOptions
{
    bool keepEmpty = false; // write glyphs without ink too
    // The characters of codes 0x80-0xFF of a code slot (upperCodeCharacters(),
    // 128 of them); empty: those codes have no character and are left out.
    QVector<char32_t> upperCodes;
};

// What went into the font and what could not.
struct BdfSummary
{
    int written = 0; // glyphs written (a glyph under both spellings counts once)
    int emptyLeftOut = 0;
    int ascent = 0;                    // FONT_ASCENT; FONT_DESCENT is the cell's height less it
    int withoutCharacter = 0;          // glyphs with ink at a place no character stands for
    QStringList firstWithoutCharacter; // their labels, the first eight
};

// The character a slot's glyph stands for in the font: the Unicode
// character of a Chinese slot's GB2312 position or of a code below 0x7F,
// and for codes 0x80-0xFF the character `upperCodes` gives; 0 for none.
char32_t bdfCharacter(const GlyphLayout &layout, int index, const QVector<char32_t> &upperCodes);

// Whether every glyph of `layout` that stands for a character stands for
// one of its own with `upperCodes`, as a BDF font of Unicode encodings
// needs: it holds one glyph per character, so with a codec that gives a
// code 0x80-0xFF a character that another code has (IBM037's 0xc1 is A,
// as 0x41 is), one of the two glyphs could not be written. False with what
// repeats: "code 0x81 stands for a, as code 0x61 does (69 codes ...)".
bool bdfCharactersOwn(const GlyphLayout &layout, const QVector<char32_t> &upperCodes, QString *problem);

// The row the letters and digits stand on, plus one: FONT_ASCENT. Taken
// from the capitals and digits (full-width ones in a Chinese slot) as most
// of them end; a slot without them gets seven eighths of its height.
int bdfAscent(const GlyphLayout &layout, const QByteArray &glyphs, int present);

// Writes the glyphs of one slot (`glyphs`: every glyph of the slot, the
// first `present` of them there) to `device` as BDF 2.1. Encodings are
// Unicode code points; the cell is FONTBOUNDINGBOX and every glyph's
// DWIDTH, and FONT_ASCENT + FONT_DESCENT is the cell's height, so that a
// renderer that centres a bitmap font's line in the cell puts every pixel
// back where it was. Each glyph's BBX is its ink box. GB2312's A1A4 and A1AA
// are written under both of their spellings. False with the device's
// reason when a write fails, and with what repeats, before anything is
// written, when two glyphs stand for one character (bdfCharactersOwn()).
bool writeBdf(const SlotSource &source, const QByteArray &glyphs, int present, const BdfOptions &options,
              QIODevice *device, BdfSummary *summary, QString *error);

#endif // BDFWRITER_H
