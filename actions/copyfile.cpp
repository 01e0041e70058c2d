#include "copyfile.h"

#include "blocktransfer.h"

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
    auto out = std::make_unique<QSaveFile>(destination);
    if (!out->open(QIODevice::WriteOnly))
        return failure(CopyStatus::DestinationUnavailable, destination, out->errorString());
    qDebug() << destination << "open ok";

    const qint64 length = in.size();
    char buffer[blockSize];
    QDataStream inStream(&in);
    QDataStream outStream(out.get());
    const TransferResult moved = transferBlocks(inStream, outStream, length, buffer);

    if (moved.readFailed)
        return failure(CopyStatus::ReadFailed, source, in.errorString());
    // Buffered writes only fail for good when they reach the disk, and only
    // then does the system's reason reach the file's error string.
    const bool flushed = out->flush();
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
