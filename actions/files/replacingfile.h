#ifndef REPLACINGFILE_H
#define REPLACINGFILE_H

#include "actions/files/writeset.h"

#include <QFile>
#include <QString>

#include <memory>

class QSaveFile;
class FileWriter;

// A new file that takes the place of `target` only once it is complete:
// written beside the target, synced, given the target's permissions (or
// 0666 less the umask for a new file), renamed over it, and the folder synced
// too, so that a file reported written survives pulling a memory card.
// Destroyed without commit(), it is discarded and the target stays as it was.
//
// On Linux the new file has no name until it is committed, so a killed run
// leaves nothing behind but for the moment between naming it and renaming
// it. Where the file system cannot do that (FAT, exFAT, FUSE) it is named
// ".<name>.typeloom-XXXXXX" from the start. Either way, opening a
// replacement first removes such files left behind by killed runs for the
// same target, and nothing else.
//
// Only a checked target can be replaced: see WriteSet. Every step after the
// check is done relative to the folder the check held open, and the target
// is looked at once more right before the rename, under a lock that orders
// this tool's writers of one folder: a link or folder swapped in meanwhile
// cannot redirect the write, and two of its programs do not undo each
// other's work unseen. A new file named from the start is locked while its
// run lives, so that only files of killed runs are ever cleaned up.
//
// QSaveFile does the same but for the name of its fallback file, which
// cannot be told from a user's own "ziku.bin.backup", and the folder sync.
class ReplacingFile
{
public:
    explicit ReplacingFile(const ResolvedTarget &target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    bool open();
    // Writes go straight to the file, unbuffered: a failed write fails at
    // once, with the system's reason in errorString().
    QIODevice &device();
    // The new file's descriptor, for copies the kernel makes (copyInKernel);
    // -1 where there is none.
    int handle() const;
    // Takes the lock that commit() takes, now: for a writer that looks at
    // the target's contents before it writes (the viewer's save), so that
    // what it looked at is what it replaces. Held until commit() or until
    // this is destroyed.
    void lockTarget();
    // Replaces the target. True once it was replaced, even when its folder
    // could not be synced afterwards: then warning() says so, and so does
    // a notice (HeldFolder::setNotice).
    bool commit();
    QString warning() const { return m_warning; }
    // The system's reason alone, when the folder could not be synced.
    QString syncFailure() const { return m_syncFailure; }
    // The new file as it stood right after the rename, still under the
    // lock: what a later save compares the file with.
    FileStamp committedStamp() const { return m_committedStamp; }
    // The system's reason for the last failure, also of a write to device().
    QString errorString() const;
    // Whether a write to device() failed.
    bool writeFailed() const;
    QString target() const { return m_resolved.path(); }

    // The name pattern's start for `target`'s left-behind files.
    static QString leftoverPrefix(const QString &target);
    // Whether `fileName` is one of ours left behind: the prefix's name and
    // six letters or digits.
    static bool isLeftoverName(const QString &fileName, const QString &target);
    // Tests: make every new file a named one, as on FAT.
    static void setAnonymousFilesAllowed(bool allowed);

private:
    bool fail(const QString &reason);
    void removeLeftovers();

    ResolvedTarget m_resolved;
    QString m_error;
    QString m_warning;
    QString m_syncFailure;
    FileStamp m_committedStamp;
    bool m_locked = false;
#ifdef Q_OS_UNIX
    std::unique_ptr<FileWriter> m_file;
    QByteArray m_tempName; // in the held folder; empty while the file has no name
    bool m_committed = false;
#else
    std::unique_ptr<QSaveFile> m_save;
#endif
};

#endif // REPLACINGFILE_H
