#ifndef BLOCKTRANSFER_H
#define BLOCKTRANSFER_H

#include <QString>

class QDataStream;

// Whole files and slots are read and written in chunks of this size: large
// enough that the system's calls cost little, small enough that memory does
// not grow with the files.
constexpr int chunkSize = 64 * 1024;

// Bytes move between files in blocks of this size, through one buffer that
// the caller owns and reuses, so a transfer allocates nothing.
constexpr int blockSize = 1024;

struct TransferResult
{
    qint64 bytesMoved = 0; // bytes read from the source and written out
    bool readFailed = false;
    bool writeFailed = false;
    QString reason; // the failing device's, when one failed

    bool failed() const { return readFailed || writeFailed; }
};

// Moves up to `length` bytes from `in` to `out` as length / 1024 full blocks
// and one last block of length % 1024 bytes, with raw stream reads and
// writes. Only bytes actually read are written: the transfer stops at the end
// of the source or at the first failed read or write.
TransferResult transferBlocks(QDataStream &in, QDataStream &out, qint64 length, char *buffer);

#endif // BLOCKTRANSFER_H
