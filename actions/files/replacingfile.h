#ifndef REPLACINGFILE_H
#define REPLACINGFILE_H

#include <QFile>
#include <QString>

#include <memory>

class QSaveFile;
class FileWriter;
class ResolvedTarget;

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
// Only a checked target can be replaced: see WriteSet.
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
    bool commit();
    // The system's reason for the last failure, also of a write to device().
    QString errorString() const;
    // Whether a write to device() failed.
    bool writeFailed() const;
    QString target() const { return m_target; }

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

    QString m_target;
    QString m_error;
#ifdef Q_OS_UNIX
    std::unique_ptr<FileWriter> m_file;
    QString m_tempName; // empty while the file has no name
    bool m_committed = false;
#else
    std::unique_ptr<QSaveFile> m_save;
#endif
};

#endif // REPLACINGFILE_H
