#ifndef PATHSLOTS_H
#define PATHSLOTS_H

#include "actions/glyphs/slotsource.h"

#include <QString>
#include <QVector>

// What a path holds, as every program opens it: a built image, a folder of
// font files, or one font file.
enum class PathKind { None, Image, Folder, FontFile };

// Why a path gives no slots.
enum class PathProblem {
    None,
    Missing,            // no such file or folder
    Unreadable,         // the system will not say what is there
    NotFileOrFolder,    // a device, a pipe, a socket
    FolderUnsearchable, // a folder whose names cannot be read
    NoFonts,            // a folder with none of the font files
    Empty,              // a file of 0 bytes
    NeedsGroup,         // an image whose name says no group, and none was given
    NeedsSlot,          // a font file (….DZK) whose name says no slot, and none was given
    NeedsGroupOrSlot,   // a file whose name says neither, and neither was given
    SlotNotAsNamed,     // a font file whose name says another slot than the one given
};

// What a regular file may be.
enum class FileRole {
    Image,           // an image only
    ImageOrFontFile, // an image or a single font file
};

struct PathSlots
{
    PathKind kind = PathKind::None;
    QVector<SlotSource> sources; // in slot table order
    PathProblem problem = PathProblem::None;
    QString error; // the reason, naming the path, when there is a problem

    bool found() const { return problem == PathProblem::None; }
};

// The group whose image a file of `size` bytes is by its size: the large
// group when it holds all of that group's slots, else the small group when it
// holds all of that one's; null when it is shorter than either group's slots.
// A group whose slots end past the file's end cannot be its image.
const FontGroup *groupOfImageSize(qint64 size);

// The slots at `path`: every slot of an image, the slots of the font files
// in a folder (see folderSlots()), or the slot of a font file. An image's
// group comes from `group` ("small", "large") when given, else from its name;
// a font file's slot from its name, else from `slot` ("c16", "c16.DZK"):
// a font file whose name is a slot's (c16.DZK) is refused with another
// `slot`, which would read its glyphs in the wrong cell. Nothing is read: a file that cannot be read is named when its
// slots are read.
PathSlots slotsAtPath(const QString &path, const QString &group = QString(), const QString &slot = QString(),
                      FileRole role = FileRole::ImageOrFontFile);

#endif // PATHSLOTS_H
