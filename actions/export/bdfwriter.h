#ifndef BDFWRITER_H
#define BDFWRITER_H

#include "actions/export/exportformats.h"

class QIODevice;

// A slot as a BDF font: every glyph under the character it stands for
// (SlotCharacters), as a Unicode encoding.

// Whether every glyph of the slot that stands for a character stands for
// one of its own, as a BDF font of Unicode encodings
// needs: it holds one glyph per character, so with a codec that gives a
// code 0x80-0xFF a character that another code has (IBM037's 0xc1 is A,
// as 0x41 is), one of the two glyphs could not be written. False with what
// repeats: "code 0x81 stands for a, as code 0x61 does (69 codes ...)".
bool bdfCharactersOwn(const SlotCharacters &characters, QString *problem);

// The row the letters and digits stand on, plus one: FONT_ASCENT. Taken
// from the capitals and digits (full-width ones in a Chinese slot) as most
// of them end; a slot without them gets seven eighths of its height.
int bdfAscent(const SlotGlyphs &glyphs);

// Writes the glyphs of one slot (those the file has) to `device` as BDF 2.1. Encodings are
// Unicode code points; the cell is FONTBOUNDINGBOX and every glyph's
// DWIDTH, and FONT_ASCENT + FONT_DESCENT is the cell's height, so that a
// renderer that centres a bitmap font's line in the cell puts every pixel
// back where it was. Each glyph's BBX is its ink box. GB2312's A1A4 and A1AA
// are written under both of their spellings. False with the device's
// reason when a write fails, and with what repeats, before anything is
// written, when two glyphs stand for one character (bdfCharactersOwn()).
bool writeBdf(const SlotGlyphs &glyphs, const ExportOptions &options, QIODevice *device, ExportSummary *summary,
              QString *error);

#endif // BDFWRITER_H
