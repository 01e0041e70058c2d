#ifndef GLYPHREADER_H
#define GLYPHREADER_H

#include "actions/glyphs/charactermap.h"
#include "actions/glyphs/slotsource.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

// One glyph's bitmap, rows top first, as stored.
struct Glyph
{
    const GlyphLayout *layout = nullptr;
    QByteArray bits;

    bool ink(int x, int y) const { return layout->ink(bits.constData(), x, y); }
};

// Reads single glyphs of one slot: only the bytes of the glyphs asked for.
// Bytes past the end of the file read as no ink.
class GlyphReader
{
public:
    explicit GlyphReader(const SlotSource &source);

    bool open();
    bool read(int index, Glyph *glyph);
    QString errorString() const; // names the file and the system's reason

private:
    SlotSource m_source;
    QFile m_file;
};

// A text read from one slot: the glyph of each character in turn, a blank
// cell where the slot has none, and those characters named in `lacking`,
// each once, as GlyphKey::name() names them.
//
// Or the text as the device draws it, from a pair of slots of one height
// (see pairLine()): then `source` is the Chinese slot and `codes` the code
// slot, each with what it lacks, and each glyph has its own slot's width.
struct GlyphLine
{
    SlotSource source;
    QVector<Glyph> glyphs;
    QStringList lacking;
    SlotSource codes; // a pair's code slot; no group for a line of one slot
    QStringList codesLacking;

    bool isPair() const { return codes.group != nullptr; }
    // "c16.DZK", or "c16.DZK+e16.DZK" for a pair.
    QString name() const;
};

bool readGlyphLine(const SlotSource &source, const QVector<GlyphKey> &keys, GlyphLine *line, QString *error);

// The device draws a text from two fonts of one height: the characters
// below 0x80 and raw codes from the code font, the full-width characters
// from the Chinese font. Whether the code font draws `key`.
bool drawnByCodeFont(const GlyphKey &key);
// The slot that makes a pair with `slot` of `group`: the code slot of a
// Chinese slot's height, or the other way round (c16 and e16, c24 and e24,
// c32 and e32, c48 and e48); -1 for a slot without one (e72, e96).
int pairedSlot(const FontGroup &group, int slot);
// Whether `chinese` and `codes` make a pair: a Chinese slot and a code slot
// of the same height, of the same group.
bool isPair(const SlotSource &chinese, const SlotSource &codes);
// The device's line of `keys` from the lines of the same keys read from
// each font of a pair: each glyph from the font that draws it, and what
// that font lacks.
GlyphLine pairLine(const GlyphLine &chinese, const GlyphLine &codes, const QVector<GlyphKey> &keys);
// The same, read from the files.
bool readPairLine(const SlotSource &chinese, const SlotSource &codes, const QVector<GlyphKey> &keys, GlyphLine *line,
                  QString *error);
// Each glyph's width in the device's line of `keys`, without reading one.
QVector<int> pairWidths(const SlotSource &chinese, const SlotSource &codes, const QVector<GlyphKey> &keys);

// The row below the one where most capitals (those without a descender)
// and digits of `source` end: the baseline its letters stand on, full-width
// ones in a Chinese slot. -1 when it has none with ink; false with the
// reason when the file cannot be read.
bool capitalsBaseline(const SlotSource &source, int *baseline, QString *error);

#endif // GLYPHREADER_H
