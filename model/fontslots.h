#ifndef FONTSLOTS_H
#define FONTSLOTS_H

#include "model/glyphlayout.h"

#include <QString>
#include <QtGlobal>

#include <array>

// The fixed layout of the two font images. Slot i of a group takes
// <SrcSize[i]> bytes of font file <FontNames[i]>, starting at <SrcAddr[i]>,
// and writes them at <DesAddr[i]> of the group's image.
//
// The tables are parallel and indexed by slot; the index is also the number
// shown next to a found file in the window's lists.

constexpr int smallSlotCount = 6;
constexpr int largeSlotCount = 4;

extern const QString smallFontNames[smallSlotCount];
extern const QString largeFontNames[largeSlotCount];

constexpr qint32 smallSrcAddr[smallSlotCount] = { 0, 0, 0, 2048, 1536, 512 };
constexpr qint32 smallSrcSize[smallSlotCount] = { 261696, 588832, 1046800, 6080, 4560, 1520 };
constexpr qint32 smallDesAddr[smallSlotCount] = { 0, 261696, 850528, 1897328, 1903408, 1907968 };

constexpr qint32 largeSrcAddr[largeSlotCount] = { 4608, 0, 11520, 18432 };
constexpr qint32 largeSrcSize[largeSlotCount] = { 32256, 2544768, 80640, 54720 };
constexpr qint32 largeDesAddr[largeSlotCount] = { 0, 32256, 2577024, 2657664 };

// Image and base image names. A base path starts with its own "/" and is
// appended to the current directory as it stands.
constexpr char smallImageName[] = "ziku.bin";
constexpr char largeImageName[] = "ziku48.bin";
constexpr char smallBasePath[] = "/basefile/T2M.bin";
constexpr char largeBasePath[] = "/basefile/B3M.bin";

// Bytes covered by a group's slots, from offset 0.
constexpr qint64 smallExtent = 1909488;
constexpr qint64 largeExtent = 2712384;

// One group's tables and names, so that code can serve both groups alike.
// Code tells the groups apart by these fields, never by their addresses.
struct FontGroup
{
    int slotCount;
    const QString *fontNames;
    const qint32 *srcAddr;
    const qint32 *srcSize;
    const qint32 *desAddr;
    const char *imageName;
    const char *basePath;
    qint64 extent;
    const char *name;          // "small" or "large", as scripts, reports and the sample set call it
    const GlyphLayout *glyphs; // per slot: how its glyphs are laid out
    qint64 sampleBaseSize;     // the sample set's base image: the slots and a tail past them

    QString baseFolderName() const; // "basefile", from the base path
    QString baseFileName() const;   // "T2M.bin", from the base path
};

const FontGroup &smallGroup();
const FontGroup &largeGroup();

// Both groups in table order: small, then large.
const std::array<const FontGroup *, 2> &fontGroups();

// The group called `name` ("small", "large"), or null.
const FontGroup *groupNamed(const QString &name);

// The slot whose font file `name` names: "c16.DZK", "c16", "C16.dzk", or a
// path ending in such a name. False for a name that is no slot's.
bool slotNamed(const QString &name, const FontGroup **group, int *slot);

// The group whose image has the file name of `path` (ziku.bin, ziku48.bin,
// in any letter case), or null.
const FontGroup *groupOfImage(const QString &path);

inline const GlyphLayout &glyphLayout(const FontGroup &group, int slot)
{
    return group.glyphs[slot];
}

#endif // FONTSLOTS_H
