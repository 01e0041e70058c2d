/*
 * Compares an existing image with what a build from the same inputs would produce, without
 * building one. verifyRun() has the inputs checked as for a build, and verifyChecked() then
 * compares each slot with its font file, or with the base image where the font gives no bytes, and
 * finally the part after the slots with the base. RangeComparer does the reading, notes the first
 * differing offset and feeds a GlyphTally. Read errors go into the shared VerifyResult, whose
 * problem field stops further slots.
 */
#include "actions/images/imageverifier.h"

#include "actions/files/blocktransfer.h"
#include "actions/files/fileprobe.h"
#include "actions/images/fontfiles.h"
#include "model/fontslots.h"
#include "model/glyphlayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

bool VerifyResult::matches() const
{
    // The sizes must be compared as well, because the outside comparison covers just the length
    // that image and base have in common.
    return problem == None && imageSize == inputs.baseSize && outsideMismatch < 0
            && std::all_of(slotMismatch.begin(), slotMismatch.end(), [](qint64 at) { return at < 0; });
}

namespace {

// Counts the glyphs of one slot in which differences fall.
struct GlyphTally
{
    qint64 slotStart;
    int bytesPerGlyph;
    int glyphs;
    int first = -1;
    int count = 0;
    int last = -1;

    // With slotStart 1000 and 32 bytes per glyph, offset 1070 lies in glyph 2, and nextGlyph()
    // gives 1096.
    int glyphAt(qint64 offset) const { return int((offset - slotStart) / bytesPerGlyph); }
    // Where the next glyph starts, so the search for differences goes on there.
    qint64 nextGlyph(qint64 offset) const { return slotStart + qint64(glyphAt(offset) + 1) * bytesPerGlyph; }
    void add(int from, int to) // glyphs from..to, inclusive
    {
        // Glyphs already counted are skipped, as one glyph can differ on both sides of a chunk
        // border or of the join between font and base. After last = 4, add(4, 6) counts 5 and 6.
        // This relies on differences arriving in ascending order.
        from = qMax(from, last + 1);
        // Bytes behind the last glyph are differences but belong to no glyph. A tally with 0
        // glyphs therefore counts nothing.
        to = qMin(to, glyphs - 1);
        if (from > to)
            return;
        if (first < 0)
            first = from;
        count += to - from + 1;
        last = to;
    }
};

// Compares `length` bytes of the image from `imageAt` with `length` bytes of
// `source` from `sourceAt`, in chunks. Returns the image offset of the first
// difference, or -1, and adds every glyph that differs to `tally`. Bytes the
// image lacks count as differing; the source is known to hold them all.
class RangeComparer
{
public:
    RangeComparer(QFile &image, VerifyResult &result)
        : m_image(image),
          m_result(result),
          m_imageChunk(chunkSize, '\0'),
          m_sourceChunk(chunkSize, '\0')
    {
    }

    qint64 firstDifference(qint64 imageAt, QFile &source, qint64 sourceAt, qint64 length, GlyphTally &tally)
    {
        if (!m_image.seek(imageAt))
            return unreadable(m_image);
        if (!source.seek(sourceAt))
            return unreadable(source);
        qint64 first = -1;
        for (qint64 done = 0; done < length;) {
            const qint64 want = qMin(qint64(chunkSize), length - done);
            const qint64 got = m_image.read(m_imageChunk.data(), want);
            if (got < 0)
                return unreadable(m_image);
            const qint64 expected = source.read(m_sourceChunk.data(), want);
            // The caller limits the length to what the source holds, so a short read here is a
            // problem with the source and not a difference in the image.
            if (expected != want)
                return unreadable(source);
            const qint64 chunkAt = imageAt + done;
            const auto begin = m_imageChunk.constBegin();
            for (qint64 at = 0; at < got;) {
                const auto mismatch = std::mismatch(begin + at, begin + got, m_sourceChunk.constBegin() + at);
                if (mismatch.first == begin + got)
                    break;
                const qint64 offset = chunkAt + (mismatch.first - begin);
                if (first < 0)
                    first = offset;
                tally.add(tally.glyphAt(offset), tally.glyphAt(offset));
                // One difference settles a glyph, so the rest of it is skipped. The result may lie
                // beyond this chunk, which ends the inner loop.
                at = tally.nextGlyph(offset) - chunkAt;
            }
            if (got < want) { // the image ends here: the rest differs
                // For a range at 1000 of 320 bytes with 32-byte glyphs, an image ending at 1100
                // makes glyphs 3 to 9 count as differing.
                const qint64 end = chunkAt + got;
                if (first < 0)
                    first = end;
                tally.add(tally.glyphAt(end), tally.glyphAt(imageAt + length - 1));
                break;
            }
            done += want;
        }
        return first;
    }

private:
    // Keeps the first problem and ignores later ones. The -1 it returns also means "no
    // difference", so callers must look at the problem field before trusting an offset.
    qint64 unreadable(QFile &file)
    {
        if (m_result.problem == VerifyResult::None) {
            m_result.problem = VerifyResult::Unreadable;
            m_result.failedFile = file.fileName();
            m_result.reason = file.error() != QFile::NoError ? file.errorString()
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

QVector<VerifyResult> verifyRun(const QVector<GroupJob> &jobs)
{
    QVector<VerifyResult> results;
    for (const GroupResult &inputs : checkRun(jobs))
        results << verifyChecked(inputs);
    return results;
}

VerifyResult verifyChecked(const GroupResult &checked)
{
    VerifyResult result;
    result.inputs = checked;
    const GroupResult &inputs = result.inputs;
    if (inputs.outcome != GroupResult::Ready) {
        result.problem = VerifyResult::InputsRefused;
        return result;
    }
    // Absence is the one state to test for here, because a Ready result has already ruled out a
    // folder, device or pipe at this path.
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
    result.slotMismatch.fill(-1, group.slotCount);
    result.firstGlyph.fill(-1, group.slotCount);
    result.glyphsDiffering.fill(0, group.slotCount);
    for (int i = 0; i < group.slotCount && result.problem == VerifyResult::None; ++i) {
        const qint64 des = group.slot(i).imageOffset, length = group.slot(i).sourceSize;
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
            // The number of slot bytes the font supplies. With offset 100 and length 50, a file of
            // 120 bytes gives 20 and leaves 30 to the base; one of 90 bytes gives 0.
            fromFont = qBound(qint64(0), font.size() - group.slot(i).sourceOffset, length);
        }
        // A font file that ends early leaves the rest of its range to the base.
        const GlyphLayout &layout = glyphLayout(group, i);
        // One tally serves both the font part and the base part, so a glyph lying across the join
        // is counted once.
        GlyphTally tally { des, layout.bytesPerGlyph(), layout.glyphs() };
        qint64 at = fromFont > 0 ? compare.firstDifference(des, font, group.slot(i).sourceOffset, fromFont, tally) : -1;
        if (fromFont < length) {
            const qint64 rest = compare.firstDifference(des + fromFont, base, des + fromFont, length - fromFont, tally);
            // The font part comes first in the slot, so a difference found there is the earlier
            // one.
            at = at < 0 ? rest : at;
        }
        result.slotMismatch[i] = at;
        result.firstGlyph[i] = tally.first;
        result.glyphsDiffering[i] = tally.count;
    }
    if (result.problem == VerifyResult::None) {
        // With an extent of 1000, an image of 1500 and a base of 1800 bytes, 500 bytes are
        // compared, and matches() fails on the sizes. An image that ends within the slots gives a
        // negative number and is not compared here.
        const qint64 outside = qMin(result.imageSize, inputs.baseSize) - group.extent;
        if (outside > 0) {
            // No glyphs exist out here, so this tally is a placeholder with one-byte steps.
            GlyphTally none { group.extent, 1, 0 };
            result.outsideMismatch = compare.firstDifference(group.extent, base, group.extent, outside, none);
        }
    }
    return result;
}

// Returns false and leaves *result untouched when the image is not the one the group would have in
// that folder.
bool verifyBesideFonts(const FontGroup &group, const QString &imagePath, VerifyResult *result)
{
    const QFileInfo image(imagePath);
    const QString directory = image.path();
    if (fileIdentity(directory + QLatin1Char('/') + QLatin1String(group.imageName)) != fileIdentity(imagePath))
        return false;
    // Must have slotCount entries, since findFontFiles() writes through the bare pointer, and must
    // live until verifyRun() returns, since the job keeps just that pointer.
    QVector<QString> fonts(group.slotCount);
    findFontFiles(group, directory, fonts.data());
    // The base folder is looked for beside the image's folder: for an image in /a/b it is directly
    // under /a.
    const QString baseDir = QDir::cleanPath(directory + QLatin1String("/../") + group.baseFolderName());
    *result = verifyRun({ groupJob(group, directory, fonts.constData(), baseDir) }).at(0);
    return true;
}
