#include "actions/images/groupcheck.h"

#include "actions/files/fileprobe.h"
#include "actions/images/fontfiles.h"
#include "model/fontslots.h"
#include "model/glyphlayout.h"

#include <QFile>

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
        const qint64 needed = qint64(group.slot(i).sourceOffset) + group.slot(i).sourceSize;
        result.slotOutcomes[i] = font.size < needed ? GroupResult::SlotShort : GroupResult::SlotWritten;
    }
}

// The base image and every font file a job reads, as far as they exist.
QStringList inputsOf(const GroupJob &job)
{
    QStringList inputs { job.baseImagePath };
    for (int i = 0; i < job.group->slotCount; ++i)
        inputs << job.fontFiles[i];
    return inputs;
}

// The image's own place, checked with every input and every other image of
// the run: where writing it really writes, and what stands there.
void checkImages(const QVector<GroupJob> &jobs, QVector<GroupResult> &results)
{
    WriteSet writes;
    for (const GroupJob &job : jobs) {
        if (job.directory.isEmpty())
            continue;
        for (const QString &input : inputsOf(job))
            writes.addInput(input);
    }
    // Every chosen group's image, also of a group refused for another
    // reason: two groups must never write one file.
    QVector<int> groupOf;
    QVector<int> targetOf(results.size(), -1);
    for (int g = 0; g < results.size(); ++g) {
        if (results.at(g).outcome == GroupResult::NotSelected)
            continue;
        targetOf[g] = writes.addTarget(results.at(g).imagePath);
        groupOf << g;
    }
    writes.check();

    for (int g = 0; g < results.size(); ++g) {
        GroupResult &result = results[g];
        if (targetOf.at(g) < 0)
            continue;
        const WriteRefusal &refusal = writes.refusal(targetOf.at(g));
        if (result.outcome != GroupResult::Ready)
            continue;
        switch (refusal.kind) {
        case WriteRefusal::None:
        case WriteRefusal::OtherName:
        case WriteRefusal::TooLarge:
            result.imageTarget = writes.target(targetOf.at(g));
            break;
        case WriteRefusal::Unreachable:
        case WriteRefusal::ReadOnly:
            refuse(result, GroupResult::ImageUnreachable, result.imagePath, refusal.reason);
            break;
        case WriteRefusal::NotRegular:
            refuse(result, GroupResult::ImageNotRegular, result.imagePath);
            break;
        case WriteRefusal::IsInput:
            refuse(result, GroupResult::ImageIsInput, refusal.file);
            break;
        case WriteRefusal::SameTarget:
            refuse(result, GroupResult::ImageIsOtherImage, refusal.file);
            break;
        }
    }
    // The earlier of two groups that write one file is refused too.
    for (int t = 0; t < writes.targetCount(); ++t) {
        const WriteRefusal &refusal = writes.refusal(t);
        if (refusal.kind != WriteRefusal::SameTarget)
            continue;
        GroupResult &earlier = results[groupOf.at(refusal.other)];
        if (earlier.outcome == GroupResult::Ready)
            refuse(earlier, GroupResult::ImageIsOtherImage, results.at(groupOf.at(t)).imagePath);
    }
}

// The inputs of one group: its folder, its base image and its font files.
GroupResult checkInputs(const GroupJob &job)
{
    GroupResult result;
    result.group = job.group;
    const QString &imageDirectory = job.imageDirectory.isEmpty() ? job.directory : job.imageDirectory;
    result.baseImagePath = job.baseImagePath;
    // A group without a folder has no image path at all: one made from the
    // empty folder would name a file at the root of the file system.
    if (job.directory.isEmpty())
        return result;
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
    checkFonts(job, result);
    return result;
}

} // namespace

GroupJob groupJob(const FontGroup &group, const QString &directory, const QString *fontFiles, const QString &baseDir,
                  const QString &imageDirectory)
{
    return { &group, directory, fontFiles, baseImageIn(baseDir, group), imageDirectory };
}

GroupResult checkGroup(const GroupJob &job)
{
    return checkRun({ job }).at(0);
}

QVector<GroupResult> checkRun(const QVector<GroupJob> &jobs)
{
    QVector<GroupResult> results;
    for (const GroupJob &job : jobs)
        results << checkInputs(job);

    // Groups are written one after the other, so an image that is another
    // group's input or image would change that group's files: refused
    // before anything of the run is written. The inputs are taken from the
    // jobs: a group refused early (its base missing, say) still has font
    // files that another group must not write.
    checkImages(jobs, results);

    for (int g = 0; g < results.size(); ++g) {
        GroupResult &result = results[g];
        if (result.outcome == GroupResult::Ready && result.fontsWritten() == 0)
            refuse(result, GroupResult::NoFonts, jobs.at(g).directory);
        if (result.outcome == GroupResult::Ready)
            result.problemFile.clear();
    }
    return results;
}
