/*
 * Moves a given number of bytes between two streams through the caller's buffer, which must hold
 * blockSize bytes.
 */
#include "blocktransfer.h"

#include <QDataStream>

namespace {

// Moves one block; returns false when the transfer has to stop.
bool moveBlock(QDataStream &in, QDataStream &out, int size, char *buffer, TransferResult &result)
{
    const int read = in.readRawData(buffer, size);
    if (read < 0) {
        result.readFailed = true;
        return false;
    }
    if (read > 0 && out.writeRawData(buffer, read) != read) {
        result.writeFailed = true;
        return false;
    }
    // A short read still counts its bytes and stops the transfer with neither flag set, so callers
    // must compare bytesMoved with the length they asked for.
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
    // The rest: with 1024-byte blocks, 2500 bytes are two full blocks and 452 bytes here.
    moveBlock(in, out, int(length % blockSize), buffer, result);
    return result;
}
