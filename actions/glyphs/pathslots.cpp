/*
 * Decides what a path holds and answers with its glyph slots or with a refusal that carries a
 * problem code and a message. The path is probed first, so that missing, unreadable and special
 * files are settled before any name is looked at. A folder gives the slots of its font files; a
 * regular file is taken as an image if a group is known for it, and otherwise as a single font
 * file. What the caller says in `group` and `slot` fills in for names that tell nothing, but a
 * slot that contradicts the file's own name is refused.
 */
#include "actions/glyphs/pathslots.h"

#include "actions/files/fileprobe.h"
#include "model/fontslots.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

PathSlots refused(PathProblem problem, const QString &error)
{
    // The sources stay empty in a refusal, so there are no slots to use by mistake.
    PathSlots at;
    at.problem = problem;
    at.error = error;
    return at;
}

PathSlots found(PathKind kind, const QVector<SlotSource> &sources)
{
    PathSlots at;
    at.kind = kind;
    at.sources = sources;
    return at;
}

PathSlots folderAt(const QString &path)
{
    // Looking up "/." inside the folder needs the right to search it, which probing the folder's
    // own path does not. This tells a closed folder from one without font files.
    const FileProbe inside = probeFile(path + QLatin1String("/."));
    if (inside.kind == FileKind::Unreachable) {
        return refused(PathProblem::FolderUnsearchable,
                       QCoreApplication::translate("PathSlots", "the folder %1 cannot be searched: %2")
                               .arg(path, inside.reason));
    }
    const QVector<SlotSource> sources = folderSlots(path);
    if (sources.isEmpty())
        return refused(PathProblem::NoFonts,
                       QCoreApplication::translate("PathSlots", "%1 holds none of the font files").arg(path));
    return found(PathKind::Folder, sources);
}

PathSlots emptyFile(const QString &path)
{
    return refused(PathProblem::Empty, QCoreApplication::translate("PathSlots", "%1 is empty (0 bytes)").arg(path));
}

} // namespace

const FontGroup *groupOfImageSize(qint64 size)
{
    // The first extent that the size reaches wins, so the order matters: a file long enough for
    // both groups is taken for largeGroup(). A size below both gives null.
    for (const FontGroup *group : { &largeGroup(), &smallGroup() }) {
        if (size >= group->extent)
            return group;
    }
    return nullptr;
}

PathSlots slotsAtPath(const QString &path, const QString &group, const QString &slot, FileRole role)
{
    const FileProbe probe = probeFile(path);
    switch (probe.kind) {
    case FileKind::Missing:
        return refused(PathProblem::Missing,
                       QCoreApplication::translate("PathSlots", "%1: no such file or folder").arg(path));
    case FileKind::Unreachable:
        return refused(PathProblem::Unreadable,
                       QCoreApplication::translate("PathSlots", "%1 cannot be read: %2").arg(path, probe.reason));
    case FileKind::Other:
        // A folder is not a regular file, so it arrives here as Other together with pipes and
        // devices.
        if (!QFileInfo(path).isDir()) {
            return refused(PathProblem::NotFileOrFolder,
                           QCoreApplication::translate("PathSlots", "%1 is not a regular file or a folder").arg(path));
        }
        return folderAt(path);
    case FileKind::Regular:
        break;
    }

    // A group given by the caller outranks the file's name, which is then not looked at.
    const FontGroup *image = group.isEmpty() ? groupOfImage(path) : groupNamed(group);
    if (role == FileRole::Image) {
        // Only an image is taken: what it is comes first, then what it holds.
        if (!image) {
            return refused(PathProblem::NeedsGroup,
                           QCoreApplication::translate("PathSlots",
                                                       "%1 is not named ziku.bin or ziku48.bin: say which group it is")
                                   .arg(path));
        }
        // An empty file with no known group has been refused above with NeedsGroup; only one whose
        // group is known is reported as empty.
        if (probe.size == 0)
            return emptyFile(path);
        return found(PathKind::Image, imageSlots(*image, path));
    }

    // Here emptiness comes before the question of group or slot, since naming either would not
    // help with a file of 0 bytes.
    if (probe.size == 0)
        return emptyFile(path);
    // Once a group is known the file is an image, and `slot` plays no part.
    if (image)
        return found(PathKind::Image, imageSlots(*image, path));
    const FontGroup *fontGroup = nullptr;
    int fontSlot = 0;
    const FontGroup *askedGroup = nullptr;
    int askedSlot = 0;
    // The name and the asked slot are compared only if both can be resolved. The order of the
    // tests matters, as each slotNamed() call fills the variables compared at the end. A file
    // c24.DZK asked for as c16 is refused, because its glyphs would be read with another slot's
    // layout.
    if (slotNamed(path, &fontGroup, &fontSlot) && !slot.isEmpty() && slotNamed(slot, &askedGroup, &askedSlot)
        && (askedGroup != fontGroup || askedSlot != fontSlot)) {
        const QString named = fontGroup->slot(fontSlot).fontName();
        const QString asked = askedGroup->slot(askedSlot).fontName();
        // Keeps what comes before the first dot: c16.DZK becomes c16.
        const auto slotWord = [](const QString &fontName) { return fontName.section(QLatin1Char('.'), 0, 0); };
        return refused(PathProblem::SlotNotAsNamed,
                       QCoreApplication::translate("PathSlots",
                                                   "%1 is %2's font file by its name, not %3's: read it as "
                                                   "%2, or name it %4 if it holds %3's glyphs")
                               .arg(path, slotWord(named), slotWord(asked), asked));
    }
    // This lookup sets the group and slot used below. An asked slot is used in place of the name,
    // and after the check above the two cannot disagree if both are known.
    if (!slotNamed(slot.isEmpty() ? path : slot, &fontGroup, &fontSlot)) {
        // A dzk suffix in any case rules out an image, so only the slot is left to ask for.
        const bool fontFile = QFileInfo(path).suffix().startsWith(QLatin1String("dzk"), Qt::CaseInsensitive);
        return refused(fontFile ? PathProblem::NeedsSlot : PathProblem::NeedsGroupOrSlot,
                       QCoreApplication::translate("PathSlots",
                                                   "%1 is neither an image (ziku.bin, ziku48.bin) nor a "
                                                   "font file (c16.DZK ...): say which group or slot it is")
                               .arg(path));
    }
    // The glyphs start at the slot's sourceOffset within its own font file, and the final true
    // marks the source as a font file.
    return found(PathKind::FontFile,
                 { SlotSource { fontGroup, fontSlot, path, fontGroup->slot(fontSlot).sourceOffset, true } });
}
