#ifndef GLYPHFINDER_H
#define GLYPHFINDER_H

#include "actions/glyphs/slotsource.h"

#include <QString>
#include <QVector>

// A glyph among the slots of an opened image, folder or font file.
struct GlyphPlace
{
    int source = -1; // index into the sources
    int index = -1;  // glyph index in that slot

    bool operator==(const GlyphPlace &other) const { return source == other.source && index == other.index; }
    bool operator!=(const GlyphPlace &other) const { return !(*this == other); }
    // Slot by slot, then glyph by glyph: the order of find next.
    bool operator<(const GlyphPlace &other) const
    {
        return source != other.source ? source < other.source : index < other.index;
    }
};

// Every glyph that `query` names, as the viewer's find field takes it, in
// slot order: a character ("啊", "A") in each slot that has it, a GB2312
// code ("B0A1") in each Chinese slot, a code of a code slot ("0x41",
// "\x41") in each code slot, or an offset in the file of slot `current`
// ("0xb040", three hex digits or more), which may lead to another slot of
// that file. False with a message that says what no slot has or what the
// query should look like.
bool findGlyphs(const QVector<SlotSource> &sources, int current, const QString &query, QVector<GlyphPlace> *places,
                QString *error);

// The first of findGlyphs()'s places in slot `current`, else in the slots
// after it, then from the first slot on.
bool findGlyph(const QVector<SlotSource> &sources, int current, const QString &query, GlyphPlace *place,
               QString *error);

// The place of `places` (in slot order) that comes after `from`, or before
// it going back, wrapping round at either end; `from` need not be one of
// them. An invalid place when there are none.
GlyphPlace stepPlace(const QVector<GlyphPlace> &places, const GlyphPlace &from, bool forward);

#endif // GLYPHFINDER_H
