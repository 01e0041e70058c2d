/*
 * Reads glyph bitmaps from a slot's file and puts them together into lines of text. A line from
 * one slot holds one glyph per key, blank where the slot has none, so positions in the text and in
 * the line agree. For a pair of slots the keys are split by the font that draws them, each font is
 * read once, and the glyphs are merged back by position. The same reading of a line serves to
 * measure the baseline from the ink of sample characters.
 */
#include "actions/glyphs/glyphreader.h"

#include "actions/files/fileprobe.h"

#include <map>

GlyphReader::GlyphReader(const SlotSource &source)
    : m_source(source),
      m_file(source.path)
{
}

bool GlyphReader::open()
{
    // Only regular files: a pipe would block.
    return fileKind(m_source.path) == FileKind::Regular && m_file.open(QIODevice::ReadOnly);
}

bool GlyphReader::read(int index, Glyph *glyph)
{
    const GlyphLayout &layout = m_source.layout();
    glyph->layout = &layout;
    // The buffer starts as zeros because the read below may fill only part of it or nothing.
    glyph->bits = QByteArray(layout.bytesPerGlyph(), '\0');
    if (!m_file.seek(m_source.glyphOffset(index)))
        return false;
    // Only a negative count is a failure; a short read leaves the remaining bytes zero.
    return m_file.read(glyph->bits.data(), glyph->bits.size()) >= 0;
}

QString GlyphReader::errorString() const
{
    // open() refuses such a file before QFile has tried it, so m_file would have no reason to
    // give; the kind is probed again here.
    if (fileKind(m_source.path) == FileKind::Other)
        return QStringLiteral("%1 is not a regular file").arg(m_source.path);
    return fileError(m_source.path, m_file.errorString());
}

bool readGlyphLine(const SlotSource &source, const QVector<GlyphKey> &keys, GlyphLine *line, QString *error)
{
    *line = GlyphLine();
    line->source = source;
    GlyphReader reader(source);
    if (!reader.open()) {
        *error = reader.errorString();
        return false;
    }
    const GlyphLayout &layout = source.layout();
    for (const GlyphKey &key : keys) {
        const int index = glyphIndex(layout, key);
        Glyph glyph;
        if (index < 0) {
            if (!line->lacking.contains(key.name()))
                line->lacking << key.name();
            // A blank is added instead of skipping the key, or all later glyphs would move out of
            // step with the text.
            glyph = Glyph { &layout, QByteArray(layout.bytesPerGlyph(), '\0') };
        } else if (!reader.read(index, &glyph)) {
            *error = reader.errorString();
            return false;
        }
        line->glyphs << glyph;
    }
    return true;
}

QString GlyphLine::name() const
{
    return isPair() ? source.fontName() + QLatin1Char('+') + codes.fontName() : source.fontName();
}

bool drawnByCodeFont(const GlyphKey &key)
{
    // A key with a raw code goes to the code font whatever its character is.
    return key.code >= 0 || key.character < 0x80;
}

int pairedSlot(const FontGroup &group, int slot)
{
    const GlyphLayout &layout = glyphLayout(group, slot);
    for (int other = 0; other < group.slotCount; ++other) {
        const GlyphLayout &candidate = glyphLayout(group, other);
        // The charset must differ as well as the height match, otherwise a slot would pair with
        // itself. The first match in slot order is taken.
        if (candidate.charset != layout.charset && candidate.height == layout.height)
            return other;
    }
    return -1;
}

// The order of the arguments matters: with the code slot given first the answer is false.
bool isPair(const SlotSource &chinese, const SlotSource &codes)
{
    return chinese.group && codes.group && chinese.group == codes.group
            && chinese.layout().charset == GlyphLayout::Gb2312 && codes.layout().charset == GlyphLayout::Codes
            && pairedSlot(*chinese.group, chinese.slot) == codes.slot;
}

GlyphLine pairLine(const GlyphLine &chinese, const GlyphLine &codes, const QVector<GlyphKey> &keys)
{
    GlyphLine line;
    line.source = chinese.source;
    line.codes = codes.source;
    for (int k = 0; k < keys.size(); ++k) {
        const GlyphKey &key = keys.at(k);
        const bool code = drawnByCodeFont(key);
        // Both lines are indexed by the position in `keys`; value() gives an empty Glyph where a
        // line is too short.
        line.glyphs << (code ? codes : chinese).glyphs.value(k);
        QStringList &lacking = code ? line.codesLacking : line.lacking;
        // What is lacking is worked out anew from the layouts, because a line read with all the
        // keys also lists characters that the other font draws.
        if (glyphIndex((code ? codes : chinese).source.layout(), key) < 0 && !lacking.contains(key.name()))
            lacking << key.name();
    }
    return line;
}

bool readPairLine(const SlotSource &chinese, const SlotSource &codes, const QVector<GlyphKey> &keys, GlyphLine *line,
                  QString *error)
{
    // Each font reads only the characters it draws.
    QVector<GlyphKey> chineseKeys, codeKeys;
    for (const GlyphKey &key : keys)
        (drawnByCodeFont(key) ? codeKeys : chineseKeys) << key;
    GlyphLine fromChinese, fromCodes;
    if (!readGlyphLine(chinese, chineseKeys, &fromChinese, error) || !readGlyphLine(codes, codeKeys, &fromCodes, error))
        return false;
    // Back into the text's order.
    GlyphLine chineseLine, codeLine;
    chineseLine.source = chinese;
    codeLine.source = codes;
    // Each font's glyphs have their own cursor. For A啊B the code font read A and B, the Chinese
    // font 啊; the lines become A, empty, B and empty, 啊, empty, as pairLine() needs them.
    int c = 0, e = 0;
    for (const GlyphKey &key : keys) {
        if (drawnByCodeFont(key)) {
            codeLine.glyphs << fromCodes.glyphs.at(e++);
            chineseLine.glyphs << Glyph();
        } else {
            chineseLine.glyphs << fromChinese.glyphs.at(c++);
            codeLine.glyphs << Glyph();
        }
    }
    *line = pairLine(chineseLine, codeLine, keys);
    return true;
}

QVector<int> pairWidths(const SlotSource &chinese, const SlotSource &codes, const QVector<GlyphKey> &keys)
{
    QVector<int> widths;
    for (const GlyphKey &key : keys)
        widths << (drawnByCodeFont(key) ? codes : chinese).layout().width;
    return widths;
}

bool capitalsBaseline(const SlotSource &source, int *baseline, QString *error)
{
    const bool codes = source.layout().charset == GlyphLayout::Codes;
    QVector<GlyphKey> keys;
    for (char32_t c = 'A'; c <= 'Z'; ++c) {
        // Adding 0xFEE0 turns an ASCII character into its full-width form: A, 0x41, becomes
        // 0xFF21. J and Q are left out as they may reach below the baseline.
        if (c != 'J' && c != 'Q')
            keys << GlyphKey { codes ? c : c + 0xFEE0 };
    }
    for (char32_t c = '0'; c <= '9'; ++c)
        keys << GlyphKey { codes ? c : c + 0xFEE0 };
    GlyphLine line;
    if (!readGlyphLine(source, keys, &line, error))
        return false;
    // The row most of them end on; of two as common, the lower.
    std::map<int, int> ends;
    for (const Glyph &glyph : qAsConst(line.glyphs)) {
        const GlyphInkBox box = source.layout().inkBox(glyph.bits.constData());
        // Blank cells, which stand for characters the slot lacks as well, have no bottom row to
        // count.
        if (!box.isEmpty())
            ++ends[box.bottom];
    }
    *baseline = -1;
    int most = 0;
    for (const auto &end : ends) {
        // The map runs from the top row down, so >= lets a lower row win a tie. If 20 glyphs end
        // on row 12 and 14 on row 13, the baseline is 13; with 17 on each it is 14.
        if (end.second >= most) {
            most = end.second;
            *baseline = end.first + 1;
        }
    }
    return true;
}
