/*
 * Lists where slots lie on disk, either all slots of one image, without looking at the file, or
 * those of a folder whose font files a probe finds or cannot reach.
 */
#include "actions/glyphs/slotsource.h"

#include "actions/files/fileprobe.h"
#include "actions/images/fontfiles.h"

// The sources keep a pointer to `group`, so it must outlive them.
QVector<SlotSource> imageSlots(const FontGroup &group, const QString &imagePath)
{
    QVector<SlotSource> sources;
    for (int i = 0; i < group.slotCount; ++i)
        sources << SlotSource { &group, i, imagePath, group.slot(i).imageOffset };
    return sources;
}

QVector<SlotSource> folderSlots(const QString &directory)
{
    QVector<SlotSource> sources;
    for (const FontGroup *group : fontGroups()) {
        for (int i = 0; i < group->slotCount; ++i) {
            const QString path = fileIn(directory, group->slot(i).fontName());
            // A file that cannot be read is kept, to be named when read.
            const FileKind kind = fileKind(path);
            if (kind == FileKind::Regular || kind == FileKind::Unreachable)
                sources << SlotSource { group, i, path, group->slot(i).sourceOffset, true };
        }
    }
    return sources;
}
