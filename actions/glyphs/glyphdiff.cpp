/*
 * Compares the glyphs of two documents or two paths and collects what differs. diffDocuments()
 * pairs slots by group and slot name, loads both of each pair and records differing glyphs by
 * index. diffPaths() builds on it: its first part compares the paths' own slots, and for two
 * folders a further part follows for each image found in both. What has no counterpart is named in
 * onlyInA, onlyInB or notCompared, and PathDiff's methods draw their answers from the parts and
 * the first two lists.
 */
#include "actions/glyphs/glyphdiff.h"

#include "actions/files/fileprobe.h"
#include "actions/glyphs/glyphedit.h"
#include "actions/images/fontfiles.h"

#include <QCoreApplication>
#include <QFileInfo>

// Compares the slots as held, unsaved edits included, and loads them on the way. With slots x and
// y in `a`, y and z in `b`, x goes to onlyInA, z to onlyInB, and `compared` is 1.
bool diffDocuments(FontDocument &a, FontDocument &b, DocumentDiff *diff, QString *error)
{
    *diff = DocumentDiff();
    QVector<bool> matched(b.sources().size(), false);
    for (int sa = 0; sa < a.sources().size(); ++sa) {
        const SlotSource &source = a.sources().at(sa);
        const int sb = b.sourceOf(source);
        if (sb < 0) {
            diff->onlyInA << source.fontName();
            continue;
        }
        matched[sb] = true;
        // Counted whether or not a glyph differs, since inCommon() tells by this number that there
        // was something to compare.
        ++diff->compared;
        if (!a.load(sa, error) || !b.load(sb, error))
            return false;
        const QVector<int> differing = differingGlyphs(a.slotGlyphs(sa), b.slotGlyphs(sb));
        for (int index : differing)
            diff->glyphs << GlyphDifference { sa, sb, index };
    }
    for (int s = 0; s < b.sources().size(); ++s) {
        if (!matched.at(s))
            diff->onlyInB << b.sources().at(s).fontName();
    }
    return true;
}

QString nothingInCommon(const QString &a, const QString &b)
{
    return QCoreApplication::translate("GlyphDiff", "%1 and %2 have nothing in common: no slot of one is in the other")
            .arg(a, b);
}

int PathDiff::differingGlyphs() const
{
    int count = 0;
    for (const Part &part : parts)
        count += part.diff.glyphs.size();
    return count;
}

bool PathDiff::inCommon() const
{
    return std::any_of(parts.begin(), parts.end(), [](const Part &part) { return part.diff.compared > 0; });
}

// Two paths that share no slot have no differing glyphs either, so inCommon() keeps them from
// passing as equal. Images listed in notCompared do not count against equality.
bool PathDiff::equal() const
{
    return inCommon() && differingGlyphs() == 0 && onlyInA.isEmpty() && onlyInB.isEmpty();
}

namespace {

bool isFolder(const QString &path)
{
    return probeFile(path).kind == FileKind::Other && QFileInfo(path).isDir();
}

// The images in a folder, by group in slot table order (small first), found
// as font files are; empty where a group has none.
QStringList imagesIn(const QString &folder)
{
    // One entry for each group, empty when it has no image, so the lists of two folders line up by
    // index.
    QStringList images;
    for (const FontGroup *group : fontGroups()) {
        const QString path = fileIn(folder, QLatin1String(group->imageName));
        const FileKind kind = fileKind(path);
        // An unreachable image is kept, so that it is not passed over as if the folder had none.
        images << (kind == FileKind::Regular || kind == FileKind::Unreachable ? path : QString());
    }
    return images;
}

bool holdsAny(const QStringList &images)
{
    return std::any_of(images.begin(), images.end(), [](const QString &image) { return !image.isEmpty(); });
}

} // namespace

bool diffPaths(const QString &a, const QString &b, const QString &group, const QString &slot, PathDiff *diff,
               QString *error)
{
    *diff = PathDiff();
    const bool folders = isFolder(a) && isFolder(b);
    const QStringList imagesA = isFolder(a) ? imagesIn(a) : QStringList();
    const QStringList imagesB = isFolder(b) ? imagesIn(b) : QStringList();

    // The paths' own slots. Of two folders, one that holds images and no
    // font file has no slots of its own.
    PathDiff::Part own;
    // A skipped folder leaves its document without slots, so all slots of the other side end up as
    // found only there.
    const auto open = [&](const QString &path, const QStringList &images, FontDocument *document) {
        if (folders && holdsAny(images) && folderSlots(path).isEmpty())
            return true;
        return document->open(path, group, slot, error);
    };
    if (!open(a, imagesA, &own.a) || !open(b, imagesB, &own.b) || !diffDocuments(own.a, own.b, &own.diff, error))
        return false;
    diff->onlyInA = own.diff.onlyInA;
    diff->onlyInB = own.diff.onlyInB;
    diff->parts << own;

    // Without a second folder the images have no counterpart, so they are only named. When neither
    // path is a folder both lists are empty.
    if (!folders) {
        for (const QString &image : imagesA + imagesB) {
            if (!image.isEmpty())
                diff->notCompared << image;
        }
        return true;
    }
    int g = 0;
    for (const FontGroup *imageGroup : fontGroups()) {
        const QString name = QLatin1String(imageGroup->imageName);
        const QString &imageA = imagesA.at(g), &imageB = imagesB.at(g);
        // Stepped before the `continue` below, to keep the index in line with the group.
        ++g;
        if (imageA.isEmpty() || imageB.isEmpty()) {
            if (!imageA.isEmpty())
                diff->onlyInA << name;
            if (!imageB.isEmpty())
                diff->onlyInB << name;
            continue;
        }
        PathDiff::Part part;
        part.image = name;
        // The group is passed outright, so open() need not tell it from the image's name.
        const QString byName = QLatin1String(imageGroup->name);
        if (!part.a.open(imageA, byName, QString(), error) || !part.b.open(imageB, byName, QString(), error)
            || !diffDocuments(part.a, part.b, &part.diff, error))
            return false;
        diff->parts << part;
    }
    return true;
}
