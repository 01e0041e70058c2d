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
struct GlyphLine
{
    SlotSource source;
    QVector<Glyph> glyphs;
    QStringList lacking;
};

bool readGlyphLine(const SlotSource &source, const QVector<GlyphKey> &keys, GlyphLine *line, QString *error);

#endif // GLYPHREADER_H
