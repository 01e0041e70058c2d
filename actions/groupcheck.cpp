#include "groupcheck.h"

#include "fileprobe.h"
#include "fontslots.h"
#include "glyphlayout.h"

#include <QFile>

int GroupResult::fontsWritten() const
{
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

QVector<int> GroupResult::oversizedFonts() const
{
    QVector<int> oversized;
    for (int i = 0; i < fontSizes.size(); ++i) {
        if (fontSizes.at(i) > glyphLayout(*group, i).largestFontFile())
            oversized << i;
    }
    return oversized;
}

namespace {

void refuse(GroupResult &result, GroupResult::Outcome outcome, const QString &file, const QString &reason = QString())
{
    result.outcome = outcome;
    result.problemFile = file;
    result.reason = reason;
}

// A regular file that cannot be opened for reading fails the group now,
// before anything is written, instead of part-way.
bool readable(const QString &path, QString *reason)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        return true;
    *reason = file.errorString();
    return false;
}

void checkBase(GroupResult &result)
{
    const FileProbe base = probeFile(result.baseImagePath);
    switch (base.kind) {
    case FileKind::Missing:
        return refuse(result, GroupResult::BaseMissing, result.baseImagePath);
    case FileKind::Other:
        return refuse(result, GroupResult::BaseNotRegular, result.baseImagePath);
    case FileKind::Unreachable:
        return refuse(result, GroupResult::ReadFailed, result.baseImagePath, base.reason);
    case FileKind::Regular:
        break;
    }
    // Without the bytes past the slots an image would erase the device's
    // boot part when flashed.
    result.baseSize = base.size;
    if (result.baseSize < result.group->extent)
        return refuse(result, GroupResult::BaseTooShort, result.baseImagePath);
    QString reason;
    if (!readable(result.baseImagePath, &reason))
        refuse(result, GroupResult::ReadFailed, result.baseImagePath, reason);
}

// Each slot's expected outcome; a font file that is there but cannot be
// read fails the group.
void checkFonts(const GroupJob &job, GroupResult &result)
{
    const FontGroup &group = *job.group;
    result.slotOutcomes.fill(GroupResult::SlotMissing, group.slotCount);
    result.fontSizes.fill(-1, group.slotCount);
    for (int i = 0; i < group.slotCount; ++i) {
        const QString &path = job.fontFiles[i];
        result.fontFiles << QString();
        const FileProbe font = probeFile(path);
        if (font.kind == FileKind::Missing)
            continue;
        result.fontFiles[i] = path;
        if (font.kind == FileKind::Other) {
            result.slotOutcomes[i] = GroupResult::SlotNotRegular;
            continue;
        }
        QString reason = font.reason;
        if (font.kind == FileKind::Unreachable || !readable(path, &reason)) {
            if (result.outcome == GroupResult::Ready)
                refuse(result, GroupResult::ReadFailed, path, reason);
            continue;
        }
        result.fontSizes[i] = font.size;
        const qint64 needed = qint64(group.srcAddr[i]) + group.srcSize[i];
        result.slotOutcomes[i] = font.size < needed ? GroupResult::SlotShort : GroupResult::SlotWritten;
    }
}

// The image's own place: where writing it really writes, and what stands
// there.
void checkImage(GroupResult &result)
{
    const WriteTarget target = resolveWriteTarget(result.imagePath);
    if (!target.problem.isEmpty())
        return refuse(result, GroupResult::ImageUnreachable, result.imagePath, target.problem);
    result.imageTarget = target.path;
    const FileProbe image = probeFile(target.path);
    if (image.kind == FileKind::Other)
        return refuse(result, GroupResult::ImageNotRegular, result.imagePath);
    if (image.kind == FileKind::Unreachable)
        refuse(result, GroupResult::ImageUnreachable, result.imagePath, image.reason);
}

// The base image and every font file a group reads.
QStringList inputsOf(const GroupResult &result)
{
    QStringList inputs { result.baseImagePath };
    for (const QString &font : result.fontFiles) {
        if (!font.isEmpty())
            inputs << font;
    }
    return inputs;
}

} // namespace

GroupResult checkGroup(const GroupJob &job)
{
    GroupResult result;
    result.group = job.group;
    result.baseImagePath = job.baseImagePath;
    // A group without a folder has no image path at all: one made from the
    // empty folder would name a file at the root of the file system.
    if (job.directory.isEmpty())
        return result;
    const QString &imageDirectory = job.imageDirectory.isEmpty() ? job.directory : job.imageDirectory;
    result.imagePath = imageDirectory + QLatin1Char('/') + QLatin1String(job.group->imageName);

    result.outcome = GroupResult::Ready;
    const FileProbe folder = probeFile(job.directory + QLatin1String("/."));
    if (folder.kind == FileKind::Unreachable) {
        refuse(result, GroupResult::FolderUnreadable, job.directory, folder.reason);
        return result;
    }
    checkBase(result);
    if (result.outcome != GroupResult::Ready)
        return result;
    checkImage(result);
    if (result.outcome != GroupResult::Ready)
        return result;
    checkFonts(job, result);
    if (result.outcome != GroupResult::Ready)
        return result;

    // Writing the image must never change one of its own inputs.
    const QString image = fileIdentity(result.imageTarget);
    for (const QString &input : inputsOf(result)) {
        if (fileIdentity(input) == image) {
            refuse(result, GroupResult::ImageIsInput, input);
            return result;
        }
    }
    if (result.fontsWritten() == 0) {
        refuse(result, GroupResult::NoFonts, job.directory);
        return result;
    }
    result.problemFile.clear();
    return result;
}

QVector<GroupResult> checkRun(const QVector<GroupJob> &jobs)
{
    QVector<GroupResult> results;
    for (const GroupJob &job : jobs)
        results << checkGroup(job);

    // Groups are written one after the other, so an image that is another
    // group's input or image would change that group's files: refused
    // before anything of the run is written.
    // The inputs are taken from the jobs: a group refused early (its base
    // missing, say) still has font files that another group must not write.
    QVector<QPair<QString, QString>> inputs; // identity, path
    for (const GroupJob &job : jobs) {
        if (job.directory.isEmpty())
            continue;
        QStringList paths { job.baseImagePath };
        for (int i = 0; i < job.group->slotCount; ++i)
            paths << job.fontFiles[i];
        for (const QString &input : qAsConst(paths)) {
            if (!input.isEmpty() && probeFile(input).kind != FileKind::Missing)
                inputs << qMakePair(fileIdentity(input), input);
        }
    }
    // Every chosen group's image, also of a group refused for another
    // reason: two groups must never write one file.
    // A group not chosen has none, and nothing is looked up for it.
    QVector<QString> images;
    for (const GroupResult &result : qAsConst(results)) {
        QString image;
        if (result.outcome != GroupResult::NotSelected) {
            const WriteTarget target = resolveWriteTarget(result.imagePath);
            if (target.problem.isEmpty())
                image = fileIdentity(target.path);
        }
        images << image;
    }

    for (int g = 0; g < results.size(); ++g) {
        GroupResult &result = results[g];
        if (result.outcome != GroupResult::Ready)
            continue;
        const QString &image = images.at(g);
        for (const auto &input : qAsConst(inputs)) {
            if (input.first == image) {
                refuse(result, GroupResult::ImageIsInput, input.second);
                break;
            }
        }
        for (int other = 0; result.outcome == GroupResult::Ready && other < results.size(); ++other) {
            if (other != g && !image.isEmpty() && images.at(other) == image)
                refuse(result, GroupResult::ImageIsOtherImage, results.at(other).imagePath);
        }
    }
    return results;
}
