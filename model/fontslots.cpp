#include "model/fontslots.h"

#include <QFileInfo>

const QString smallFontNames[smallSlotCount] = {
    QStringLiteral("c16.DZK"), QStringLiteral("c24.DZK"), QStringLiteral("c32.DZK"),
    QStringLiteral("e32.DZK"), QStringLiteral("e24.DZK"), QStringLiteral("e16.DZK"),
};

const QString largeFontNames[largeSlotCount] = {
    QStringLiteral("e48.DZK"),
    QStringLiteral("c48.DZK"),
    QStringLiteral("e72.DZK"),
    QStringLiteral("e96.DZK"),
};

namespace {

// The builder relies on these properties of the tables: every slot follows the
// one before it without gap or overlap, the slots cover the image from 0 up to
// the group's extent, and no length is a whole number of 1024-byte blocks.
template<int N>
constexpr bool contiguous(const qint32 (&des)[N], const qint32 (&size)[N], qint64 extent)
{
    if (des[0] != 0)
        return false;
    for (int i = 1; i < N; ++i) {
        if (des[i] != des[i - 1] + size[i - 1])
            return false;
    }
    return qint64(des[N - 1]) + size[N - 1] == extent;
}

template<int N>
constexpr qint64 sum(const qint32 (&values)[N])
{
    qint64 total = 0;
    for (int i = 0; i < N; ++i)
        total += values[i];
    return total;
}

template<int N>
constexpr bool validLengths(const qint32 (&size)[N], const qint32 (&src)[N])
{
    for (int i = 0; i < N; ++i) {
        if (size[i] <= 0 || size[i] % 1024 == 0 || src[i] < 0)
            return false;
    }
    return true;
}

static_assert(contiguous(smallDesAddr, smallSrcSize, smallExtent), "small slots must tile the image");
static_assert(contiguous(largeDesAddr, largeSrcSize, largeExtent), "large slots must tile the image");
static_assert(sum(smallSrcSize) == smallExtent, "small lengths must add up to the extent");
static_assert(sum(largeSrcSize) == largeExtent, "large lengths must add up to the extent");
static_assert(validLengths(smallSrcSize, smallSrcAddr), "small slot lengths or offsets out of range");
static_assert(validLengths(largeSrcSize, largeSrcAddr), "large slot lengths or offsets out of range");
static_assert(smallExtent < 1912832, "the small image's slots must fit below its documented size");

} // namespace

// The sample set's base images: the size the window's notes give for
// ziku.bin, and 2688 KiB (40128 bytes past the slots) for ziku48.bin.
const FontGroup &smallGroup()
{
    static const FontGroup group { smallSlotCount, smallFontNames, smallSrcAddr,  smallSrcSize,
                                   smallDesAddr,   smallImageName, smallBasePath, smallExtent,
                                   "small",        smallGlyphs,    1912832 };
    return group;
}

const FontGroup &largeGroup()
{
    static const FontGroup group { largeSlotCount, largeFontNames, largeSrcAddr,  largeSrcSize,
                                   largeDesAddr,   largeImageName, largeBasePath, largeExtent,
                                   "large",        largeGlyphs,    2752512 };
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
        if (name == QLatin1String(group->name))
            return group;
    }
    return nullptr;
}

bool slotNamed(const QString &name, const FontGroup **group, int *slot)
{
    QString wanted = QFileInfo(name.trimmed()).fileName();
    if (!wanted.endsWith(QLatin1String(".dzk"), Qt::CaseInsensitive))
        wanted += QLatin1String(".DZK");
    for (const FontGroup *candidate : fontGroups()) {
        for (int i = 0; i < candidate->slotCount; ++i) {
            if (candidate->fontNames[i].compare(wanted, Qt::CaseInsensitive) == 0) {
                *group = candidate;
                *slot = i;
                return true;
            }
        }
    }
    return false;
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

QString FontGroup::baseFolderName() const
{
    return QFileInfo(QFileInfo(QLatin1String(basePath)).path()).fileName();
}

QString FontGroup::baseFileName() const
{
    return QFileInfo(QLatin1String(basePath)).fileName();
}
