/*
 * Turns glyph source records into English phrases. sourceText chooses the wording by the record's
 * kind and leaves drawn glyphs, and overrides that keep a font, to drawnText; passedText adds why
 * other fonts did not draw the glyph. sourceLine puts a label and the slot's short name before
 * that text, while flagText works apart from them and gives just the short reasons for a check by
 * eye. Nothing here changes a record.
 */
#include "actions/provenance/sourcetext.h"

#include <QStringList>

namespace {

// Falls back to a number counted from one when the index is outside the list, so index 2 with two
// fonts reads "font 3". A font without a family name goes by its file.
QString fontName(const GlyphSources &sources, int font)
{
    if (font < 0 || font >= sources.fonts.size())
        return QStringLiteral("font %1").arg(font + 1);
    const SourceFont &named = sources.fonts.at(font);
    return named.family.isEmpty() ? named.file : named.family;
}

// Why the fonts before the one that drew it (or all, when none did) did
// not: "WenQuanYi Micro Hei draws it blank; DejaVu Sans lacks it".
QString passedText(const GlyphSources &sources, const GlyphSource &source)
{
    QStringList clauses;
    // With `font` at 2, fonts 0 and 1 are asked about; with -1, the whole list is. The loop also
    // stops at mostFonts, since `passed` has 32 bits and each font takes two of them.
    const int end = source.font >= 0 ? source.font : int(sources.fonts.size());
    for (int font = 0; font < end && font < GlyphSource::mostFonts; ++font) {
        switch (source.passedBy(font)) {
        case GlyphSource::Lacks:
            clauses << QStringLiteral("%1 lacks it").arg(fontName(sources, font));
            break;
        case GlyphSource::DrawsBlank:
            clauses << QStringLiteral("%1 draws it blank").arg(fontName(sources, font));
            break;
        case GlyphSource::Fails:
            clauses << QStringLiteral("%1 fails to draw it").arg(fontName(sources, font));
            break;
        case GlyphSource::NotTried:
            break;
        }
    }
    return clauses.join(QStringLiteral("; "));
}

QString drawnText(const GlyphSources &sources, const GlyphSource &source)
{
    QString text = fontName(sources, source.font);
    // The file is added only beside a family name: without one, fontName has already given the
    // file, and it would stand there twice.
    if (source.font < sources.fonts.size() && !sources.fonts.at(source.font).family.isEmpty())
        text += QStringLiteral(" (%1)").arg(sources.fonts.at(source.font).file);
    text += QStringLiteral(" at %1 px").arg(source.pixels);
    QStringList how;
    // Hinting is told for outlines alone, and Reduced goes before it, so a reduced glyph never
    // shows the slot's hinting. A hinting word other than the three known ones leaves plain
    // "outline".
    if (source.has(GlyphSource::Strike)) {
        how << QStringLiteral("strike");
    } else {
        how << QStringLiteral("outline");
        if (source.has(GlyphSource::Reduced))
            how << QStringLiteral("drawn 4× larger and reduced");
        else if (sources.hinting == QLatin1String("native"))
            how << QStringLiteral("hinted");
        else if (sources.hinting == QLatin1String("auto"))
            how << QStringLiteral("auto-hinted");
        else if (sources.hinting == QLatin1String("none"))
            how << QStringLiteral("unhinted");
    }
    if (source.bold > 0)
        how << QStringLiteral("%1 px bolder").arg(source.bold);
    if (source.has(GlyphSource::Smaller))
        how << QStringLiteral("drawn smaller to fit");
    if (source.has(GlyphSource::Clipped))
        how << QStringLiteral("clipped");
    if (source.has(GlyphSource::Slid))
        how << QStringLiteral("slid inside the cell");
    if (source.has(GlyphSource::Matched))
        how << QStringLiteral("sized to the main font's ink");
    if (source.has(GlyphSource::Made))
        how << QStringLiteral("lines made to reach the cell's edges");
    // `how` holds at least "strike" or "outline" here, so the comma is always followed by
    // something.
    text += QStringLiteral(", ") + how.join(QStringLiteral(", "));
    const QString passed = passedText(sources, source);
    return passed.isEmpty() ? text : text + QStringLiteral(" (%1)").arg(passed);
}

} // namespace

QString sourceText(const GlyphSources &sources, const GlyphSource &source)
{
    switch (source.kind) {
    case GlyphSource::Drawn:
        return drawnText(sources, source);
    case GlyphSource::Lacking: {
        const QString passed = passedText(sources, source);
        // With no reasons recorded, a general phrase stands in for what would be empty brackets.
        return passed.isEmpty() ? QStringLiteral("lacking: no font has it")
                                : QStringLiteral("lacking (%1)").arg(passed);
    }
    case GlyphSource::Blank:
        return QStringLiteral("drawn blank (%1)").arg(passedText(sources, source));
    case GlyphSource::Override: {
        // value() gives an empty string for an index outside the list, such as the default -1,
        // where at() would need a valid one.
        const QString from = sources.overrides.value(source.override);
        // An override without a font is told as bare pixels; one that kept its font is described
        // like a drawn glyph, with the rule's place added.
        if (source.font < 0)
            return QStringLiteral("pixels from %1").arg(from);
        return drawnText(sources, source) + QStringLiteral(", by the rule at %1").arg(from);
    }
    case GlyphSource::Empty:
    // `kind` is a plain quint8, so a number outside the enum can occur; it reads as empty.
    default:
        return QStringLiteral("empty: no character stands here");
    }
}

QString sourceLine(const QString &glyphLabel, const GlyphSources &sources, int index)
{
    // The three texts go in with one arg() call, so a label holding "%" and a digit is not taken
    // for a placeholder. An index past the end gives the "empty" text.
    return QStringLiteral("%1 %2: %3")
            .arg(glyphLabel, slotShortName(sources.slot), sourceText(sources, sources.at(index)));
}

// The kind gives at most one word, and the flags add to it: an overridden glyph that was also
// clipped reads "overridden, clipped". A glyph with nothing to report gives an empty string.
QString flagText(const GlyphSource &source)
{
    QStringList words;
    if (source.kind == GlyphSource::Lacking)
        words << QStringLiteral("lacking");
    if (source.kind == GlyphSource::Blank)
        words << QStringLiteral("drawn blank");
    if (source.kind == GlyphSource::Override)
        words << QStringLiteral("overridden");
    if (source.has(GlyphSource::Smaller))
        words << QStringLiteral("drawn smaller");
    if (source.has(GlyphSource::Clipped))
        words << QStringLiteral("clipped");
    // Limited to drawn glyphs, as "fallback" means that a later font did supply the glyph.
    if (source.kind == GlyphSource::Drawn && source.fellBack())
        words << QStringLiteral("fallback");
    return words.join(QStringLiteral(", "));
}

QString slotShortName(const QString &fontName)
{
    // Cuts at the first dot; a name without one comes back whole.
    return fontName.section(QLatin1Char('.'), 0, 0);
}
