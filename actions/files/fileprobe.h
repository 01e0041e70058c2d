#ifndef FILEPROBE_H
#define FILEPROBE_H

#include <QString>

#include <functional>

// What stands at a path, following symbolic links. Only regular files are
// ever opened: opening a pipe or a device can block, or read forever.
enum class FileKind {
    Missing, // no such file, or a link that leads nowhere
    Regular,
    Other,       // a folder, device, pipe or socket
    Unreachable, // something may be there, but the system will not say what:
                 // a folder above without search permission, a link loop,
                 // a name longer than the system allows
};

struct FileProbe
{
    FileKind kind = FileKind::Missing;
    QString reason; // the system's reason, when unreachable
    qint64 size = 0;
};

FileProbe probeFile(const QString &path);
FileKind fileKind(const QString &path);

// Where writing to `path` really writes. A new file replaces the file at the
// end of a chain of symbolic links, as editors do, and leaves the links
// alone. `problem` says why nothing can be written there: a link loop, a
// link into a missing folder, a folder that cannot be searched.
struct WriteTarget
{
    QString path;    // the file that will be replaced or created
    QString problem; // empty when `path` can be written
};

WriteTarget resolveWriteTarget(const QString &path);

// A key that is equal for two paths exactly when they name the same file:
// the device and inode of an existing file, otherwise the canonical folder and
// the name. Empty for an empty path.
QString fileIdentity(const QString &path);

// What a file was when it was read or written, to tell later whether
// another program has written it since, or whether its path now leads to
// another file altogether. Links are followed, as writing follows them.
struct FileStamp
{
    QString path;    // the path asked about
    QString target;  // the file it leads to; empty when nothing is there
    QString problem; // why the path cannot be followed (a link loop ...)
    bool regular = false;
    quint64 device = 0; // of the file
    quint64 inode = 0;
    quint64 folderDevice = 0; // of the folder that holds it: the file's place
    quint64 folderInode = 0;
    qint64 size = -1;
    qint64 modified = 0; // nanoseconds since the epoch

    bool exists() const { return !target.isEmpty(); }
};

FileStamp stampFile(const QString &path);

#ifdef Q_OS_UNIX
struct stat;
// The stamp of `target`, reached by `path`, from what the system said of
// the file and, where it could, of its folder.
FileStamp stampOf(const QString &path, const QString &target, const struct stat &file, const struct stat *folder);
#endif

// How the file at a stamp's path is now, against the stamp.
enum class FileChange {
    Same,
    // Written since: other contents, or replaced in its place by a new file
    // (as editors, and this tool, save).
    Changed,
    // The path leads to another file now: a link put in its place, a folder
    // above it swapped, or nothing at all. Writing there would not write
    // the file that was read.
    Elsewhere,
};

FileChange compareStamps(const FileStamp &then, const FileStamp &now);

// Why a path is FileChange::Elsewhere, for a message: "<path> is no longer
// the file that was opened: ...".
QString elsewhereReason(const FileStamp &then, const FileStamp &now);

// For tests: while set, `watcher` is told each path that probeFile(),
// fileKind(), resolveWriteTarget() and fileIdentity() look at, before they
// look. An empty function stops it.
void setProbeWatcher(std::function<void(const QString &path)> watcher);
// Tells the watcher, if any, of a path looked at elsewhere (the write
// facility following a target's links).
void watchProbe(const QString &path);

// A failure about a file, as every message gives it: "<path>: <reason>".
QString fileError(const QString &path, const QString &reason);

#endif // FILEPROBE_H
