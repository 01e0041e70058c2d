#ifndef COPYFILE_H
#define COPYFILE_H

class QString;

enum class CopyStatus {
    Copied,                 // the destination holds exactly the source's bytes
    SourceUnavailable,      // nothing was touched
    DestinationUnavailable, // the destination could not be opened for writing
    TransferFailed,         // a read or write failed part-way: the destination is incomplete
};

// Copies the whole file `source` to `destination` in 1024-byte blocks.
// Trace: "<source>" open ok, then "<destination>" open ok, each once its file
// is open. A missing source leaves the destination untouched; otherwise the
// destination is truncated before it is opened for reading and writing.
CopyStatus copyFileInBlocks(const QString &source, const QString &destination);

#endif // COPYFILE_H
