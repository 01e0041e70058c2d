/*
 * Builds font images by copying a base image to a new file and laying the font ranges over it.
 * run() checks both groups first and hands each result to build(), which copies, calls overlay()
 * and then commits. The GroupResult travels through all of these steps: its outcome decides
 * whether the next one happens, and its slot outcomes are updated to what was really moved. Until
 * commit() succeeds, the work stays in the file owned by the CopyResult, so returning early drops
 * it.
 */
#include "actions/images/fontimagebuilder.h"

#include "actions/files/fileprobe.h"
#include "model/fontslots.h"

#include <QDataStream>
#include <QDebug>
#include <QFile>

FontImageBuilder::FontImageBuilder(CopyFunction copy)
    : m_copy(std::move(copy))
{
}

QVector<GroupResult> FontImageBuilder::run(const GroupJob &large, const GroupJob &small)
{
    // Both groups are checked before either is written.
    QVector<GroupResult> results = checkRun({ large, small });
    // The result of the joint check is passed on. Calling the one-argument build() here would
    // check each group alone and lose the comparison with the other group's files.
    results[0] = build(large, results.at(0));
    results[1] = build(small, results.at(1));
    qDebug() << " done.";
    return results;
}

GroupResult FontImageBuilder::build(const GroupJob &job)
{
    return build(job, checkGroup(job));
}

GroupResult FontImageBuilder::build(const GroupJob &job, GroupResult result)
{
    if (result.outcome != GroupResult::Ready) {
        // Not chosen, or refused: nothing is written, and the trace says no
        // more than the folder.
        qDebug() << job.directory;
        if (result.outcome == GroupResult::NotSelected)
            qDebug() << "not select path";
        return result;
    }

    // Writes to the target resolved during the check instead of resolving imagePath a second time.
    CopyResult copied = m_copy(result.baseImagePath, result.imageTarget);
    qDebug() << job.directory;
    switch (copied.status) {
    case CopyStatus::Copied:
        break;
    case CopyStatus::SourceUnavailable:
    case CopyStatus::ReadFailed:
        fail(result, GroupResult::ReadFailed, copied.failedFile, copied.reason);
        return result;
    case CopyStatus::DestinationUnavailable:
    case CopyStatus::WriteFailed:
        fail(result, GroupResult::WriteFailed, copied.failedFile, copied.reason);
        return result;
    }

    // The file belongs to `copied`, which therefore has to outlive both the overlay and the
    // commit.
    ReplacingFile &image = *copied.file;
    overlay(image, result);
    if (result.failed())
        return result; // the new file is discarded with `copied`

    if (!image.commit()) {
        fail(result, GroupResult::WriteFailed, result.imagePath, image.errorString());
        return result;
    }
    result.outcome = GroupResult::Built;
    result.warning = image.warning();
    result.unsyncedReason = image.syncFailure();
    return result;
}

void FontImageBuilder::overlay(ReplacingFile &file, GroupResult &result)
{
    const FontGroup &group = *result.group;
    QIODevice &image = file.device();
    // The stream writes at the device's current position, so the seek at the start of each pass
    // decides where the block fallback puts its bytes.
    QDataStream out(&image);

    for (int i = 0; i < group.slotCount; ++i) {
        if (!image.seek(group.slot(i).imageOffset)) {
            fail(result, GroupResult::WriteFailed, result.imagePath, image.errorString());
            return;
        }
        // Looked at again, as files may have changed since they were found.
        // Only regular files are opened: a pipe would block the run.
        const QString &path = result.fontFiles.at(i);
        const FileProbe probe = probeFile(path);
        if (probe.kind == FileKind::Unreachable) {
            fail(result, GroupResult::ReadFailed, path, probe.reason);
            return;
        }
        if (probe.kind != FileKind::Regular) {
            // Replaces the outcome predicted by the check, since the file may have gone in
            // between. Skipping the slot leaves the base image's bytes in it, which is why this is
            // no failure.
            result.slotOutcomes[i] = probe.kind == FileKind::Other ? GroupResult::SlotNotRegular
                                                                   : GroupResult::SlotMissing;
            continue;
        }
        QFile font(path);
        if (!font.open(QIODevice::ReadOnly)) {
            fail(result, GroupResult::ReadFailed, path, font.errorString());
            return;
        }
        qDebug() << i;
        qDebug() << "des address" << group.slot(i).imageOffset;
        qDebug() << "src address" << group.slot(i).sourceOffset;
        qDebug() << "src size" << group.slot(i).sourceSize;

        if (!font.seek(group.slot(i).sourceOffset)) {
            fail(result, GroupResult::ReadFailed, path, font.errorString());
            return;
        }
        // The kernel moves the slot where it can; elsewhere it goes in
        // 1024-byte blocks.
        const qint32 length = group.slot(i).sourceSize;
        // Both ways of copying report through this one structure, so the error handling and the
        // length test below serve either.
        TransferResult moved;
        int error = 0;
        switch (copyInKernel(font.handle(), group.slot(i).sourceOffset, file.handle(), group.slot(i).imageOffset,
                             length, &moved.bytesMoved, &error)) {
        case KernelCopy::Done:
            break;
        case KernelCopy::ReadFailed:
            moved.readFailed = true;
            moved.reason = qt_error_string(error);
            break;
        case KernelCopy::WriteFailed:
            moved.writeFailed = true;
            moved.reason = qt_error_string(error);
            break;
        case KernelCopy::Unsupported: {
            // The fallback takes no offsets and carries on from the positions that the two seek()
            // calls set.
            QDataStream in(&font);
            moved = transferBlocks(in, out, length, m_buffer);
            break;
        }
        }
        if (moved.readFailed) {
            fail(result, GroupResult::ReadFailed, path, moved.reason);
            return;
        }
        if (moved.writeFailed) {
            fail(result, GroupResult::WriteFailed, result.imagePath, moved.reason);
            return;
        }
        // Fewer bytes without an error means that the font file ended early. The slot's tail keeps
        // the base image's bytes and the build goes on: 600 of 1000 bytes moved gives SlotShort.
        result.slotOutcomes[i] = moved.bytesMoved == length ? GroupResult::SlotWritten : GroupResult::SlotShort;
    }
}

// Records the failure without stopping anything, so callers must return right after it. build()
// notices a failed overlay through failed(), which recognises ReadFailed and WriteFailed and no
// other outcome.
void FontImageBuilder::fail(GroupResult &result, GroupResult::Outcome outcome, const QString &file,
                            const QString &reason)
{
    result.outcome = outcome;
    result.problemFile = file;
    result.reason = reason;
}
