#ifndef GLYPHCOMPARISON_H
#define GLYPHCOMPARISON_H

#include "actions/glyphs/fontdocument.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QSet>
#include <QString>
#include <QVector>

struct GlyphPlace;

// The document open compared with a second image, folder or font file: the
// compared document, each slot's counterpart in it, and the glyphs of each
// slot that differ, kept up to date as the document open changes. Only
// slots of the same font file are compared. It holds no widget and says
// nothing by itself: the session tells it of each change and passes on what
// changed.
class GlyphComparison
{
    Q_DECLARE_TR_FUNCTIONS(GlyphComparison)

public:
    // Compares `document` with `path`: a file whose name does not say what
    // it is is taken as the same group or slot as the document; an image is
    // compared with the image of its group in a folder that holds one. False,
    // with the reason, when it cannot be read or they have no font file in
    // common: the comparison before stays, whole. Reads the document's
    // slots not read yet.
    bool compare(FontDocument &document, const QString &path, QString *error);
    void clear();

    bool isComparing() const { return m_comparing; }
    QString comparedPath() const { return m_compared.path(); }
    // The compared document's slot for slot `source`, or -1 for none.
    int counterpart(int source) const;
    // The glyphs of slot `source` that differ now; none when not comparing.
    QSet<int> differing(int source) const;
    // The glyphs of slot `source` that differ now; -1 when not comparing or
    // the slot has nothing to compare with.
    int differingIn(int source) const;
    // The glyphs that differ in every slot.
    int count() const;
    // "3 glyphs differ from PATH"; empty when not comparing.
    QString text() const;
    // The compared document's glyph for glyph `index` of slot `source`;
    // false when there is none to compare with.
    bool comparedGlyph(int source, int index, QByteArray *bits) const;
    // The glyph that differs after `from` (or before it), in any slot,
    // round at either end; `number` and `count` say which of how many that
    // differ it is. False when none differs.
    bool next(const GlyphPlace &from, bool forward, GlyphPlace *place, int *number = nullptr,
              int *count = nullptr) const;

    // Glyph `index` of slot `source` of `document` changed: only it can
    // have come to differ, or stopped differing. False when that slot is
    // not compared.
    bool glyphChanged(const FontDocument &document, int source, int index);
    // Many glyphs of slot `source` changed: its glyphs are compared again.
    // False when that slot is not compared.
    bool slotChanged(const FontDocument &document, int source);

private:
    FontDocument m_compared;
    bool m_comparing = false;
    QVector<int> m_counterparts;    // per slot: the compared document's slot, or -1
    QVector<QSet<int>> m_differing; // per slot: the glyphs that differ
};

#endif // GLYPHCOMPARISON_H
