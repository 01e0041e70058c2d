#ifndef GLYPHS_H
#define GLYPHS_H

#include "glyphlayout.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVector>

// One character of a text to draw: a Unicode character, or a raw code of a
// code slot (0x80 to 0xFF have no fixed character and are only reached so).
struct GlyphKey
{
    char32_t character = 0;
    int code = -1; // set for a raw code

    QString text() const; // the character, or "\x85" for a raw code
    // As a message shows it: control characters and spaces as "U+0020",
    // everything else as text() does.
    QString name() const;
    bool operator==(const GlyphKey &other) const { return character == other.character && code == other.code; }
};

// Reads a text to draw: every character stands for itself, "\xHH" for the
// code HH, and "\\" for a backslash.
QVector<GlyphKey> glyphKeys(const QString &text);

// The glyph index of `key` in a slot of this layout, or -1 when the slot has
// no glyph for it. Chinese characters go through Qt's GB2312 codec.
int glyphIndex(const GlyphLayout &layout, const GlyphKey &key);

// What a glyph stands for: "啊 (B0A1)" in a Chinese slot, "A" or "0x85" in a
// code slot.
QString glyphLabel(const GlyphLayout &layout, int index);

// The character of a glyph, or an empty string where there is none (an
// unassigned GB2312 position, a control code, a code without a character).
QString glyphCharacter(const GlyphLayout &layout, int index);

// One glyph's bitmap, rows top first, as stored.
struct Glyph
{
    int width = 0;
    int height = 0;
    QByteArray bits;

    bool ink(int x, int y) const
    {
        const int bytesPerRow = (width + 7) / 8;
        return (uchar(bits.at(y * bytesPerRow + x / 8)) >> (7 - x % 8)) & 1;
    }
    bool empty() const { return bits.count('\0') == bits.size(); }
};

// Where one slot's glyphs are on disk: in a built image at the slot's
// place, or in the slot's font file at its slice.
struct SlotSource
{
    const FontGroup *group = nullptr;
    int slot = 0;
    QString path;
    qint64 offset = 0; // of the slot's first glyph
    bool fontFile = false; // the slot's own font file, not an image

    const GlyphLayout &layout() const { return glyphLayout(*group, slot); }
    QString fontName() const { return group->fontNames[slot]; }
};

// Every slot of a built image of `group`.
QVector<SlotSource> imageSlots(const FontGroup &group, const QString &imagePath);

// The slots whose font files are in `directory`, of both groups, in slot
// table order (small group first).
QVector<SlotSource> folderSlots(const QString &directory);

// The group an image belongs to by its name (ziku.bin, ziku48.bin), or null.
const FontGroup *groupOfImage(const QString &path);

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

#endif // GLYPHS_H
