#include "imageverifier.h"

#include "fontslots.h"

#include <QFile>

#include <algorithm>

bool VerifyResult::ok() const
{
    return problem == None && imageSize == baseSize && outsideMismatch < 0
        && std::all_of(slotMismatch.begin(), slotMismatch.end(), [](qint64 at) { return at < 0; });
}

namespace {

// First offset in [from, to) where `actual` differs from `expected`, or -1.
// Offsets past the end of `actual` count as differing.
qint64 firstDifference(const QByteArray &actual, const QByteArray &expected, qint64 from, qint64 to)
{
    const qint64 comparable = qMin(to, qint64(actual.size()));
    const auto begin = actual.constBegin() + from;
    if (from < comparable) {
        const auto end = actual.constBegin() + comparable;
        const auto mismatch = std::mismatch(begin, end, expected.constBegin() + from);
        if (mismatch.first != end)
            return from + (mismatch.first - begin);
    }
    return comparable < to ? qMax(from, comparable) : -1;
}

bool readAll(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFile::NoError;
}

} // namespace

VerifyResult verifyImage(const FontGroup &group, const QString &imagePath, const QString &basePath,
                         const QString *fontFiles)
{
    VerifyResult result;
    QByteArray image, expected;
    if (!QFile::exists(imagePath)) {
        result.problem = VerifyResult::ImageMissing;
        return result;
    }
    if (!QFile::exists(basePath)) {
        result.problem = VerifyResult::BaseMissing;
        return result;
    }
    if (!readAll(imagePath, image) || !readAll(basePath, expected)) {
        result.problem = VerifyResult::Unreadable;
        return result;
    }
    result.imageSize = image.size();
    result.baseSize = expected.size();

    // What a build writes: the base image with each font's range laid over it.
    expected.resize(int(qMax(qint64(expected.size()), group.extent)));
    for (int i = 0; i < group.slotCount; ++i) {
        QFile font(fontFiles[i]);
        if (fontFiles[i].isEmpty() || !font.open(QIODevice::ReadOnly) || !font.seek(group.srcAddr[i]))
            continue;
        const QByteArray range = font.read(group.srcSize[i]);
        std::copy(range.begin(), range.end(), expected.begin() + group.desAddr[i]);
    }

    result.slotMismatch.resize(group.slotCount);
    for (int i = 0; i < group.slotCount; ++i) {
        result.slotMismatch[i] = firstDifference(image, expected, group.desAddr[i],
                                                 qint64(group.desAddr[i]) + group.srcSize[i]);
    }
    result.outsideMismatch = firstDifference(image, expected, group.extent,
                                             qMin(result.imageSize, result.baseSize));
    return result;
}
