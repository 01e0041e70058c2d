/*
 * Works out, from the kinds and sizes of its files, whether one font group can be built into an
 * image. checkGroup() resolves the paths, then judges the font files, the base image and whatever
 * already stands at the image path, in that order. The first obstacle after the fonts ends the
 * check, so a refused base still comes with filled slot outcomes. The count and name functions
 * read slotOutcomes, whose indexes are the group's slot numbers.
 */
#include "groupresult.h"

#include "fileprobe.h"
#include "fontslots.h"

#include <QFileInfo>

int GroupResult::fontsWritten() const
{
    // Short slots count as well, so a group whose single font file is truncated is not refused as
    // NoFonts.
    return int(slotOutcomes.count(SlotWritten) + slotOutcomes.count(SlotShort));
}

QStringList GroupResult::fontNames(SlotOutcome which) const
{
    QStringList names;
    for (int i = 0; i < slotOutcomes.size(); ++i) {
        if (slotOutcomes.at(i) == which)
            names << group->fontNames[i];
    }
    return names;
}

QStringList GroupResult::missingFontNames() const
{
    QStringList names;
    for (int i = 0; i < slotOutcomes.size(); ++i) {
        if (slotOutcomes.at(i) == SlotMissing || slotOutcomes.at(i) == SlotNotRegular)
            names << group->fontNames[i];
    }
    return names;
}

bool GroupResult::complete() const
{
    // The count alone is not enough because it includes short slots: with 16 slots, 15 written and
    // 1 short still give 16, and the last test turns that down.
    return (outcome == Built || outcome == Ready) && fontsWritten() == group->slotCount
        && !slotOutcomes.contains(SlotShort);
}

namespace {

GroupResult::Outcome checkBase(GroupResult &result)
{
    switch (fileKind(result.baseImagePath)) {
    case FileKind::Missing:
        return GroupResult::BaseMissing;
    case FileKind::Other:
        return GroupResult::BaseNotRegular;
    case FileKind::Regular:
        break;
    }
    // Without the bytes past the slots an image would erase the device's
    // boot part when flashed.
    result.baseSize = QFileInfo(result.baseImagePath).size();
    return result.baseSize < result.group->extent ? GroupResult::BaseTooShort : GroupResult::Ready;
}

void checkFonts(const GroupJob &job, GroupResult &result)
{
    const FontGroup &group = *job.group;
    result.slotOutcomes.fill(GroupResult::SlotMissing, group.slotCount);
    for (int i = 0; i < group.slotCount; ++i) {
        const QString &path = job.fontFiles[i];
        // An empty entry goes in first, before any continue, so that fontFiles keeps one entry per
        // slot and stays aligned with slotOutcomes.
        result.fontFiles << QString();
        switch (fileKind(path)) {
        case FileKind::Missing:
            continue;
        case FileKind::Other:
            result.slotOutcomes[i] = GroupResult::SlotNotRegular;
            result.fontFiles[i] = path;
            continue;
        case FileKind::Regular:
            break;
        }
        result.fontFiles[i] = path;
        // The sum is made in 64 bits. With an offset of 100 and a size of 50, a file of 149 bytes
        // is short and one of 150 is enough.
        const qint64 needed = qint64(group.srcAddr[i]) + group.srcSize[i];
        result.slotOutcomes[i] = QFileInfo(path).size() < needed ? GroupResult::SlotShort
                                                                 : GroupResult::SlotWritten;
    }
}

} // namespace

GroupResult checkGroup(const GroupJob &job)
{
    GroupResult result;
    result.group = job.group;
    const QString &imageDirectory = job.imageDirectory.isEmpty() ? job.directory : job.imageDirectory;
    result.imagePath = imageDirectory + QLatin1Char('/') + QLatin1String(job.group->imageName);
    result.baseImagePath = job.baseImagePath;
    if (job.directory.isEmpty())
        return result;

    checkFonts(job, result);

    // Set before the check, so that a refusal from checkBase() already names its file.
    result.problemFile = result.baseImagePath;
    result.outcome = checkBase(result);
    if (result.outcome != GroupResult::Ready)
        return result;

    result.problemFile = result.imagePath;
    const FileKind image = fileKind(result.imagePath);
    if (image == FileKind::Other) {
        result.outcome = GroupResult::ImageNotRegular;
        return result;
    }
    // An image that does not exist yet cannot be the same file as an existing input, so the
    // comparison is needed just for one that is there.
    if (image == FileKind::Regular) {
        // Writing the image must never change one of its own inputs.
        QStringList inputs = result.fontFiles;
        inputs.prepend(result.baseImagePath);
        for (const QString &input : qAsConst(inputs)) {
            if (sameFile(result.imagePath, input)) {
                result.outcome = GroupResult::ImageIsInput;
                result.problemFile = input;
                return result;
            }
        }
    }

    if (result.fontsWritten() == 0) {
        result.outcome = GroupResult::NoFonts;
        result.problemFile = job.directory;
        return result;
    }
    result.problemFile.clear();
    return result;
}
