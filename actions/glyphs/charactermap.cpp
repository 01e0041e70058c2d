/*
 * Maps between characters, raw codes and glyph indexes, in both directions. Text becomes keys in
 * glyphKeys(), and glyphIndex() finds a key's glyph by arithmetic in a code slot or by encoding to
 * GB2312 in a Chinese one. The way back runs through glyphCodePoint(), which reads a table shared
 * by the Chinese slots and filled on demand, and labels are built on it. Codes from 0x80 get
 * characters only through SlotCharacters, from a list that upperCodeCharacters() decodes
 * beforehand.
 */
#include "actions/glyphs/charactermap.h"

#include <QMutex>
#include <QTextCodec>

#include <array>
#include <atomic>

namespace {

QTextCodec *gb2312()
{
    // Looked up once and kept; null when Qt has no such codec, which callers test before use.
    static QTextCodec *codec = QTextCodec::codecForName("GB2312");
    return codec;
}

bool isHex(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
}

} // namespace

QString GlyphKey::text() const
{
    // Padded to two digits, so code 5 gives "\x05", which glyphKeys() reads back as the same code.
    if (code >= 0)
        return QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
    return QString::fromUcs4(&character, 1);
}

QString GlyphKey::name() const
{
    if (code >= 0)
        return text();
    // These categories would be invisible or break the line in a message. A space, 0x20, is padded
    // to four digits as U+0020.
    switch (QChar::category(character)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return QStringLiteral("U+")
                + QString::number(uint(character), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    default:
        return text();
    }
}

QVector<GlyphKey> glyphKeys(const QString &text)
{
    QVector<GlyphKey> keys;
    const QVector<uint> characters = text.toUcs4();
    for (int i = 0; i < characters.size(); ++i) {
        GlyphKey key;
        key.character = characters.at(i);
        // A backslash that starts neither escape stands for itself, so "\x4" gives three keys. For
        // "\x85" the code becomes 133, the character is reset to 0, and i skips the three
        // characters already used.
        if (key.character == '\\' && i + 1 < characters.size()) {
            if (characters.at(i + 1) == '\\') {
                ++i;
            } else if (characters.at(i + 1) == 'x' && i + 3 < characters.size() && isHex(QChar(characters.at(i + 2)))
                       && isHex(QChar(characters.at(i + 3)))) {
                key.code = QString(QChar(characters.at(i + 2))).append(QChar(characters.at(i + 3))).toInt(nullptr, 16);
                key.character = 0;
                i += 3;
            }
        }
        keys << key;
    }
    return keys;
}

namespace {

int indexOf(const GlyphLayout &layout, const GlyphKey &key)
{
    if (layout.charset == GlyphLayout::Codes) {
        // Codes from 0x80 have no fixed character: only a raw code reaches them.
        const int code = key.code >= 0 ? key.code : (key.character < 0x80 ? int(key.character) : -1);
        // Glyph 0 is code 0x20, so "A" (0x41) is glyph 33, provided the layout's last code reaches
        // that far.
        return code >= 0x20 && code <= layout.last ? code - 0x20 : -1;
    }
    if (key.code >= 0 || !gb2312())
        return -1;
    const QByteArray bytes = gb2312()->fromUnicode(key.text());
    // A GB2312 character takes two bytes; ASCII encodes to one and so has no glyph in a Chinese
    // slot.
    if (bytes.size() != 2)
        return -1;
    return layout.gb2312Glyph(uchar(bytes.at(0)), uchar(bytes.at(1)));
}

} // namespace

int glyphIndex(const GlyphLayout &layout, const GlyphKey &key)
{
    const int index = indexOf(layout, key);
    // The spelling given is tried first, and the other one only for a character that has one. Raw
    // codes never get a second try.
    if (index >= 0 || key.code >= 0 || !otherSpelling(key.character))
        return index;
    // GB2312 and GBK spell A1A4 and A1AA differently; either finds them.
    GlyphKey other;
    other.character = otherSpelling(key.character);
    return indexOf(layout, other);
}

namespace {

// The characters of GB2312's positions, decoded an area (94 positions) at
// a time when first asked for: the codec is slow next to drawing a glyph,
// and a command that names a few glyphs decodes a few areas. Slots are
// drawn on several threads at once: an area is decoded under a lock, once,
// and read without one after.
class Gb2312Table
{
public:
    char32_t at(int index)
    {
        const int area = index / 94;
        // The acquire load pairs with the release store in decode(): a thread that sees the flag
        // set also sees the area's characters. Index 100 lies in area 1. The index must be within
        // 0 to 8835, which glyphCodePoint() checks.
        if (!m_decoded[area].load(std::memory_order_acquire))
            decode(area);
        return m_characters[index];
    }

private:
    void decode(int area)
    {
        QMutexLocker locked(&m_decoding);
        // Tested again under the lock, because another thread may have decoded the area while this
        // one waited.
        if (!m_decoded[area].load(std::memory_order_acquire)) {
            // Without a codec the loop does nothing, and the area is marked decoded with its
            // entries left at 0, meaning no character.
            for (int position = 0; gb2312() && position < 94; ++position) {
                const int index = area * 94 + position;
                const char bytes[2] = { char(GlyphLayout::gb2312Area(index)),
                                        char(GlyphLayout::gb2312Position(index)) };
                const QString character = gb2312()->toUnicode(bytes, 2);
                // Unassigned positions decode to the replacement or a private-use character.
                if (character.size() == 1 && character.at(0) != QChar::ReplacementCharacter
                    && character.at(0).category() != QChar::Other_PrivateUse)
                    m_characters[index] = character.at(0).unicode();
            }
            // Set last: a reader that finds the flag takes no lock, so the entries must be
            // complete by then.
            m_decoded[area].store(true, std::memory_order_release);
        }
    }

    QMutex m_decoding;
    std::array<std::atomic<bool>, 94> m_decoded {};
    std::array<char32_t, 94 * 94> m_characters {};
};

} // namespace

char32_t glyphCodePoint(const GlyphLayout &layout, int index)
{
    if (layout.charset == GlyphLayout::Codes) {
        const int code = 0x20 + index;
        // Index 94 is 0x7E, "~"; index 95 is the control code 0x7F and gives 0, as do the codes
        // above it.
        return code < 0x7F ? char32_t(code) : 0;
    }
    static Gb2312Table table;
    return index >= 0 && index < 94 * 94 ? table.at(index) : 0;
}

QString glyphCharacter(const GlyphLayout &layout, int index)
{
    const char32_t character = glyphCodePoint(layout, index);
    return character ? QString::fromUcs4(&character, 1) : QString();
}

QString glyphLabel(const GlyphLayout &layout, int index)
{
    if (layout.charset == GlyphLayout::Codes) {
        const QString character = glyphCharacter(layout, index);
        // A space would be an invisible label, so it is shown as 0x20. Index 101 has no fixed
        // character and becomes 0x85.
        return character.isEmpty() || character == QLatin1String(" ")
                ? QStringLiteral("0x%1").arg(0x20 + index, 2, 16, QLatin1Char('0'))
                : character;
    }
    const QString bytes = QStringLiteral("%1%2")
                                  .arg(GlyphLayout::gb2312Area(index), 2, 16, QLatin1Char('0'))
                                  .arg(GlyphLayout::gb2312Position(index), 2, 16, QLatin1Char('0'))
                                  .toUpper();
    const QString character = glyphCharacter(layout, index);
    return character.isEmpty() ? bytes : QStringLiteral("%1 (%2)").arg(character, bytes);
}

bool upperCodeCharacters(const QString &codecName, QVector<char32_t> *characters, QString *problem)
{
    QTextCodec *codec = QTextCodec::codecForName(codecName.toLatin1());
    if (!codec) {
        *problem = QStringLiteral("Qt knows no codec named %1").arg(codecName);
        return false;
    }
    // Each byte decoded on its own, with a state that is not flushed: in a
    // single-byte codec every byte gives one character, where a multi-byte
    // codec holds a lead byte back (or gives nothing for it) and a stateful
    // one a shift.
    QVector<char32_t> decoded(256, 0);
    // The codes below 0x80 are tested too, though only the upper half is handed back: a codec that
    // fails on any byte is refused. A fresh state for each byte keeps one from affecting the next.
    for (int code = 0; code <= 0xFF; ++code) {
        const char byte = char(code);
        QTextCodec::ConverterState state;
        const QVector<uint> given = codec->toUnicode(&byte, 1, &state).toUcs4();
        if (given.size() != 1 || state.remainingChars != 0) {
            *problem = QStringLiteral("%1 is not a single-byte codec (byte 0x%2 alone is no character); use one "
                                      "such as latin1 or windows-1252")
                               .arg(codecName, QString::number(code, 16).rightJustified(2, QLatin1Char('0')).toUpper());
            return false;
        }
        decoded[code] = given.first();
    }
    // The output is first touched here, so an earlier refusal leaves it as it was. Entry 0 is code
    // 0x80, which in windows-1252 is the euro sign.
    characters->fill(0, 0x80);
    bool any = false;
    for (int code = 0x80; code <= 0xFF; ++code) {
        const char32_t character = decoded.at(code);
        const QChar::Category category = QChar::category(character);
        // Control codes (C1), unassigned bytes and private use have nothing to draw.
        if (character == QChar::ReplacementCharacter || category == QChar::Other_Control
            || category == QChar::Other_NotAssigned || category == QChar::Other_PrivateUse)
            continue;
        (*characters)[code - 0x80] = character;
        any = true;
    }
    if (!any) {
        *problem = QStringLiteral("%1 has no character for any of the codes 0x80-0xFF").arg(codecName);
        return false;
    }
    return true;
}

bool upperCodesOption(const QString &codecName, QVector<char32_t> *characters, QString *error)
{
    QString problem;
    if (upperCodeCharacters(codecName, characters, &problem))
        return true;
    // A codec without printable upper codes leaves 128 zeros behind; clearing them gives the empty
    // list that SlotCharacters takes as none.
    characters->clear();
    *error = QStringLiteral("--upper-codes: ") + problem;
    return false;
}

SlotCharacters::SlotCharacters(const GlyphLayout &layout, const QVector<char32_t> &upperCodes)
    : m_layout(layout),
      m_upper(upperCodes)
{
}

char32_t SlotCharacters::at(int index) const
{
    const int code = 0x20 + index;
    // The list must be empty or hold all 128 entries, as the index is not checked against its size
    // here. Glyph 96 is code 0x80 and reads entry 0.
    if (m_layout.charset == GlyphLayout::Codes && code >= 0x80)
        return m_upper.isEmpty() ? 0 : m_upper.at(code - 0x80);
    return glyphCodePoint(m_layout, index);
}

char32_t otherSpelling(char32_t character)
{
    // Each pair is listed in both directions, and 0 doubles as "no other spelling", which
    // glyphIndex() tests.
    switch (character) {
    case 0x30FB:
        return 0x00B7;
    case 0x00B7:
        return 0x30FB;
    case 0x2015:
        return 0x2014;
    case 0x2014:
        return 0x2015;
    default:
        return 0;
    }
}
