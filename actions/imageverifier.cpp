/*
 * Compares an existing font image with the bytes its inputs call for and writes nothing. The
 * inputs are first judged by checkGroup(), then the image and the base image are opened, the slots
 * are compared in order, and last the bytes from the group's extent on. These comparisons share
 * one RangeComparer, which records a failed read in the same VerifyResult that the caller fills.
 * An offset of -1 therefore means "no difference" only while `problem` is None.
 */
#include "imageverifier.h"

#include "fileprobe.h"
#include "fontslots.h"

#include <QFile>

#include <algorithm>

bool VerifyResult::matches() const
{
    // A comparison that stopped early leaves slots at -1, or no slots at all, and all_of() is true
    // of an empty list, so `problem` has to be tested too. The size test catches an image that
    // runs on past the base image's end, which the byte comparison does not reach.
    return problem == None && imageSize == inputs.baseSize && outsideMismatch < 0
        && std::all_of(slotMismatch.begin(), slotMismatch.end(), [](qint64 at) { return at < 0; });
}

namespace {

constexpr qint64 chunkSize = 64 * 1024;

// Compares `length` bytes of the image from `imageAt` with `length` bytes of
// `source` from `sourceAt`, in chunks. Returns the image offset of the first
// difference, or -1. Bytes the image lacks count as differing; the source is
// known to hold them all.
class RangeComparer
{
public:
    RangeComparer(QFile &image, VerifyResult &result)
        : m_image(image), m_result(result), m_imageChunk(int(chunkSize), '\0'),
          m_sourceChunk(int(chunkSize), '\0')
    {
    }

    qint64 firstDifference(qint64 imageAt, QFile &source, qint64 sourceAt, qint64 length)
    {
        if (!m_image.seek(imageAt))
            return unreadable(m_image);
        if (!source.seek(sourceAt))
            return unreadable(source);
        for (qint64 done = 0; done < length;) {
            // The last chunk is cut to what is left: 150000 bytes are read as 65536, 65536 and
            // 18928.
            const qint64 want = qMin(chunkSize, length - done);
            const qint64 got = m_image.read(m_imageChunk.data(), want);
            if (got < 0)
                return unreadable(m_image);
            const qint64 expected = source.read(m_sourceChunk.data(), want);
            if (expected != want)
                return unreadable(source);
            // Only the bytes the image gave are compared, so a difference ahead of the image's end
            // is found before the end itself is reported.
            const auto end = m_imageChunk.constBegin() + got;
            const auto mismatch = std::mismatch(m_imageChunk.constBegin(), end, m_sourceChunk.constBegin());
            if (mismatch.first != end)
                return imageAt + done + (mismatch.first - m_imageChunk.constBegin());
            if (got < want)
                return imageAt + done + got; // the image ends here
            done += want;
        }
        return -1;
    }

private:
    qint64 unreadable(QFile &file)
    {
        // The first failure is kept; a later one would hide the file that caused it.
        if (m_result.problem == VerifyResult::None) {
            m_result.problem = VerifyResult::Unreadable;
            m_result.failedFile = file.fileName();
            // A short read is no error to QFile, so it needs a reason of its own.
            m_result.reason = file.error() != QFile::NoError
                    ? file.errorString()
                    : QStringLiteral("the file ended early");
        }
        return -1;
    }

    QFile &m_image;
    VerifyResult &m_result;
    QByteArray m_imageChunk;
    QByteArray m_sourceChunk;
};

} // namespace

VerifyResult verifyImage(const GroupJob &job)
{
    VerifyResult result;
    result.inputs = checkGroup(job);
    const GroupResult &inputs = result.inputs;
    if (inputs.outcome != GroupResult::Ready) {
        result.problem = VerifyResult::InputsRefused;
        return result;
    }
    if (fileKind(inputs.imagePath) == FileKind::Missing) {
        result.problem = VerifyResult::ImageMissing;
        return result;
    }

    QFile image(inputs.imagePath), base(inputs.baseImagePath);
    for (QFile *file : { &image, &base }) {
        if (!file->open(QIODevice::ReadOnly)) {
            result.problem = VerifyResult::Unreadable;
            result.failedFile = file->fileName();
            result.reason = file->errorString();
            return result;
        }
    }
    result.imageSize = image.size();
    RangeComparer compare(image, result);

    const FontGroup &group = *inputs.group;
    // Filled before the loop, so that the list has an entry per slot even when the loop stops
    // early.
    result.slotMismatch.fill(-1, group.slotCount);
    for (int i = 0; i < group.slotCount && result.problem == VerifyResult::None; ++i) {
        const qint64 des = group.desAddr[i], length = group.srcSize[i];
        qint64 fromFont = 0;
        QFile font(inputs.fontFiles.at(i));
        const GroupResult::SlotOutcome slot = inputs.slotOutcomes.at(i);
        if (slot == GroupResult::SlotWritten || slot == GroupResult::SlotShort) {
            if (!font.open(QIODevice::ReadOnly)) {
                result.problem = VerifyResult::Unreadable;
                result.failedFile = font.fileName();
                result.reason = font.errorString();
                break;
            }
            // With 1000 bytes in the font file, srcAddr 200 and srcSize 1000, 800 bytes come from
            // the font and the last 200 from the base image. A file that ends before srcAddr gives
            // a negative difference, held at 0.
            fromFont = qBound(qint64(0), font.size() - group.srcAddr[i], length);
        }
        // A font file that ends early leaves the rest of its range to the base.
        qint64 at = fromFont > 0 ? compare.firstDifference(des, font, group.srcAddr[i], fromFont) : -1;
        if (at < 0 && fromFont < length)
            at = compare.firstDifference(des + fromFont, base, des + fromFont, length - fromFont);
        result.slotMismatch[i] = at;
    }
    if (result.problem == VerifyResult::None) {
        // Limited to what both files hold; a difference in length is left to matches().
        const qint64 outside = qMin(result.imageSize, inputs.baseSize) - group.extent;
        if (outside > 0)
            result.outsideMismatch = compare.firstDifference(group.extent, base, group.extent, outside);
    }
    return result;
}
