#ifndef CHARACTERMAP_H
#define CHARACTERMAP_H

#include "model/glyphlayout.h"

#include <QString>
#include <QVector>

// Which glyph of a slot stands for which character. The only place that
// needs a text codec: Chinese slots are GB2312, through Qt's codec.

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
// no glyph for it. Chinese characters go through Qt's GB2312 codec, and
// A1A4 and A1AA are found under either spelling (see otherSpelling).
int glyphIndex(const GlyphLayout &layout, const GlyphKey &key);

// What a glyph stands for: "啊 (B0A1)" in a Chinese slot, "A" or "0x85" in a
// code slot.
QString glyphLabel(const GlyphLayout &layout, int index);

// The character of a glyph, or an empty string where there is none (an
// unassigned GB2312 position, a control code, a code without a character).
QString glyphCharacter(const GlyphLayout &layout, int index);
// The same as a code point, 0 where there is none.
char32_t glyphCodePoint(const GlyphLayout &layout, int index);

// GB2312 positions A1A4 and A1AA have two spellings, GB2312's own and
// GBK's: the middle dots U+30FB and U+00B7, and the dashes U+2015 and
// U+2014. The other spelling of `character`, or 0 when it has none.
char32_t otherSpelling(char32_t character);

// The characters that the codes 0x80 to 0xFF stand for in the codec Qt
// knows by `codecName` ("latin1", "windows-1252", "KOI8-R"), 128 of them; 0
// for a code without a printable character. False with the reason when Qt
// knows no such codec, when the codec is not one of a character per byte
// (UTF-8, UTF-16, GB18030: a byte alone is no character there), or when it
// has a printable character for none of the codes.
bool upperCodeCharacters(const QString &codecName, QVector<char32_t> *characters, QString *problem);
// The same for the codec a run is asked for with --upper-codes, decoded
// once for the whole run; false with "--upper-codes: " and the reason.
bool upperCodesOption(const QString &codecName, QVector<char32_t> *characters, QString *error);

// The character each glyph of a slot stands for, as render draws it and
// export writes it: a Chinese slot's GB2312 character, a code slot's code
// below 0x7F (glyphCodePoint()), and for codes 0x80-0xFF of a code slot the
// character the upper codes give (upperCodeCharacters(), 128 of them; none
// when empty). Made once for a slot of a run.
class SlotCharacters
{
public:
    SlotCharacters(const GlyphLayout &layout, const QVector<char32_t> &upperCodes);

    const GlyphLayout &layout() const { return m_layout; }
    // The character of glyph `index`, 0 where there is none.
    char32_t at(int index) const;

private:
    GlyphLayout m_layout;
    QVector<char32_t> m_upper;
};

#endif // CHARACTERMAP_H
