#ifndef SOURCESRECORD_H
#define SOURCESRECORD_H

#include "actions/glyphs/slotsource.h"
#include "actions/provenance/glyphsources.h"

#include <QString>

// Where the glyphs of one slot came from, as recorded when its file was
// made, or why that cannot be known.
struct FoundSources
{
    SlotSource source;
    GlyphSources sources;
    QString missing; // empty when the record was found and still matches
};

// The record of slot `source`: the manifest (a .lock in the folder of its
// file or one above) of the make that wrote the file, else, for a font
// file, the sources file a render wrote beside it; either only while the
// file holds what it held then (its SHA-256 says).
FoundSources findSources(const SlotSource &source);

#endif // SOURCESRECORD_H
