#include "actions/files/blocktransfer.h"

#include <QDataStream>
#include <QIODevice>

namespace {

// Fills `buffer` with up to `size` bytes. A read that delivers less is only
// taken as the end of the source once the next read confirms it with 0
// bytes; a failure after some bytes of the block counts as a failure.
int readBlock(QDataStream &in, char *buffer, int size, bool &failed)
{
    int filled = 0;
    while (filled < size) {
        const int read = in.readRawData(buffer + filled, size - filled);
        if (read < 0) {
            failed = true;
            return filled;
        }
        if (read == 0)
            break;
        filled += read;
    }
    return filled;
}

// Moves one block; returns false when the transfer has to stop.
bool moveBlock(QDataStream &in, QDataStream &out, int size, char *buffer, TransferResult &result)
{
    const int read = readBlock(in, buffer, size, result.readFailed);
    if (result.readFailed) {
        result.reason = in.device()->errorString();
        return false; // what the failed block did deliver is not trusted
    }
    // A device may take part of a block; the rest is offered again, so that
    // a failure comes with the device's reason.
    for (int written = 0; written < read;) {
        const int took = out.writeRawData(buffer + written, read - written);
        if (took <= 0) {
            result.writeFailed = true;
            result.reason = out.device()->errorString();
            return false;
        }
        written += took;
        out.resetStatus(); // a short write marks the stream failed; the device decides
    }
    result.bytesMoved += read;
    return read == size;
}

} // namespace

TransferResult transferBlocks(QDataStream &in, QDataStream &out, qint64 length, char *buffer)
{
    TransferResult result;
    const qint64 fullBlocks = length / blockSize;
    for (qint64 block = 0; block < fullBlocks; ++block) {
        if (!moveBlock(in, out, blockSize, buffer, result))
            return result;
    }
    moveBlock(in, out, int(length % blockSize), buffer, result);
    return result;
}
