/*
 * Checks the slot tables at compile time and answers lookups from a name to a group, a slot or a
 * kind of file. The lookups walk fontGroups(), so a change to the tables reaches all of them, and
 * they look at names alone without touching the disk. File names are compared in any letter case,
 * group names exactly. The groups are static objects, so the references and pointers handed out
 * stay valid and the caller owns nothing.
 */
#include "model/fontslots.h"

#include "model/nearestword.h"

#include <QFileInfo>

namespace {

// The builder relies on these properties of the tables: every slot follows the
// one before it without gap or overlap, the slots cover the image from 0 up to
// the group's extent, and no length is a whole number of 1024-byte blocks.
template<int N>
constexpr bool contiguous(const FontSlot (&table)[N], qint64 extent)
{
    if (table[0].imageOffset != 0)
        return false;
    // For example c24.DZK starts at 261696 and takes 588832 bytes, so c32.DZK must start at
    // 850528. A sum too large for 32 bits would not compile, being no constant expression.
    for (int i = 1; i < N; ++i) {
        if (table[i].imageOffset != table[i - 1].imageOffset + table[i - 1].sourceSize)
            return false;
    }
    // Widened before adding, to compare in the extent's type: 1907968 + 1520 gives 1909488 for the
    // small table.
    return qint64(table[N - 1].imageOffset) + table[N - 1].sourceSize == extent;
}

template<int N>
constexpr qint64 totalSize(const FontSlot (&table)[N])
{
    qint64 total = 0;
    for (int i = 0; i < N; ++i)
        total += table[i].sourceSize;
    return total;
}

template<int N>
constexpr bool validLengths(const FontSlot (&table)[N])
{
    for (int i = 0; i < N; ++i) {
        // A source offset of 0 is fine, a length of 0 is not. The 261696 bytes of c16.DZK pass as
        // 255 blocks and 576 bytes.
        if (table[i].sourceSize <= 0 || table[i].sourceSize % 1024 == 0 || table[i].sourceOffset < 0)
            return false;
    }
    return true;
}

static_assert(contiguous(smallSlots, smallExtent), "small table must tile the image");
static_assert(contiguous(largeSlots, largeExtent), "large table must tile the image");
static_assert(totalSize(smallSlots) == smallExtent, "small lengths must add up to the extent");
static_assert(totalSize(largeSlots) == largeExtent, "large lengths must add up to the extent");
static_assert(validLengths(smallSlots), "small slot lengths or offsets out of range");
static_assert(validLengths(largeSlots), "large slot lengths or offsets out of range");
// Leaves 3344 bytes past the last slot. The same size stands again in smallGroup(), so the two
// must change together.
static_assert(smallExtent < 1912832, "the small image's table must fit below its documented size");

} // namespace

// The sample set's base images: the size the window's notes give for
// ziku.bin, and 2688 KiB (40128 bytes past the slots) for ziku48.bin.
const FontGroup &smallGroup()
{
    // Filled by position: the values must follow the order of FontGroup's fields, and several
    // neighbours are of the same type, so a swap would still compile.
    static const FontGroup group { smallSlotCount, smallSlots,  "ziku.bin", "basefile",
                                   "T2M.bin",      smallExtent, "small",    1912832 };
    return group;
}

const FontGroup &largeGroup()
{
    static const FontGroup group { largeSlotCount, largeSlots,  "ziku48.bin", "basefile",
                                   "B3M.bin",      largeExtent, "large",      2752512 };
    return group;
}

const std::array<const FontGroup *, 2> &fontGroups()
{
    static const std::array<const FontGroup *, 2> groups { &smallGroup(), &largeGroup() };
    return groups;
}

const FontGroup *groupNamed(const QString &name)
{
    for (const FontGroup *group : fontGroups()) {
        // Letter case counts here: "Small" finds no group.
        if (name == QLatin1String(group->name))
            return group;
    }
    return nullptr;
}

bool slotNamed(const QString &name, const FontGroup **group, int *slot)
{
    // "fonts/c16" becomes "c16" and then "c16.DZK". An empty name becomes ".DZK", which matches no
    // slot. On failure the caller's group and slot keep their values.
    QString wanted = QFileInfo(name.trimmed()).fileName();
    if (!wanted.endsWith(QLatin1String(".dzk"), Qt::CaseInsensitive))
        wanted += QLatin1String(".DZK");
    for (const FontGroup *candidate : fontGroups()) {
        for (int i = 0; i < candidate->slotCount; ++i) {
            if (candidate->slot(i).fontName().compare(wanted, Qt::CaseInsensitive) == 0) {
                *group = candidate;
                *slot = i;
                return true;
            }
        }
    }
    return false;
}

QString nearestSlotName(const QString &name, bool groups)
{
    const QString suffix = QStringLiteral(".DZK");
    const bool withSuffix = name.trimmed().endsWith(suffix, Qt::CaseInsensitive);
    // The suffix comes off the word and the candidates alike, so that only the part that tells
    // slots apart is compared.
    const QString word = withSuffix ? name.trimmed().chopped(suffix.size()) : name.trimmed();
    QStringList names;
    for (const FontGroup *group : fontGroups()) {
        // A name typed with .DZK can only mean a file, so the group names are not offered for it.
        if (groups && !withSuffix)
            names << QLatin1String(group->name);
        for (int i = 0; i < group->slotCount; ++i)
            names << group->slot(i).fontName().chopped(suffix.size());
    }
    const QString nearest = nearestWord(word, names);
    // A group's name is returned bare. A slot gets the suffix back in capitals however it was
    // typed, so "c61.dzk" can yield "c16.DZK".
    return nearest.isEmpty() || groupNamed(nearest) ? nearest : nearest + (withSuffix ? suffix : QString());
}

const FontGroup *groupOfImage(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    for (const FontGroup *group : fontGroups()) {
        if (name.compare(QLatin1String(group->imageName), Qt::CaseInsensitive) == 0)
            return group;
    }
    return nullptr;
}

ToolFile toolFileNamed(const QString &path)
{
    // The three kinds share no name, so the order of the tests does not affect the answer.
    const QString name = QFileInfo(path).fileName();
    for (const FontGroup *group : fontGroups()) {
        if (name.compare(group->baseFileName(), Qt::CaseInsensitive) == 0)
            return ToolFile::BaseImage;
    }
    if (groupOfImage(name))
        return ToolFile::Image;
    if (name.endsWith(QLatin1String(".dzk"), Qt::CaseInsensitive))
        return ToolFile::FontFile;
    return ToolFile::None;
}

QString toolFileWords(ToolFile kind)
{
    // There is no default case, so compilers that check switches over enums can point out a kind
    // added later without words.
    switch (kind) {
    case ToolFile::BaseImage:
        return QStringLiteral("a base image (%1, %2)").arg(smallGroup().baseFileName(), largeGroup().baseFileName());
    case ToolFile::Image:
        return QStringLiteral("an image (%1, %2)")
                .arg(QLatin1String(smallGroup().imageName), QLatin1String(largeGroup().imageName));
    case ToolFile::FontFile:
        return QStringLiteral("a font file (.DZK)");
    case ToolFile::None:
        break;
    }
    return QString();
}

QString FontGroup::basePath() const
{
    // Starts with a slash because it is meant to be appended to a folder; used alone it would be
    // an absolute path.
    return QLatin1Char('/') + baseFolderName() + QLatin1Char('/') + baseFileName();
}
