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
};

// Finds the glyph that `query` names, as the viewer's find field takes it:
// a character ("啊", "A"), a GB2312 code ("B0A1"), a code of a code slot
// ("0x41", "\x41") or an offset in the current file ("0xb040", three hex
// digits or more). Characters and codes are looked up in the current slot;
// an offset may lead to another slot of the same file. False with a message
// that says what the slot lacks or what the query should look like.
bool findGlyph(const QVector<SlotSource> &sources, int current, const QString &query, GlyphPlace *place,
               QString *error);

#endif // GLYPHFINDER_H
