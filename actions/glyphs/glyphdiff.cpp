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
