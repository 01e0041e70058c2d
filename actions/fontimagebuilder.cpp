/*
 * Turns each group's job into an image file and a GroupResult that says how far it got. run()
 * takes two jobs in turn; build() copies the base image into place, and overlay() then writes font
 * slices over it at fixed addresses. The base has to be there first, since bytes outside the
 * slices stay as copied. The slots share one block buffer, so a builder must not run on two
 * threads at once.
 */
#include "fontimagebuilder.h"

#include "fontslots.h"

#include <QDataStream>
#include <QDebug>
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

FontImageBuilder::FontImageBuilder(CopyFunction copy)
    : m_copy(std::move(copy))
{
}

QVector<GroupResult> FontImageBuilder::run(const GroupJob &large, const GroupJob &small)
{
    QVector<GroupResult> results;
    results << build(large) << build(small);
    qDebug() << " done.";
    return results;
}

GroupResult FontImageBuilder::build(const GroupJob &job)
{
    GroupResult result;
    result.group = job.group;
    result.imagePath = job.directory + QLatin1Char('/') + QLatin1String(job.group->imageName);
    result.baseImagePath = job.baseImagePath;

    CopyStatus copied = CopyStatus::SourceUnavailable;
    // With no directory, imagePath is just "/" plus the image name, so the copy must not run. The
    // result then keeps its default outcome, NotSelected.
    if (!job.directory.isEmpty())
        copied = m_copy(result.baseImagePath, result.imagePath);
    qDebug() << job.directory;
    if (job.directory.isEmpty()) {
        qDebug() << "not select path";
        return result;
    }

    switch (copied) {
    case CopyStatus::Copied:
        overlay(job, result);
        break;
    case CopyStatus::SourceUnavailable:
        // Without its base, an image would erase the device's boot part.
        result.outcome = GroupResult::BaseMissing;
        break;
    case CopyStatus::DestinationUnavailable:
    case CopyStatus::TransferFailed:
        result.outcome = GroupResult::WriteFailed;
        break;
    }
    return result;
}

void FontImageBuilder::overlay(const GroupJob &job, GroupResult &result)
{
    const FontGroup &group = *job.group;
    QFile image(result.imagePath);
    // ReadWrite keeps the copied base; WriteOnly alone would truncate it.
    if (!image.open(QIODevice::ReadWrite)) {
        result.outcome = GroupResult::WriteFailed;
        return;
    }
    QDataStream out(&image);
    // SlotMissing stays for a font that does not open and for the slots after a failed transfer.
    result.slotOutcomes.fill(GroupResult::SlotMissing, group.slotCount);

    bool failed = false;
    for (int i = 0; i < group.slotCount && !failed; ++i) {
        image.seek(group.desAddr[i]);
        QFile font(job.fontFiles[i]);
        if (!font.open(QIODevice::ReadOnly))
            continue;
        qDebug() << i;
        qDebug() << "des address" << group.desAddr[i];
        qDebug() << "src address" << group.srcAddr[i];
        qDebug() << "src size" << group.srcSize[i];

        const qint32 length = group.srcSize[i];
        TransferResult moved;
        if (font.seek(group.srcAddr[i])) {
            QDataStream in(&font);
            moved = transferBlocks(in, out, length, m_buffer);
        }
        failed = moved.failed();
        // A slice of 2048 bytes of which 1500 were moved becomes SlotShort.
        result.slotOutcomes[i] = moved.bytesMoved == length ? GroupResult::SlotWritten
                                                     : GroupResult::SlotShort;
    }

    // flush() stands first so that it runs even after a failed transfer.
    failed = !image.flush() || failed;
    image.close();
    result.outcome = failed || image.error() != QFile::NoError ? GroupResult::WriteFailed
                                                                    : GroupResult::Built;
}
