#ifndef FONTSLOTS_H
#define FONTSLOTS_H

#include "model/glyphlayout.h"

#include <QString>
#include <QtGlobal>

#include <array>

// The fixed layout of the two font images, one row per slot: slot i of a
// group takes `sourceSize` bytes of its font file, starting at
// `sourceOffset`, and writes them at `imageOffset` of the group's image. The
// slot's number is also the number shown next to a found file in the
// window's lists.

constexpr int smallSlotCount = 6;
constexpr int largeSlotCount = 4;

struct FontSlot
{
    const char *fontFile; // "c16.DZK"
    qint32 sourceOffset;
    qint32 sourceSize;
    qint32 imageOffset;
    GlyphLayout layout; // how the glyphs in those bytes are laid out

    QString fontName() const { return QLatin1String(fontFile); }
};

constexpr FontSlot smallSlots[smallSlotCount] = {
    { "c16.DZK", 0, 261696, 0, { 16, 16, GlyphLayout::Gb2312, 0xF7 } },
    { "c24.DZK", 0, 588832, 261696, { 24, 24, GlyphLayout::Gb2312, 0xF7 } },
    { "c32.DZK", 0, 1046800, 850528, { 32, 32, GlyphLayout::Gb2312, 0xF7 } },
    { "e32.DZK", 2048, 6080, 1897328, { 16, 32, GlyphLayout::Codes, 0x7E } },
    { "e24.DZK", 1536, 4560, 1903408, { 16, 24, GlyphLayout::Codes, 0x7E } },
    { "e16.DZK", 512, 1520, 1907968, { 8, 16, GlyphLayout::Codes, 0x7E } },
};

constexpr FontSlot largeSlots[largeSlotCount] = {
    { "e48.DZK", 4608, 32256, 0, { 24, 48, GlyphLayout::Codes, 0xFF } },
    { "c48.DZK", 0, 2544768, 32256, { 48, 48, GlyphLayout::Gb2312, 0xFE } },
    { "e72.DZK", 11520, 80640, 2577024, { 40, 72, GlyphLayout::Codes, 0xFF } },
    { "e96.DZK", 18432, 54720, 2657664, { 48, 96, GlyphLayout::Codes, 0x7E } },
};

// Bytes covered by a group's slots, from offset 0.
constexpr qint64 smallExtent = 1909488;
constexpr qint64 largeExtent = 2712384;

// One group's slots and names, so that code can serve both groups alike.
// Code tells the groups apart by these fields, never by their addresses.
struct FontGroup
{
    int slotCount;
    const FontSlot *slotTable;
    const char *imageName;  // "ziku.bin"
    const char *baseFolder; // "basefile": the base image's folder in the folder the tool starts in
    const char *baseFile;   // "T2M.bin"
    qint64 extent;
    const char *name;      // "small" or "large", as scripts, reports and the sample set call it
    qint64 sampleBaseSize; // the sample set's base image: the slots and a tail past them

    const FontSlot &slot(int i) const { return slotTable[i]; }
    QString baseFolderName() const { return QLatin1String(baseFolder); }
    QString baseFileName() const { return QLatin1String(baseFile); }
    // "/basefile/T2M.bin", as the window appends it to the current folder.
    QString basePath() const;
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

// The slot a mistyped `name` was most likely meant to name (see
// nearestWord()), written as `name` is: "c16" for "c61", "c16.DZK" for
// "c61.DZK"; with `groups`, "small" and "large" are names too. Empty when
// none is near.
QString nearestSlotName(const QString &name, bool groups = false);

// The group whose image has the file name of `path` (ziku.bin, ziku48.bin,
// in any letter case), or null.
const FontGroup *groupOfImage(const QString &path);

// The files the tool reads and builds, told by their names alone, in any
// letter case, as the tool finds them: a base image (T2M.bin, B3M.bin), an
// image (ziku.bin, ziku48.bin) or a font file (any name ending in .DZK, as
// --slot makes any such file a slot's).
enum class ToolFile { None, BaseImage, Image, FontFile };

ToolFile toolFileNamed(const QString &path);

// "a base image (T2M.bin, B3M.bin)", for messages; empty for ToolFile::None.
QString toolFileWords(ToolFile kind);

inline const GlyphLayout &glyphLayout(const FontGroup &group, int slot)
{
    return group.slotTable[slot].layout;
}

#endif // FONTSLOTS_H
