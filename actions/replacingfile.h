#ifndef REPLACINGFILE_H
#define REPLACINGFILE_H

#include <QFile>
#include <QString>

#include <memory>

class QSaveFile;

// A new file that takes the place of `target` only once it is complete:
// written beside the target, synced, given the target's permissions (or
// 0666 less the umask for a new file), renamed over it, and the folder synced
// too, so that a file reported written survives pulling a memory card.
// Destroyed without commit(), it is discarded and the target stays as it was.
//
// On Linux the new file has no name until it is committed, so a killed run
// leaves nothing behind. Where the file system cannot do that (FAT, exFAT,
// FUSE) it is named ".<name>.typeloom-XXXXXX", and opening a replacement
// there first removes such files left behind by killed runs for the same
// target.
//
// QSaveFile does the same but for the name of its fallback file, which
// cannot be told from a user's own "ziku.bin.backup", and the folder sync.
class ReplacingFile
{
public:
    // `target` is the file itself, not a link to it: see resolveWriteTarget.
    explicit ReplacingFile(const QString &target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    bool open();
    QFileDevice &device();
    bool commit();
    QString errorString() const;
    QString target() const { return m_target; }

    // The name pattern's start for `target`'s left-behind files.
    static QString leftoverPrefix(const QString &target);
    // Tests: make every new file a named one, as on FAT.
    static void setAnonymousFilesAllowed(bool allowed);

private:
    bool fail(const QString &reason);
    void removeLeftovers();

    QString m_target;
    QString m_error;
#ifdef Q_OS_UNIX
    QFile m_file;
    QString m_tempName; // empty while the file has no name
    bool m_committed = false;
#else
    std::unique_ptr<QSaveFile> m_save;
#endif
};

#endif // REPLACINGFILE_H
