#include "copyfile.h"

#include "blocktransfer.h"
#include "fileprobe.h"

#include <QDataStream>
#include <QDebug>
#include <QFile>

namespace {

CopyResult failure(CopyStatus status, const QString &file, const QString &reason)
{
    CopyResult result;
    result.status = status;
    result.failedFile = file;
    result.reason = reason;
    return result;
}

} // namespace

CopyResult copyFileInBlocks(const QString &source, const QString &destination)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return failure(CopyStatus::SourceUnavailable, source, in.errorString());
    qDebug() << source << "open ok";

    // The copy goes into a new file beside the destination, so that the
    // destination keeps its bytes until a whole new image is ready.
    const WriteTarget target = resolveWriteTarget(destination);
    if (!target.problem.isEmpty())
        return failure(CopyStatus::DestinationUnavailable, destination, target.problem);
    auto out = std::make_unique<ReplacingFile>(target.path);
    if (!out->open())
        return failure(CopyStatus::DestinationUnavailable, destination, out->errorString());
    qDebug() << destination << "open ok";

    const qint64 length = in.size();
    char buffer[blockSize];
    QDataStream inStream(&in);
    QDataStream outStream(&out->device());
    const TransferResult moved = transferBlocks(inStream, outStream, length, buffer);

    if (moved.readFailed)
        return failure(CopyStatus::ReadFailed, source, moved.reason);
    // Buffered writes only fail for good when they reach the disk, and only
    // then does the system's reason reach the file's error string.
    const bool flushed = out->device().flush();
    if (moved.writeFailed || !flushed)
        return failure(CopyStatus::WriteFailed, destination, out->errorString());
    if (moved.bytesMoved != length) {
        return failure(CopyStatus::ReadFailed, source,
                       QStringLiteral("ended after %1 of %2 bytes").arg(moved.bytesMoved).arg(length));
    }

    CopyResult result;
    result.status = CopyStatus::Copied;
    result.file = std::move(out);
    return result;
}
