#ifndef COPYFILE_H
#define COPYFILE_H

#include "actions/files/replacingfile.h"

#include <QString>

#include <memory>

class ResolvedTarget;

enum class CopyStatus {
    Copied,                 // the new file holds exactly the source's bytes
    SourceUnavailable,      // the source could not be opened; nothing was touched
    DestinationUnavailable, // the new file could not be created
    ReadFailed,             // reading the source failed or it ended early
    WriteFailed,            // writing the new file failed
};

struct CopyResult
{
    CopyStatus status = CopyStatus::SourceUnavailable;
    QString failedFile; // the file a failure is about
    QString reason;     // the system's reason

    // When copied: the new file, open for writing and positioned at its end.
    // It replaces the destination only once committed; dropping it discards
    // it and leaves the destination as it was.
    std::unique_ptr<ReplacingFile> file;
};

// Copies the whole file `source` into a new file for the checked
// `destination`. Trace: "<source>" open ok, then "<destination>" open ok,
// each once its file is open. The caller must only pass a regular file as
// the source, and commits the result.
//
// The kernel copies the bytes where it can (copy_file_range: no trip
// through the process, and a shared extent where the file system has
// reflinks); elsewhere they move in 1024-byte blocks.
CopyResult copyFileTo(const QString &source, const ResolvedTarget &destination);

// Tests and the benchmark: copy in 1024-byte blocks only.
void setKernelCopyAllowed(bool allowed);

enum class KernelCopy {
    Done,        // `copied` bytes moved: all, or up to the end of the source
    Unsupported, // nothing moved: the kernel cannot copy between these files; copy by blocks
    ReadFailed,  // `error` says why
    WriteFailed,
};

// Copies up to `length` bytes of the file `in` from offset `from` into the
// file `out` at offset `to` inside the kernel (copy_file_range), leaving
// both files' positions alone.
KernelCopy copyInKernel(int in, qint64 from, int out, qint64 to, qint64 length, qint64 *copied, int *error);

#endif // COPYFILE_H
