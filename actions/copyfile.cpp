#include "copyfile.h"

#include "blocktransfer.h"

#include <QDataStream>
#include <QDebug>
#include <QFile>

CopyStatus copyFileInBlocks(const QString &source, const QString &destination)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return CopyStatus::SourceUnavailable;
    qDebug() << source << "open ok";

    // Truncate first, then open without truncation: an existing image loses
    // every former byte even where the new one is shorter.
    QFile::resize(destination, 0);
    QFile out(destination);
    if (!out.open(QIODevice::ReadWrite))
        return CopyStatus::DestinationUnavailable;
    qDebug() << destination << "open ok";

    const qint64 length = in.size();
    char buffer[blockSize];
    QDataStream inStream(&in);
    QDataStream outStream(&out);
    const TransferResult moved = transferBlocks(inStream, outStream, length, buffer);

    // Buffered writes only fail for good when they reach the disk.
    const bool flushed = out.flush();
    out.close();
    if (moved.failed() || moved.bytesMoved != length || !flushed || out.error() != QFile::NoError)
        return CopyStatus::TransferFailed;
    return CopyStatus::Copied;
}
