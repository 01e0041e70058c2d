#ifndef SLOTSOURCE_H
#define SLOTSOURCE_H

#include "model/fontslots.h"

#include <QString>
#include <QVector>

// Where one slot's glyphs are on disk: in a built image at the slot's
// place, or in the slot's font file at its slice.
struct SlotSource
{
    const FontGroup *group = nullptr;
    int slot = 0;
    QString path;
    qint64 offset = 0;     // of the slot's first glyph
    bool fontFile = false; // the slot's own font file, not an image

    const GlyphLayout &layout() const { return glyphLayout(*group, slot); }
    // Where glyph `index` starts in the file.
    qint64 glyphOffset(int index) const { return offset + layout().glyphOffset(index); }
    QString fontName() const { return group->slot(slot).fontName(); }
};

// Every slot of a built image of `group`.
QVector<SlotSource> imageSlots(const FontGroup &group, const QString &imagePath);

// The slots whose font files are in `directory`, of both groups, in slot
// table order (small group first). Files are found as fileIn() finds them.
QVector<SlotSource> folderSlots(const QString &directory);

#endif // SLOTSOURCE_H
