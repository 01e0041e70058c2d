/*
 * Turns a slot's glyphs into the text of a BDF font. writeBdf() first makes sure that no two
 * glyphs share a character, then collects the glyphs to write in a map ordered by code point,
 * counting what is left out. Only then does it write the header, which needs the number of glyphs
 * and the ascent, and after it one record per map entry. All text passes through a BlockWriter,
 * whose last flush() tells whether every write succeeded.
 */
#include "actions/export/bdfwriter.h"

#include "actions/glyphs/charactermap.h"

#include <QCoreApplication>
#include <QIODevice>

#include <algorithm>
#include <map>

namespace {

constexpr int maxNamed = 8;
constexpr int flushAt = 64 * 1024;

// Collects the text and hands it to the device in blocks; the first failed
// write stops it.
class BlockWriter
{
public:
    explicit BlockWriter(QIODevice *device)
        : m_device(device)
    {
    }
    void add(const QByteArray &text)
    {
        m_block += text;
        if (m_block.size() >= flushAt)
            flush();
    }
    // After a failed write, m_ok stays false: later text is still collected but dropped here, so
    // callers may go on adding and ask once at the end. That last call is required, as add()
    // leaves anything below flushAt in the block.
    bool flush()
    {
        if (m_ok && !m_block.isEmpty())
            m_ok = m_device->write(m_block) == m_block.size();
        m_block.clear();
        return m_ok;
    }

private:
    QIODevice *m_device;
    QByteArray m_block;
    bool m_ok = true;
};

QByteArray number(int value)
{
    return QByteArray::number(value);
}

// Four hex digits at least after "uni", and "u" for characters beyond them: U+0041 gives uni0041,
// U+1F600 gives u1F600.
QByteArray glyphName(char32_t character)
{
    const QByteArray hex = QByteArray::number(uint(character), 16).toUpper();
    return character > 0xFFFF ? "u" + hex : "uni" + hex.rightJustified(4, '0');
}

} // namespace

bool bdfCharactersOwn(const SlotCharacters &characters, QString *problem)
{
    const GlyphLayout &layout = characters.layout();
    const auto code = [&](int index) {
        // A code slot starts at code 0x20, so index 0x61 is code 0x81.
        return layout.charset == GlyphLayout::Codes
                ? QStringLiteral("code 0x%1").arg(0x20 + index, 2, 16, QLatin1Char('0'))
                : glyphLabel(layout, index);
    };
    std::map<char32_t, int> first; // character: the first glyph that stands for it
    int repeated = 0;
    for (int index = 0; index < layout.glyphs(); ++index) {
        const char32_t character = characters.at(index);
        if (!character)
            continue;
        // emplace() keeps the entry already there, so each repeat is reported against the lowest
        // index with that character.
        const auto found = first.emplace(character, index);
        if (found.second)
            continue;
        // Only the first repeat is spelled out; later ones just raise the count, which is added to
        // the message when there is more than one.
        if (repeated++ == 0) {
            // Spaces, format characters and combining marks would be invisible or attach to the
            // text around them, so they are given by number: a soft hyphen appears as U+00AD.
            const QChar::Category category = QChar::category(uint(character));
            const bool shown = category != QChar::Separator_Space && category != QChar::Other_Format
                    && category != QChar::Mark_NonSpacing;
            *problem = QCoreApplication::translate("BdfExport", "%1 stands for %2, as %3 does")
                               .arg(code(index),
                                    shown ? QString::fromUcs4(&character, 1)
                                          : QStringLiteral("U+%1")
                                                    .arg(uint(character), 4, 16, QLatin1Char('0'))
                                                    .toUpper(),
                                    code(found.first->second));
        }
    }
    if (repeated > 1)
        *problem += QCoreApplication::translate("BdfExport", " (%1 codes repeat another's character)").arg(repeated);
    if (repeated > 0)
        *problem += QCoreApplication::translate("BdfExport", "; a BDF font holds one glyph per character");
    return repeated == 0;
}

int bdfAscent(const SlotGlyphs &glyphs)
{
    const GlyphLayout &layout = glyphs.layout();
    // Capitals without a descender, and digits.
    QVector<char32_t> letters;
    for (char32_t c = 'A'; c <= 'Z'; ++c) {
        if (c != 'J' && c != 'Q')
            letters << c;
    }
    for (char32_t c = '0'; c <= '9'; ++c)
        letters << c;
    // Each letter and digit votes for the row its ink ends on, so a few glyphs that dip lower or
    // stop higher do not move the baseline.
    std::map<int, int> ends; // bottom row: how many end there
    for (const char32_t letter : qAsConst(letters)) {
        GlyphKey key;
        // The full-width forms lie at a fixed distance from ASCII: 'A' is 0x41, and 0x41 + 0xFEE0
        // is 0xFF21, the full-width A.
        key.character = layout.charset == GlyphLayout::Codes ? letter : letter + 0xFEE0; // full width in GB2312
        const int index = glyphIndex(layout, key);
        // The layout may have no place for the letter, or the file may end before it; neither gets
        // a vote.
        if (index < 0 || index >= glyphs.present())
            continue;
        const GlyphInkBox box = glyphs.inkBox(index);
        if (!box.isEmpty())
            ++ends[box.bottom];
    }
    // No letter with ink was found: a cell 16 high gets 16 - 2 = 14, one 24 high gets 21.
    if (ends.empty())
        return layout.height - layout.height / 8;
    // On equal counts the lower row wins: if rows 12 and 13 have 17 votes each, row 13 is taken
    // and the ascent is 14. Rows count from 0 at the top, hence the added one.
    const auto most = std::max_element(ends.begin(), ends.end(), [](const auto &a, const auto &b) {
        return a.second < b.second || (a.second == b.second && a.first < b.first);
    });
    return most->first + 1;
}

bool writeBdf(const SlotGlyphs &glyphs, const ExportOptions &options, QIODevice *device, ExportSummary *summary,
              QString *error)
{
    const SlotSource &source = glyphs.source();
    const GlyphLayout &layout = glyphs.layout();
    *summary = ExportSummary();
    const SlotCharacters slotCharacters(layout, options.upperCodes);
    if (!bdfCharactersOwn(slotCharacters, error))
        return false;

    // Every glyph under its character, in the order of the code points;
    // A1A4 and A1AA also under their other spelling.
    std::map<char32_t, int> characters;
    for (int index = 0; index < glyphs.present(); ++index) {
        const bool empty = glyphs.inkBox(index).isEmpty();
        const char32_t character = slotCharacters.at(index);
        if (!character) {
            // The increment happens for every glyph with ink, while the comparison uses the value
            // before it, so labels stop after maxNamed but the count goes on.
            if (!empty && summary->withoutCharacter++ < maxNamed)
                summary->firstWithoutCharacter << glyphLabel(layout, index);
            continue;
        }
        if (empty && !options.keepEmpty) {
            ++summary->emptyLeftOut;
            continue;
        }
        // Each character once (bdfCharactersOwn()): what is counted is
        // what is written.
        if (characters.emplace(character, index).second)
            ++summary->written;
        // The second spelling points to the same glyph and is not added to `written`, so the
        // font's CHARS can be higher than the summary's count. A character that already has a
        // glyph keeps it.
        if (layout.charset == GlyphLayout::Gb2312 && otherSpelling(character))
            characters.emplace(otherSpelling(character), index);
    }

    const int width = layout.width, height = layout.height;
    const int ascent = bdfAscent(glyphs);
    const QByteArray family = source.fontName().section(QLatin1Char('.'), 0, 0).toLatin1();
    BlockWriter out(device);
    // The vertical numbers must agree: the bounding box starts at ascent - height, which is minus
    // FONT_DESCENT. A cell 16 high with ascent 14 gives offset -2 and descent 2. STARTPROPERTIES
    // states how many property lines follow, so adding or removing one means changing the 16.
    // POINT_SIZE and AVERAGE_WIDTH are in tenths, hence the factor 10. CHARS is the size of the
    // map, other spellings included.
    out.add("STARTFONT 2.1\n"
            "COMMENT "
            + source.fontName().toLatin1() + ", " + number(width) + "x" + number(height)
            + " cell, written by Typeloom\n"
              "FONT -Typeloom-"
            + family + "-Medium-R-Normal--" + number(height) + "-" + number(height * 10) + "-72-72-C-"
            + number(width * 10) + "-ISO10646-1\n" + "SIZE " + number(height) + " 72 72\n" + "FONTBOUNDINGBOX "
            + number(width) + " " + number(height) + " 0 " + number(ascent - height) + "\n"
            + "STARTPROPERTIES 16\n"
              "FOUNDRY \"Typeloom\"\n"
              "FAMILY_NAME \""
            + family
            + "\"\n"
              "WEIGHT_NAME \"Medium\"\n"
              "SLANT \"R\"\n"
              "SETWIDTH_NAME \"Normal\"\n"
              "ADD_STYLE_NAME \"\"\n"
              "PIXEL_SIZE "
            + number(height) + "\nPOINT_SIZE " + number(height * 10)
            + "\n"
              "RESOLUTION_X 72\n"
              "RESOLUTION_Y 72\n"
              "SPACING \"C\"\n"
              "AVERAGE_WIDTH "
            + number(width * 10)
            + "\n"
              "CHARSET_REGISTRY \"ISO10646\"\n"
              "CHARSET_ENCODING \"1\"\n"
              "FONT_ASCENT "
            + number(ascent) + "\nFONT_DESCENT " + number(height - ascent) + "\n" + "ENDPROPERTIES\n" + "CHARS "
            + number(int(characters.size())) + "\n");

    // At 72 dpi and a point size of the cell's height, a pixel is 1000 / height
    // thousandths of the size.
    const QByteArray widths = "SWIDTH " + number((width * 1000 + height / 2) / height) + " 0\nDWIDTH " + number(width)
            + " 0\n";
    for (const auto &entry : characters) {
        const char *bits = glyphs.glyph(entry.second);
        const GlyphInkBox box = layout.inkBox(bits);
        const int boxWidth = box.right - box.left + 1, boxHeight = box.bottom - box.top + 1;
        // BDF measures the box upwards from the baseline, while rows here count downwards. With
        // ascent 14, ink ending on row 13 gets offset 0, and ink ending on row 15 gets -2. A glyph
        // without ink gets offsets of 0.
        QByteArray glyph = "STARTCHAR " + glyphName(entry.first) + "\nENCODING " + number(int(entry.first)) + "\n"
                + widths + "BBX " + number(boxWidth) + " " + number(boxHeight) + " "
                + number(box.isEmpty() ? 0 : box.left) + " " + number(box.isEmpty() ? 0 : ascent - 1 - box.bottom)
                + "\nBITMAP\n";
        for (int y = box.top; y <= box.bottom; ++y) {
            // Rows are padded to whole bytes, the leftmost pixel in the highest bit. A box 10 wide
            // takes two bytes, and ink at its first and last pixels gives 0x80 and 0x40, written
            // as 8040.
            QByteArray row((boxWidth + 7) / 8, '\0');
            for (int x = 0; x < boxWidth; ++x) {
                if (layout.ink(bits, box.left + x, y))
                    row[x / 8] = char(uchar(row.at(x / 8)) | (0x80 >> (x % 8)));
            }
            glyph += row.toHex().toUpper() + '\n';
        }
        out.add(glyph + "ENDCHAR\n");
    }
    out.add("ENDFONT\n");
    // Sends what is left in the block, and also reports a write that failed earlier during add().
    if (!out.flush()) {
        *error = device->errorString();
        return false;
    }
    return true;
}
