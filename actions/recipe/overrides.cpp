/*
 * Reads override rules and hand-drawn BDF glyphs, finds the glyphs of a slot they concern and puts
 * them over the slot's drawn bytes. parseRuleCharacters and readPixelOverrides turn text into data
 * without knowing the slot; resolveOverrides maps characters and codes to glyph indexes and
 * gathers the problems; applyOverrides draws the rules and writes the results into the font's
 * bytes. SlotOverrides points back into slot.rules by position, so it must be used with the same,
 * unchanged SlotRecipe it was resolved from. Rules go in first and hand-drawn glyphs after them,
 * and appliedOverrides repeats that order to tell which one a glyph ended with.
 */
#include "actions/recipe/overrides.h"

#include "actions/glyphs/charactermap.h"
#include "actions/recipe/recipe.h"
#include "actions/render/fontchain.h"
#include "actions/render/glyphredraw.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>

namespace {

// A rule's character: itself, or U+XXXX.
bool ruleCharacter(const QString &text, char32_t *character)
{
    static const QRegularExpression code(QStringLiteral("^[Uu]\\+([0-9A-Fa-f]{1,6})$"));
    const QRegularExpressionMatch match = code.match(text);
    if (match.hasMatch()) {
        bool ok = false;
        const uint value = match.captured(1).toUInt(&ok, 16);
        // 0 is refused because a character of 0 means "none" in the glyph tables and in
        // PixelGlyph.
        if (!ok || value == 0 || value > 0x10FFFF)
            return false;
        *character = value;
        return true;
    }
    // Counted in code points, so that a character outside the basic plane, two UTF-16 units in a
    // QString, still counts as one.
    const QVector<uint> ucs4 = text.toUcs4();
    if (ucs4.size() != 1)
        return false;
    *character = ucs4.first();
    return true;
}

QString characterName(char32_t character)
{
    // At least four digits, more where needed: U+0041, U+1F600.
    return QStringLiteral("U+%1").arg(uint(character), 4, 16, QLatin1Char('0')).toUpper();
}

// The glyph a character stands for in a slot of these characters, -1 for none.
class CharacterIndex
{
public:
    // Builds the reverse of SlotCharacters::at() once, so that each lookup is a hash access
    // instead of a walk over the slot. Nothing of `characters` is kept, so a temporary will do.
    // Where two glyphs claim one character, the one inserted last is found.
    explicit CharacterIndex(const SlotCharacters &characters)
    {
        const GlyphLayout &layout = characters.layout();
        for (int index = 0; index < layout.glyphs(); ++index) {
            const char32_t c = characters.at(index);
            if (!c)
                continue;
            m_index.insert(c, index);
            // A GB2312 glyph also answers to the other code point its character may be written
            // with, so both spellings in a rule or a BDF file reach the same index.
            if (layout.charset == GlyphLayout::Gb2312 && otherSpelling(c))
                m_index.insert(otherSpelling(c), index);
        }
    }
    int operator()(char32_t c) const { return m_index.value(c, -1); }

private:
    QHash<char32_t, int> m_index;
};

// The glyph of a code: GB2312's two bytes, or a code slot's code.
int codeIndex(const GlyphLayout &layout, int code)
{
    // The high byte is the area and the low byte the position, so 45217 is looked up as B0 and A1.
    // A code above 0xFFFF has no such pair; shifting it would give an area beyond one byte.
    if (layout.charset == GlyphLayout::Gb2312)
        return code > 0xFFFF ? -1 : layout.gb2312Glyph(code >> 8, code & 0xFF);
    // With first() at 32, code 65 is glyph 33; a code below 32 turns negative and is refused.
    const int index = code - layout.first();
    return index >= 0 && index < layout.glyphs() ? index : -1;
}

} // namespace

QString pixelGlyphName(const PixelGlyph &glyph)
{
    // A character of 0 means that the glyph is known by its code. 45217 is shown as "code B0A1",
    // 128 as "code 0x80".
    if (glyph.character)
        return characterName(glyph.character);
    return glyph.code > 0xFF
            ? QStringLiteral("code %1").arg(QString::number(glyph.code, 16).toUpper(), 4, QLatin1Char('0'))
            : QStringLiteral("code 0x%1").arg(QString::number(glyph.code, 16).toUpper(), 2, QLatin1Char('0'));
}

QString overrideBaseName(const QString &fontName)
{
    // Everything from the first dot on is dropped, so "c16.DZK" gives "c16". Fonts that differ
    // only in what follows that dot, or in case, share their override files.
    return fontName.section(QLatin1Char('.'), 0, 0).toLower();
}

// Fills either `listed` or `ranges`, never both. `rule` keeps the key as written even on failure.
// Whether the slot has the characters is not asked here but in resolveOverrides.
bool parseRuleCharacters(const QString &key, OverrideRule *rule, QString *problem)
{
    rule->characters = key;
    rule->listed.clear();
    rule->ranges.clear();
    if (key.isEmpty()) {
        *problem = QStringLiteral("name at least one character");
        return false;
    }
    // "X-Y" where X and Y are characters or U+XXXX, else every character
    // for itself.
    static const QRegularExpression range(QStringLiteral("^([Uu]\\+[0-9A-Fa-f]{1,6}|.)-([Uu]\\+[0-9A-Fa-f]{1,6}|.)$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    const QVector<uint> ucs4 = key.toUcs4();
    // The whole key has to be one range: "A-Z" is a range, but "A-" lists two characters and
    // "A-Zx" lists A, the hyphen, Z and x.
    const QRegularExpressionMatch match = range.match(key);
    if (match.hasMatch() && ucs4.size() >= 3) {
        char32_t from = 0, to = 0;
        if (!ruleCharacter(match.captured(1), &from) || !ruleCharacter(match.captured(2), &to)) {
            *problem = QStringLiteral("no such character; write U+0041 to U+10FFFF");
            return false;
        }
        // Both ends belong to the range, so equal ends are allowed and mean one character.
        if (to < from) {
            *problem = QStringLiteral("the range ends before it starts; write the lower character first");
            return false;
        }
        rule->ranges << qMakePair(from, to);
        return true;
    }
    static const QRegularExpression oneCode(QStringLiteral("^[Uu]\\+[0-9A-Fa-f]{1,6}$"));
    if (oneCode.match(key).hasMatch()) {
        char32_t c = 0;
        if (!ruleCharacter(key, &c)) {
            *problem = QStringLiteral("no such character; write U+0041 to U+10FFFF");
            return false;
        }
        rule->listed << c;
        return true;
    }
    // Repeated characters are kept here; resolveOverrides takes each glyph once.
    for (uint c : ucs4)
        rule->listed << c;
    return true;
}

// Goes through the lines once, with `inGlyph` and `inBitmap` telling which keywords count. A
// faulty glyph is reported and dropped, and reading goes on at the next STARTCHAR, so one run can
// report several faults. Keywords not handled here are passed over. `overrides` may be partly
// filled when the result is false.
bool readPixelOverrides(const QByteArray &bytes, const QString &file, PixelOverrides *overrides, QStringList *problems)
{
    overrides->glyphs.clear();
    overrides->cellWidth = overrides->cellHeight = overrides->ascent = 0;
    // `problems` may already hold entries from other files, so success is judged by whether it
    // grew here.
    const int before = problems->size();
    const QList<QByteArray> lines = bytes.split('\n');
    const auto problem = [&](int line, const QString &what) {
        *problems << QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(what);
    };
    // The keyword is word 0, so `count` numbers need count + 1 words; further words are ignored.
    const auto numbers = [](const QList<QByteArray> &words, int count, QVector<int> *values) {
        if (words.size() < count + 1)
            return false;
        values->clear();
        for (int i = 1; i <= count; ++i) {
            bool ok = false;
            *values << words.at(i).toInt(&ok);
            if (!ok)
                return false;
        }
        return true;
    };
    bool started = false, ended = false;
    int boxAscent = 0;
    bool haveAscent = false;
    PixelGlyph glyph;
    bool inGlyph = false, inBitmap = false, haveEncoding = false, haveBox = false;
    int lineNumber = 0, lastLine = 1;
    for (QByteArray text : lines) {
        ++lineNumber;
        // Also takes off the carriage return of a file with Windows line ends.
        text = text.trimmed();
        if (text.isEmpty())
            continue;
        // Problems found at the end of the file are reported at its last line with text, not at a
        // blank one after it.
        lastLine = lineNumber;
        const QList<QByteArray> words = text.simplified().split(' ');
        const QByteArray &word = words.first();
        if (!started) {
            if (word != "STARTFONT") {
                problem(lineNumber, QStringLiteral("not a BDF font: it does not start with STARTFONT"));
                return false;
            }
            started = true;
            continue;
        }
        if (ended)
            break;
        // Until ENCODING is read a glyph can only be named by its STARTCHAR text.
        const QString where = inGlyph
                ? QStringLiteral("glyph %1: ").arg(haveEncoding ? pixelGlyphName(glyph) : glyph.name)
                : QString();
        if (inBitmap) {
            if (word == "ENDCHAR") {
                // Only a glyph with exactly as many rows as its BBX says is kept. resolveOverrides
                // relies on this when it goes through the rows by the glyph's height.
                if (glyph.rows.size() != glyph.height)
                    problem(lineNumber,
                            where
                                    + QStringLiteral("its BITMAP has %1 of the %2 rows its BBX gives")
                                              .arg(glyph.rows.size())
                                              .arg(glyph.height));
                else
                    overrides->glyphs << glyph;
                inGlyph = inBitmap = false;
                continue;
            }
            const QByteArray row = QByteArray::fromHex(text);
            static const QRegularExpression hex(QStringLiteral("^([0-9A-Fa-f]{2})+$"));
            // fromHex() skips what is no hexadecimal digit, so the text itself has to be checked.
            // A row of 10 pixels needs (10 + 7) / 8 = 2 bytes, four digits; a longer one is
            // accepted. Shorter ones must not pass, since resolveOverrides reads the bytes by
            // column without a test of its own.
            if (!hex.match(QString::fromLatin1(text)).hasMatch() || row.size() < (glyph.width + 7) / 8) {
                problem(lineNumber,
                        where
                                + QStringLiteral("a BITMAP row of %1 pixels is %2 hexadecimal digits, not \"%3\"")
                                          .arg(glyph.width)
                                          .arg((glyph.width + 7) / 8 * 2)
                                          .arg(QString::fromLatin1(text)));
                // The rows still to come are then taken for unknown keywords and passed over until
                // the next STARTCHAR.
                inGlyph = inBitmap = false;
                continue;
            }
            glyph.rows << row;
            continue;
        }
        QVector<int> values;
        if (word == "FONTBOUNDINGBOX") {
            if (!numbers(words, 4, &values) || values.at(0) <= 0 || values.at(1) <= 0) {
                problem(lineNumber, QStringLiteral("FONTBOUNDINGBOX takes width, height, x and y"));
                continue;
            }
            overrides->cellLine = lineNumber;
            overrides->cellWidth = values.at(0);
            overrides->cellHeight = values.at(1);
            // The top of the box over the baseline, used when there is no FONT_ASCENT: height 16
            // and y = -2 give 14.
            boxAscent = values.at(1) + values.at(3);
        } else if (word == "FONT_ASCENT") {
            if (!numbers(words, 1, &values)) {
                problem(lineNumber, QStringLiteral("FONT_ASCENT takes a whole number"));
                continue;
            }
            overrides->ascent = values.at(0);
            haveAscent = true;
        } else if (word == "STARTCHAR") {
            // The unfinished glyph is reported and dropped, and the new one is read as usual.
            if (inGlyph)
                problem(lineNumber, where + QStringLiteral("ENDCHAR is missing before this STARTCHAR"));
            glyph = PixelGlyph();
            glyph.line = lineNumber;
            // 9 is the length of "STARTCHAR". The rest of the line is taken whole, so names with
            // spaces such as "code B0A1" survive.
            glyph.name = QString::fromUtf8(text.mid(9).trimmed());
            inGlyph = true;
            haveEncoding = haveBox = false;
        } else if (word == "ENCODING" && inGlyph) {
            bool ok = false;
            const int encoding = words.size() > 1 ? words.at(1).toInt(&ok) : 0;
            // 0 is refused since a character of 0 marks a glyph given by its code.
            if (!ok || encoding < -1 || encoding == 0 || encoding > 0x10FFFF) {
                problem(lineNumber,
                        where
                                + QStringLiteral("ENCODING takes a Unicode code point, or -1 and the slot's "
                                                 "code"));
                inGlyph = false;
                continue;
            }
            if (encoding == -1) {
                // Without a third word `ok` is still true from the number before, so it is the -1
                // that makes the test below fail.
                const int code = words.size() > 2 ? words.at(2).toInt(&ok) : -1;
                if (!ok || code < 0) {
                    problem(lineNumber,
                            where
                                    + QStringLiteral("ENCODING -1 needs the slot's code after it, such as "
                                                     "ENCODING -1 45217 for B0A1"));
                    inGlyph = false;
                    continue;
                }
                glyph.code = code;
            } else {
                glyph.character = char32_t(encoding);
            }
            haveEncoding = true;
        } else if (word == "BBX" && inGlyph) {
            if (!numbers(words, 4, &values) || values.at(0) < 0 || values.at(1) < 0) {
                problem(lineNumber, where + QStringLiteral("BBX takes width, height, x and y"));
                inGlyph = false;
                continue;
            }
            glyph.width = values.at(0);
            glyph.height = values.at(1);
            glyph.x = values.at(2);
            glyph.y = values.at(3);
            haveBox = true;
        } else if (word == "BITMAP" && inGlyph) {
            // Both must come first: the rows are checked against the width and counted against the
            // height as they are read.
            if (!haveEncoding || !haveBox) {
                problem(lineNumber,
                        where
                                + (haveEncoding ? QStringLiteral("BBX is missing before BITMAP")
                                                : QStringLiteral("ENCODING is missing before BITMAP")));
                inGlyph = false;
                continue;
            }
            inBitmap = true;
        } else if (word == "ENDCHAR" && inGlyph) {
            problem(lineNumber, where + QStringLiteral("BITMAP is missing"));
            inGlyph = false;
        } else if (word == "ENDFONT") {
            ended = true;
        }
    }
    if (!started)
        problem(1, QStringLiteral("not a BDF font: it is empty"));
    else if (inGlyph)
        problem(lastLine, QStringLiteral("glyph %1: ENDCHAR is missing").arg(pixelGlyphName(glyph)));
    else if (!ended)
        problem(lastLine, QStringLiteral("ENDFONT is missing: is the file whole?"));
    // Only said when nothing else went wrong, for a faulty FONTBOUNDINGBOX also leaves the width
    // at 0 and has been reported already.
    if (started && overrides->cellWidth == 0 && problems->size() == before)
        problem(1, QStringLiteral("FONTBOUNDINGBOX is missing"));
    if (!haveAscent)
        overrides->ascent = boxAscent;
    return problems->size() == before;
}

// Problems are gathered, not thrown at the first one, and what has a problem is left out of the
// result. The caller has to look at `problems` before using the rest. Rules are matched first,
// then the hand-drawn glyphs are placed into cells of the slot's size.
SlotOverrides resolveOverrides(const SlotRecipe &slot)
{
    SlotOverrides resolved;
    if (slot.rules.isEmpty() && slot.pixels.path.isEmpty())
        return resolved;
    const GlyphLayout &layout = glyphLayout(*slot.choice.group, slot.choice.slot);
    const QString name = slot.fontName();
    const QString shortName = overrideBaseName(name);
    const CharacterIndex indexOf(SlotCharacters(layout, slot.settings.upperCodes));
    for (int r = 0; r < slot.rules.size(); ++r) {
        const OverrideRule &rule = slot.rules.at(r);
        SlotOverrides::Rule matched;
        matched.rule = r;
        // Each character listed by name has to be in the slot; one that is missing is a problem of
        // its own.
        for (char32_t c : rule.listed) {
            const int index = indexOf(c);
            if (index < 0)
                resolved.problems << QStringLiteral("%1: glyph %2: %3 is no character of %4")
                                             .arg(rule.source(), characterName(c), QString::fromUcs4(&c, 1), name);
            else if (!matched.indexes.contains(index))
                matched.indexes << index;
        }
        // A range takes the characters of it that the slot has.
        for (const auto &range : rule.ranges) {
            int found = 0;
            for (char32_t c = range.first; c <= range.second; ++c) {
                const int index = indexOf(c);
                // `found` goes up even when the glyph is already matched, as by its other
                // spelling, so a range is called empty only when the slot has none of it.
                if (index >= 0 && ++found && !matched.indexes.contains(index))
                    matched.indexes << index;
            }
            if (found == 0)
                resolved.problems << QStringLiteral("%1: \"%2\": none of these characters is in %3")
                                             .arg(rule.source(), rule.characters, name);
        }
        // A rule that matches nothing is left out, so applyOverrides does not open its fonts.
        if (!matched.indexes.isEmpty())
            resolved.rules << matched;
    }

    const PixelOverrides &pixels = slot.pixels;
    if (pixels.path.isEmpty())
        return resolved;
    // One problem for the whole file: with another cell size, a message for each glyph would only
    // repeat it.
    if (pixels.cellWidth != layout.width || pixels.cellHeight != layout.height) {
        resolved.problems << QStringLiteral("%1:%2: its cell is %3x%4; %5 glyphs are %6x%7")
                                     .arg(pixels.file)
                                     .arg(pixels.cellLine)
                                     .arg(pixels.cellWidth)
                                     .arg(pixels.cellHeight)
                                     .arg(shortName)
                                     .arg(layout.width)
                                     .arg(layout.height);
        return resolved;
    }
    for (const PixelGlyph &glyph : pixels.glyphs) {
        const QString at
                = QStringLiteral("%1:%2: glyph %3: ").arg(pixels.file).arg(glyph.line).arg(pixelGlyphName(glyph));
        const int index = glyph.character ? indexOf(glyph.character) : codeIndex(layout, glyph.code);
        if (index < 0) {
            resolved.problems << at
                            + (glyph.character ? QStringLiteral("it is no character of %1").arg(name)
                                               : QStringLiteral("no glyph of %1 has that code").arg(name));
            continue;
        }
        // The bitmap's size is held against the cell even where its outer rows or columns are
        // blank.
        if (glyph.height > layout.height) {
            resolved.problems << at
                            + QStringLiteral("its bitmap is %1 rows; %2 glyphs are %3")
                                      .arg(glyph.height)
                                      .arg(shortName)
                                      .arg(layout.height);
            continue;
        }
        if (glyph.width > layout.width) {
            resolved.problems << at
                            + QStringLiteral("its bitmap is %1 pixels wide; %2 glyphs are %3")
                                      .arg(glyph.width)
                                      .arg(shortName)
                                      .arg(layout.width);
            continue;
        }
        // As export places it: x from the cell's left, y up from the
        // baseline, the baseline FONT_ASCENT rows down.
        SlotOverrides::Pixels placed;
        placed.index = index;
        placed.line = glyph.line;
        placed.bits = QByteArray(layout.bytesPerGlyph(), '\0');
        // The first row of the bitmap within the cell. With an ascent of 14, a box 10 high at y =
        // -2 starts at 14 - (-2 + 10) = 6 and fills rows 6 to 15.
        const int top = pixels.ascent - (glyph.y + glyph.height);
        bool outside = false;
        for (int row = 0; row < glyph.height; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                // The leftmost pixel is the highest bit: column 9 is in byte 1, shifted down by 6.
                // Blank pixels are passed over before the test below, so a box may reach beyond
                // the cell as long as its ink does not.
                if (!((uchar(glyph.rows.at(row).at(column / 8)) >> (7 - column % 8)) & 1))
                    continue;
                const int x = glyph.x + column, y = top + row;
                // Also keeps setInk() from being called with a place outside the cell's bytes.
                if (x < 0 || y < 0 || x >= layout.width || y >= layout.height)
                    outside = true;
                else
                    layout.setInk(placed.bits.data(), x, y);
            }
        }
        if (outside) {
            resolved.problems << at
                            + QStringLiteral("its bitmap falls outside the %1x%2 cell (BBX %3 %4 %5 %6)")
                                      .arg(layout.width)
                                      .arg(layout.height)
                                      .arg(glyph.width)
                                      .arg(glyph.height)
                                      .arg(glyph.x)
                                      .arg(glyph.y);
            continue;
        }
        // Two entries for one glyph are both kept in file order; the later one wins when they are
        // applied.
        resolved.pixels << placed;
    }
    return resolved;
}

// `bytes` is changed in place, rule by rule. When a rule fails, the glyphs of earlier rules are
// already in it and `applied` is untouched, so the caller should not use `bytes` after false.
bool applyOverrides(const SlotRecipe &slot, const SlotOverrides &overrides,
                    const std::function<bool(const QStringList &fonts, FontChain *chain, QString *error)> &chainOf,
                    QByteArray *bytes, QVector<AppliedOverride> *applied, QString *error)
{
    const GlyphLayout &layout = glyphLayout(*slot.choice.group, slot.choice.slot);
    const int size = layout.bytesPerGlyph();
    // Code slots' files start at code 0, Chinese slots' at their first glyph.
    const qint64 before = layout.charset == GlyphLayout::Codes ? layout.first() : 0;
    // Overwrites one glyph in place, filling a file that is too short with zeros first. In a code
    // slot with first() at 32 and 16 bytes a glyph, index 33 lies at (32 + 33) * 16 = 1040. `bits`
    // must be exactly `size` long, or all glyphs after it would move.
    const auto put = [&](int index, const QByteArray &bits) {
        const qint64 at = (before + index) * size;
        if (at + size > bytes->size())
            bytes->append(QByteArray(int(at + size - bytes->size()), '\0'));
        bytes->replace(int(at), size, bits);
    };
    const QString name = slot.fontName();
    QHash<QString, QPair<RedrawnFrom, int>> drawnFrom; // by the rule's source: the font, and the bold
    for (const SlotOverrides::Rule &matched : overrides.rules) {
        const OverrideRule &rule = slot.rules.at(matched.rule);
        // A fresh copy for each rule, so that the size, shift or bold of one does not carry over
        // to the next. The settings are kept by font name, hence the inserts under `name`.
        RenderSettings settings = slot.settings;
        if (rule.size)
            settings.sizes.insert(name, *rule.size);
        if (rule.shift)
            settings.shifts.insert(name, *rule.shift);
        if (rule.bold)
            settings.bold.insert(name, *rule.bold);
        FontChain chain;
        QVector<RedrawnGlyph> glyphs;
        QString why;
        RedrawnFrom from;
        // A rule without fonts is drawn from the slot's own. Drawing is tried only once the chain
        // is open, so `why` holds the reason of whichever step failed.
        if (!chainOf(rule.fonts.isEmpty() ? slot.fonts : rule.fonts, &chain, &why)
            || !redrawGlyphs(chain, settings, *slot.choice.group, slot.choice.slot, matched.indexes, &glyphs, &why,
                             &from)) {
            *error = QStringLiteral("%1: \"%2\": %3").arg(rule.source(), rule.characters, why);
            return false;
        }
        for (const RedrawnGlyph &glyph : qAsConst(glyphs))
            put(glyph.index, glyph.bits);
        // Takes the bold from the settings, not the rule, so the slot's own value is recorded
        // where the rule gives none.
        drawnFrom.insert(rule.source(), { from, settings.bold.value(name) });
    }
    for (const SlotOverrides::Pixels &pixels : overrides.pixels)
        put(pixels.index, pixels.bits);
    *applied = appliedOverrides(slot, overrides);
    // appliedOverrides only knows which override won; the font and sizes are filled in here by the
    // rule's source. Hand-drawn glyphs came from no font and keep their blanks.
    for (AppliedOverride &each : *applied) {
        if (each.pixels)
            continue;
        const QPair<RedrawnFrom, int> drawn = drawnFrom.value(each.source);
        each.font = drawn.first.file;
        each.fontPixels = drawn.first.pixels;
        each.strike = drawn.first.strike >= 0;
        each.bold = drawn.second;
    }
    return true;
}

QVector<AppliedOverride> appliedOverrides(const SlotRecipe &slot, const SlotOverrides &overrides)
{
    // Keyed by glyph, so a later insert replaces an earlier one and the result comes out in rising
    // order of index. The inserts must follow the order in which applyOverrides writes the bytes,
    // or a glyph would be credited to an override that was drawn over.
    QMap<int, AppliedOverride> last;
    for (const SlotOverrides::Rule &matched : overrides.rules) {
        for (int index : matched.indexes)
            last.insert(index,
                        AppliedOverride { index, slot.rules.at(matched.rule).source(), false, QString(), 0, false, 0 });
    }
    for (const SlotOverrides::Pixels &pixels : overrides.pixels)
        last.insert(pixels.index,
                    AppliedOverride { pixels.index, QStringLiteral("%1:%2").arg(slot.pixels.file).arg(pixels.line),
                                      true, QString(), 0, false, 0 });
    return QVector<AppliedOverride>(last.cbegin(), last.cend());
}
