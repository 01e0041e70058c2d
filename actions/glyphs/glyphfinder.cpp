/*
 * Turns what the user typed into a list of glyph places. The trimmed text is tried as a file
 * offset, a code, a GB2312 code and at last a single character, and the first form that fits
 * decides both the search and the error message. Apart from an offset, which gives one place, each
 * search visits the slots in order and adds at most one place per slot, so the list comes out
 * sorted. Stepping through the results relies on that order for its binary searches.
 */
#include "actions/glyphs/glyphfinder.h"

#include "actions/glyphs/charactermap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

bool findOffset(const QVector<SlotSource> &sources, int current, qint64 offset, QVector<GlyphPlace> *places,
                QString *error)
{
    const SlotSource &here = sources.at(current);
    for (int s = 0; s < sources.size(); ++s) {
        const SlotSource &source = sources.at(s);
        // An offset means something only within one file. The slots of an image share its path, so
        // the search can end in another slot than the current one.
        if (source.path != here.path)
            continue;
        const GlyphLayout &layout = source.layout();
        const qint64 end = source.offset + qint64(layout.glyphs()) * layout.bytesPerGlyph();
        // The end is exclusive, and any byte of a glyph leads to it: in a slot at 0x100 with
        // 32-byte glyphs, offset 0x145 is 69 bytes in, and 69 / 32 gives index 2.
        if (offset >= source.offset && offset < end) {
            *places << GlyphPlace { s, int((offset - source.offset) / layout.bytesPerGlyph()) };
            return true;
        }
    }
    *error = QCoreApplication::translate("GlyphFinder", "no glyph of %1 is at offset 0x%2")
                     .arg(here.path)
                     .arg(offset, 0, 16);
    return false;
}

// What the messages call the slots looked through: the font file itself,
// else the image or the folder that holds them.
QString searchedName(const QVector<SlotSource> &sources)
{
    if (sources.size() == 1)
        return sources.first().fontName();
    // With several font files the first path is just one of them, so its folder is named; the
    // slots of an image share one path, and the image itself is named.
    const QFileInfo first(sources.first().path);
    return sources.first().fontFile ? first.dir().dirName() : first.fileName();
}

bool allOf(const QVector<SlotSource> &sources, GlyphLayout::Charset charset)
{
    return std::all_of(sources.begin(), sources.end(),
                       [charset](const SlotSource &source) { return source.layout().charset == charset; });
}

} // namespace

bool findGlyphs(const QVector<SlotSource> &sources, int current, const QString &query, QVector<GlyphPlace> *places,
                QString *error)
{
    places->clear();
    // This also turns away an empty list, which searchedName() and findOffset() could not take.
    if (current < 0 || current >= sources.size()) {
        *error = QCoreApplication::translate("GlyphFinder", "nothing is open");
        return false;
    }
    const QString text = query.trimmed();
    const QString searched = searchedName(sources);
    // The number of digits parts codes from offsets: 0x41 is a code, 0x041 is the offset 65.
    static const QRegularExpression code(QStringLiteral("^(?:0x|\\\\x)([0-9a-f]{1,2})$"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression offset(QStringLiteral("^0x([0-9a-f]{3,8})$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Both bytes must begin with a letter from a to f, so B0A1 fits while 1234 goes on to the
    // character search.
    static const QRegularExpression gb2312(QStringLiteral("^([a-f][0-9a-f])([a-f][0-9a-f])$"),
                                           QRegularExpression::CaseInsensitiveOption);

    QRegularExpressionMatch match = offset.match(text);
    if (match.hasMatch())
        return findOffset(sources, current, match.captured(1).toLongLong(nullptr, 16), places, error);

    match = code.match(text);
    if (match.hasMatch()) {
        GlyphKey key;
        key.code = match.captured(1).toInt(nullptr, 16);
        // A key with only its code set is looked up in each slot; glyphIndex() answers below 0
        // where the slot has no such glyph.
        for (int s = 0; s < sources.size(); ++s) {
            const int index = glyphIndex(sources.at(s).layout(), key);
            if (index >= 0)
                *places << GlyphPlace { s, index };
        }
        // When all slots are Chinese the query is of the wrong kind, so the message shows what to
        // type instead of naming the code as absent.
        if (places->isEmpty()) {
            *error = allOf(sources, GlyphLayout::Gb2312)
                    ? QCoreApplication::translate("GlyphFinder",
                                                  "%1 holds GB2312 characters, not codes: type B0A1 or 啊")
                              .arg(searched)
                    : QCoreApplication::translate("GlyphFinder", "%1 has no glyph for code 0x%2")
                              .arg(searched)
                              .arg(key.code, 2, 16, QLatin1Char('0'));
        }
        return !places->isEmpty();
    }

    match = gb2312.match(text);
    // With code slots alone a GB2312 code has no meaning, and the text is left to the character
    // search below.
    if (match.hasMatch() && !allOf(sources, GlyphLayout::Codes)) {
        const int area = match.captured(1).toInt(nullptr, 16), position = match.captured(2).toInt(nullptr, 16);
        for (int s = 0; s < sources.size(); ++s) {
            const GlyphLayout &layout = sources.at(s).layout();
            // B0A1 is passed on as area 0xB0 and position 0xA1, the bytes as typed with nothing
            // subtracted.
            const int index = layout.charset == GlyphLayout::Gb2312 ? layout.gb2312Glyph(area, position) : -1;
            if (index >= 0)
                *places << GlyphPlace { s, index };
        }
        if (places->isEmpty())
            *error = QCoreApplication::translate("GlyphFinder", "%1 has no GB2312 position %2")
                             .arg(searched, text.toUpper());
        return !places->isEmpty();
    }

    const QVector<GlyphKey> keys = glyphKeys(text);
    // An empty query ends here too, as it gives no single key.
    if (keys.size() != 1) {
        *error = QCoreApplication::translate(
                "GlyphFinder", "find one character (啊), a GB2312 code (B0A1), a code (0x41) or an offset (0xb040)");
        return false;
    }
    for (int s = 0; s < sources.size(); ++s) {
        const int index = glyphIndex(sources.at(s).layout(), keys.first());
        if (index >= 0)
            *places << GlyphPlace { s, index };
    }
    if (places->isEmpty())
        *error = QCoreApplication::translate("GlyphFinder", "%1 has no glyph for %2")
                         .arg(searched, keys.first().name());
    return !places->isEmpty();
}

bool findGlyph(const QVector<SlotSource> &sources, int current, const QString &query, GlyphPlace *place, QString *error)
{
    // Index -1 sorts before glyph 0, so stepping forward from there can land on the current slot's
    // first place. With places in slots 0 and 3, current 2 leads to slot 3, and current 4 wraps
    // round to slot 0.
    QVector<GlyphPlace> places;
    if (!findGlyphs(sources, current, query, &places, error))
        return false;
    *place = stepPlace(places, GlyphPlace { current, -1 }, true);
    return true;
}

GlyphPlace stepPlace(const QVector<GlyphPlace> &places, const GlyphPlace &from, bool forward)
{
    if (places.isEmpty())
        return {};
    if (forward) {
        // upper_bound passes over `from` itself, so repeated steps move on: from {0, 5} in {0, 5},
        // {2, 5} the next is {2, 5}, and after that {0, 5} again.
        const auto after = std::upper_bound(places.begin(), places.end(), from);
        return after == places.end() ? places.first() : *after;
    }
    // lower_bound stops at `from` or at the first place after it, so the one before is strictly
    // earlier in both cases.
    const auto at = std::lower_bound(places.begin(), places.end(), from);
    return at == places.begin() ? places.last() : *(at - 1);
}
