#include "actions/glyphs/glyphfinder.h"

#include "actions/glyphs/charactermap.h"

#include <QRegularExpression>

namespace {

bool findOffset(const QVector<SlotSource> &sources, int current, qint64 offset, GlyphPlace *place, QString *error)
{
    const SlotSource &here = sources.at(current);
    for (int s = 0; s < sources.size(); ++s) {
        const SlotSource &source = sources.at(s);
        if (source.path != here.path)
            continue;
        const GlyphLayout &layout = source.layout();
        const qint64 end = source.offset + qint64(layout.glyphs()) * layout.bytesPerGlyph();
        if (offset >= source.offset && offset < end) {
            *place = { s, int((offset - source.offset) / layout.bytesPerGlyph()) };
            return true;
        }
    }
    *error = QStringLiteral("no glyph of %1 is at offset 0x%2").arg(here.path).arg(offset, 0, 16);
    return false;
}

} // namespace

bool findGlyph(const QVector<SlotSource> &sources, int current, const QString &query, GlyphPlace *place, QString *error)
{
    if (current < 0 || current >= sources.size()) {
        *error = QStringLiteral("nothing is open");
        return false;
    }
    const SlotSource &source = sources.at(current);
    const GlyphLayout &layout = source.layout();
    const QString text = query.trimmed();
    static const QRegularExpression code(QStringLiteral("^(?:0x|\\\\x)([0-9a-f]{1,2})$"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression offset(QStringLiteral("^0x([0-9a-f]{3,8})$"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression gb2312(QStringLiteral("^([a-f][0-9a-f])([a-f][0-9a-f])$"),
                                           QRegularExpression::CaseInsensitiveOption);

    QRegularExpressionMatch match = offset.match(text);
    if (match.hasMatch())
        return findOffset(sources, current, match.captured(1).toLongLong(nullptr, 16), place, error);

    match = code.match(text);
    if (match.hasMatch()) {
        GlyphKey key;
        key.code = match.captured(1).toInt(nullptr, 16);
        const int index = glyphIndex(layout, key);
        if (index < 0) {
            *error = layout.charset == GlyphLayout::Gb2312
                    ? QStringLiteral("%1 holds GB2312 characters, not codes: type B0A1 or 啊").arg(source.fontName())
                    : QStringLiteral("%1 has no glyph for code 0x%2")
                              .arg(source.fontName())
                              .arg(key.code, 2, 16, QLatin1Char('0'));
            return false;
        }
        *place = { current, index };
        return true;
    }

    match = gb2312.match(text);
    if (match.hasMatch() && layout.charset == GlyphLayout::Gb2312) {
        const int area = match.captured(1).toInt(nullptr, 16), position = match.captured(2).toInt(nullptr, 16);
        const int index = layout.gb2312Glyph(area, position);
        if (index < 0) {
            *error = QStringLiteral("%1 has no GB2312 position %2").arg(source.fontName(), text.toUpper());
            return false;
        }
        *place = { current, index };
        return true;
    }

    const QVector<GlyphKey> keys = glyphKeys(text);
    if (keys.size() != 1) {
        *error = QStringLiteral("find one character (啊), a GB2312 code (B0A1), a code (0x41) or an offset (0xb040)");
        return false;
    }
    const int index = glyphIndex(layout, keys.first());
    if (index < 0) {
        *error = QStringLiteral("%1 has no glyph for %2").arg(source.fontName(), keys.first().name());
        return false;
    }
    *place = { current, index };
    return true;
}
