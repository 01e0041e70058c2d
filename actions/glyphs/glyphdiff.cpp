#include "glyphdiff.h"

#include "glyphedit.h"

bool diffDocuments(FontDocument &a, FontDocument &b, DocumentDiff *diff, QString *error)
{
    *diff = DocumentDiff();
    QVector<bool> matched(b.sources().size(), false);
    for (int sa = 0; sa < a.sources().size(); ++sa) {
        const SlotSource &source = a.sources().at(sa);
        const int sb = b.sourceOf(source);
        if (sb < 0) {
            diff->onlyInA << source.fontName();
            continue;
        }
        matched[sb] = true;
        ++diff->common;
        if (!a.load(sa, error) || !b.load(sb, error))
            return false;
        const QVector<int> differing = differingGlyphs(source.layout(), a.bytes(sa), a.present(sa), b.bytes(sb),
                                                       b.present(sb));
        for (int index : differing)
            diff->glyphs << GlyphDifference { sa, sb, index };
    }
    for (int s = 0; s < b.sources().size(); ++s) {
        if (!matched.at(s))
            diff->onlyInB << b.sources().at(s).fontName();
    }
    return true;
}

QString diffSummary(const DocumentDiff &diff, const QString &a, const QString &b)
{
    if (diff.equal())
        return QString();
    QStringList parts;
    if (!diff.glyphs.isEmpty())
        parts << (diff.glyphs.size() == 1 ? QStringLiteral("1 glyph")
                                          : QStringLiteral("%1 glyphs").arg(diff.glyphs.size()));
    if (!diff.onlyInA.isEmpty() || !diff.onlyInB.isEmpty())
        parts << QStringLiteral("the font files they hold");
    return QStringLiteral("%1 and %2 differ in %3").arg(a, b, parts.join(QStringLiteral(" and ")));
}

QStringList diffOnlyLines(const DocumentDiff &diff)
{
    QStringList lines;
    for (const QString &font : diff.onlyInA)
        lines << QStringLiteral("only in A: ") + font;
    for (const QString &font : diff.onlyInB)
        lines << QStringLiteral("only in B: ") + font;
    return lines;
}
