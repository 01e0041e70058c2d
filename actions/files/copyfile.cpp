/*
 * Copies a whole file into a ReplacingFile and hands that back uncommitted. copyFileTo() opens the
 * source, then the new file, and offers both to copyInKernel(); if that answers Unsupported,
 * having moved nothing, transferBlocks() moves the bytes instead. Either way the count moved must
 * equal the size taken at the start. A failure returns no file, only the status, the file it is
 * about and the reason.
 */
#include "actions/files/copyfile.h"

#include "actions/files/blocktransfer.h"
#include "actions/files/writeset.h"

#include <QDataStream>
#include <QDebug>
#include <QFile>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <unistd.h>
#endif

namespace {

bool kernelCopyAllowed = true;

CopyResult failure(CopyStatus status, const QString &file, const QString &reason)
{
    CopyResult result;
    result.status = status;
    result.failedFile = file;
    result.reason = reason;
    return result;
}

} // namespace

void setKernelCopyAllowed(bool allowed)
{
    kernelCopyAllowed = allowed;
}

KernelCopy copyInKernel(int in, qint64 from, int out, qint64 to, qint64 length, qint64 *copied, int *error)
{
    *copied = 0;
#ifdef Q_OS_LINUX
    if (!kernelCopyAllowed)
        return KernelCopy::Unsupported;
    // The kernel advances these two offsets itself, so a retry or a further round carries on where
    // the last one stopped.
    loff_t inOffset = from, outOffset = to;
    while (*copied < length) {
        const ssize_t moved = ::copy_file_range(in, &inOffset, out, &outOffset, size_t(length - *copied), 0);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved < 0) {
            *error = errno;
            const bool unsupported = errno == ENOSYS || errno == EXDEV || errno == EINVAL || errno == EOPNOTSUPP
                    || errno == EBADF || errno == ETXTBSY;
            // Falling back is only right while nothing has moved: EXDEV on the first call gives
            // Unsupported, but EINVAL after 4096 bytes gives ReadFailed, because the caller would
            // start again from the first byte.
            if (unsupported && *copied == 0)
                return KernelCopy::Unsupported;
            // Only a failure to store comes from the new file.
            const bool storing = errno == ENOSPC || errno == EFBIG || errno == EDQUOT;
            return storing ? KernelCopy::WriteFailed : KernelCopy::ReadFailed;
        }
        if (moved == 0)
            break; // the source ended early
        *copied += moved;
    }
    return KernelCopy::Done;
#else
    Q_UNUSED(in)
    Q_UNUSED(from)
    Q_UNUSED(out)
    Q_UNUSED(to)
    Q_UNUSED(length)
    Q_UNUSED(error)
    return KernelCopy::Unsupported;
#endif
}

CopyResult copyFileTo(const QString &source, const ResolvedTarget &destination)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return failure(CopyStatus::SourceUnavailable, source, in.errorString());
    qDebug() << source << "open ok";

    // The copy goes into a new file beside the destination, so that the
    // destination keeps its bytes until a whole new image is ready.
    auto out = std::make_unique<ReplacingFile>(destination);
    if (!out->open())
        return failure(CopyStatus::DestinationUnavailable, destination.asked(), out->errorString());
    qDebug() << destination.asked() << "open ok";

    const qint64 length = in.size();
    qint64 copied = 0;
    int error = 0;
    switch (copyInKernel(in.handle(), 0, out->handle(), 0, length, &copied, &error)) {
    case KernelCopy::Done:
        // The kernel copy left the new file's own position at 0; without this seek, whatever the
        // caller appends would overwrite the start of the copy.
        if (!out->device().seek(copied))
            return failure(CopyStatus::WriteFailed, destination.asked(), out->errorString());
        break;
    case KernelCopy::ReadFailed:
        return failure(CopyStatus::ReadFailed, source, qt_error_string(error));
    case KernelCopy::WriteFailed:
        return failure(CopyStatus::WriteFailed, destination.asked(), qt_error_string(error));
    case KernelCopy::Unsupported: {
        char buffer[blockSize];
        QDataStream inStream(&in);
        QDataStream outStream(&out->device());
        // On Unix the new file gathers small writes, so the last bytes may not have reached the
        // system when this returns. A failure to store them shows at the next seek or at commit.
        const TransferResult moved = transferBlocks(inStream, outStream, length, buffer);
        if (moved.readFailed)
            return failure(CopyStatus::ReadFailed, source, moved.reason);
        if (moved.writeFailed)
            return failure(CopyStatus::WriteFailed, destination.asked(), moved.reason);
        copied = moved.bytesMoved;
        break;
    }
    }
    // A source that shrank during the copy ends here: 4096 bytes moved of a size of 5000 is
    // ReadFailed. Bytes added after the size was taken are not copied.
    if (copied != length) {
        return failure(CopyStatus::ReadFailed, source,
                       QStringLiteral("ended after %1 of %2 bytes").arg(copied).arg(length));
    }

    CopyResult result;
    result.status = CopyStatus::Copied;
    result.file = std::move(out);
    return result;
}
