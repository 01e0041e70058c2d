#include "actions/files/replacingfile.h"

#include "actions/files/blocktransfer.h"
#include "actions/files/systemreason.h"
#include "actions/files/writeset.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

bool anonymousFilesAllowed = true;

QString randomSuffix()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return suffix;
}

} // namespace

#ifdef Q_OS_UNIX

// The new file as a device. QFile may report "Unknown error" after a
// short write; this one keeps the system's reason for every failure. Small
// writes (the builder's 1024-byte blocks) are gathered into 64 KiB before
// they go to the system; a failure surfaces at the write, seek or commit
// that hands them over.
class FileWriter : public QIODevice
{
public:
    explicit FileWriter(int fd)
        : m_fd(fd)
    {
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    ~FileWriter() override { closeFile(); }

    int handle() const { return m_fd; }
    bool isSequential() const override { return false; }
    bool seek(qint64 position) override
    {
        if (!handOver() || !QIODevice::seek(position))
            return false;
        if (::lseek(m_fd, position, SEEK_SET) < 0)
            return failWith(errno);
        m_pendingAt = position;
        return true;
    }
    qint64 size() const override
    {
        struct stat status;
        if (::fstat(m_fd, &status) != 0)
            return -1;
        return qMax(qint64(status.st_size), m_pendingAt + m_pending.size());
    }
    // Every gathered byte to the system; false with its reason.
    bool handOver()
    {
        if (m_failed)
            return false;
        const bool written = writeAll(m_pending.constData(), m_pending.size());
        m_pendingAt += m_pending.size();
        m_pending.clear();
        return written;
    }
    void closeFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        QIODevice::close();
    }
    bool failWith(int error)
    {
        setErrorString(systemReason(error));
        m_failed = true;
        return false;
    }
    bool failed() const { return m_failed; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        if (m_failed)
            return -1;
        // Large writes go as they are, after what was gathered before them.
        if (length >= direct) {
            if (!handOver() || !writeAll(data, length))
                return -1;
            m_pendingAt += length;
            return length;
        }
        if (m_pending.size() + length > gathered && !handOver())
            return -1;
        m_pending.append(data, int(length));
        return length;
    }

private:
    static constexpr int gathered = chunkSize;
    static constexpr int direct = 16 * 1024;

    // All of it or a failure: a short write is followed by another, which
    // then says why the file takes no more.
    bool writeAll(const char *data, qint64 length)
    {
        qint64 written = 0;
        while (written < length) {
            const ssize_t took = ::write(m_fd, data + written, size_t(length - written));
            if (took < 0 && errno == EINTR)
                continue;
            if (took <= 0)
                return failWith(took < 0 ? errno : EIO);
            written += took;
        }
        return true;
    }

    int m_fd;
    bool m_failed = false;
    QByteArray m_pending;   // gathered bytes, not yet handed to the system
    qint64 m_pendingAt = 0; // the file position they go to
};

#endif

namespace {

// What every left-behind file of a target is named from: ".<name>.typeloom-"
// and six letters or digits, or, where that would be longer than the file
// system allows, ".typeloom-<hash of the name>-" and the six.
QByteArray leftoverNameStart(const QByteArray &name, int nameLimit)
{
    const QByteArray full = '.' + name + ".typeloom-";
    if (full.size() + 6 <= nameLimit)
        return full;
    return ".typeloom-" + QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex().left(16) + '-';
}

} // namespace

QString ReplacingFile::leftoverPrefix(const QString &target)
{
    const QFileInfo info(target);
    return info.path() + QLatin1Char('/')
            + QFile::decodeName(leftoverNameStart(QFile::encodeName(info.fileName()), 255));
}

bool ReplacingFile::isLeftoverName(const QString &fileName, const QString &target)
{
    const QString prefix = QFileInfo(leftoverPrefix(target)).fileName();
    static const QRegularExpression suffix(QStringLiteral("^[A-Za-z0-9]{6}$"));
    return fileName.startsWith(prefix) && suffix.match(fileName.mid(prefix.size())).hasMatch();
}

void ReplacingFile::setAnonymousFilesAllowed(bool allowed)
{
    anonymousFilesAllowed = allowed;
}

ReplacingFile::ReplacingFile(const ResolvedTarget &target)
    : m_resolved(target)
{
}

bool ReplacingFile::fail(const QString &reason)
{
    m_error = reason;
    return false;
}

QString ReplacingFile::errorString() const
{
#ifdef Q_OS_UNIX
    if (m_error.isEmpty() && m_file)
        return m_file->errorString();
    return m_error;
#else
    return m_error.isEmpty() && m_save ? m_save->errorString() : m_error;
#endif
}

#ifdef Q_OS_UNIX

namespace {

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

// Files of ours that killed runs left for this target. Only regular files
// whose whole name fits the pattern go, and only those no live run holds:
// each run locks its file for as long as it lives. Never a link, a pipe or
// a device, never a user's file.
void ReplacingFile::removeLeftovers()
{
    HeldFolder *folder = m_resolved.folder();
    if (!folder->readable())
        return; // it cannot be listed
    const int dir = folder->descriptor();
    const QByteArray start = leftoverNameStart(m_resolved.name(), folder->nameLimit());
    const int listFd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *listing = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!listing) {
        if (listFd >= 0)
            ::close(listFd);
        return;
    }
    static const QRegularExpression suffix(QStringLiteral("^[A-Za-z0-9]{6}$"));
    while (const struct dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(start) || !suffix.match(QString::fromLatin1(name.mid(start.size()))).hasMatch())
            continue;
        struct stat named, opened;
        if (::fstatat(dir, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode))
            continue;
        const int fd = ::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Still the file looked at, and held by no one: its run is gone.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && sameFile(named, opened)
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(dir, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && sameFile(named, opened))
            ::unlinkat(dir, name.constData(), 0);
        ::close(fd);
    }
    ::closedir(listing);
}

ReplacingFile::~ReplacingFile()
{
    if (m_locked)
        m_resolved.folder()->unlock();
    if (m_committed)
        return;
    m_file.reset();
    if (!m_tempName.isEmpty())
        ::unlinkat(m_resolved.folder()->descriptor(), m_tempName.constData(), 0);
}

bool ReplacingFile::open()
{
    if (!m_resolved.isValid())
        return fail(QCoreApplication::translate("ReplacingFile", "the file was not checked for writing"));
    HeldFolder *folder = m_resolved.folder();
    if (!folder)
        return fail(systemReason(m_resolved.folderError() ? m_resolved.folderError() : ENOENT));
    const int dir = folder->descriptor();
    // A run killed between naming its new file and renaming it leaves it
    // here, on every file system: gone before this run adds its own.
    removeLeftovers();
    int fd = -1;
#ifdef O_TMPFILE
    if (anonymousFilesAllowed) {
        fd = ::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        // Locked from the start, so that once it has a name no cleanup
        // takes it for a killed run's.
        if (fd >= 0)
            ::flock(fd, LOCK_EX);
    }
#endif
    // Without an anonymous file (the file system cannot make one): a named
    // one that nobody else uses, locked while this run lives.
    const QByteArray start = leftoverNameStart(m_resolved.name(), folder->nameLimit());
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        const QByteArray name = start + randomSuffix().toLatin1();
        fd = ::openat(dir, name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno != EEXIST)
                return fail(systemReason(errno));
            continue;
        }
        // Another run's cleanup may have taken it between its making and
        // its locking: then it is another name's turn.
        struct stat named, opened;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &opened) != 0
            || ::fstatat(dir, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(named, opened)) {
            ::close(fd);
            fd = -1;
            continue;
        }
        m_tempName = name;
    }
    if (fd < 0)
        return fail(systemReason(EEXIST));
    m_file = std::make_unique<FileWriter>(fd);
    return true;
}

QIODevice &ReplacingFile::device()
{
    return *m_file;
}

bool ReplacingFile::writeFailed() const
{
    return m_file && m_file->failed();
}

int ReplacingFile::handle() const
{
    return m_file ? m_file->handle() : -1;
}

void ReplacingFile::lockTarget()
{
    if (m_locked || !m_resolved.folder())
        return;
    m_resolved.folder()->lock();
    m_locked = true;
}

bool ReplacingFile::commit()
{
    if (!m_file || m_file->handle() < 0 || m_committed)
        return fail(QCoreApplication::translate("ReplacingFile", "not open"));
    if (!m_file->handOver())
        return false;
    const int fd = m_file->handle();
    if (::fsync(fd) != 0)
        return fail(systemReason(errno));

    // From the last look at the target to the rename, no other writer of
    // this tool renames into its folder.
    HeldFolder *folder = m_resolved.folder();
    const int dir = folder->descriptor();
    const bool lockedHere = !m_locked;
    lockTarget();
    const auto unlockHere = [&] {
        if (lockedHere && m_locked) {
            folder->unlock();
            m_locked = false;
        }
    };
    const QString changed = m_resolved.changedSinceCheck();
    if (!changed.isEmpty()) {
        unlockHere();
        return fail(QCoreApplication::translate("ReplacingFile",
                                                "it changed while it was written (%1); it was not replaced")
                            .arg(changed));
    }
    const QString input = m_resolved.inputAtTarget();
    if (!input.isEmpty()) {
        unlockHere();
        return fail(
                QCoreApplication::translate("ReplacingFile", "it is now %1, which this run reads; it was not replaced")
                        .arg(input));
    }

    // The target's permissions, but never its set-user-id, set-group-id or
    // sticky bits: the new file is another user's work.
    struct stat existing;
    mode_t mode;
    if (::fstatat(dir, m_resolved.name().constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        mode = existing.st_mode & 0777;
    } else {
        mode = ::umask(0);
        ::umask(mode);
        mode = 0666 & ~mode;
    }
    if (::fchmod(fd, mode) != 0) {
        unlockHere();
        return fail(systemReason(errno));
    }

    const QByteArray start = leftoverNameStart(m_resolved.name(), folder->nameLimit());
    while (m_tempName.isEmpty()) {
        // The anonymous file gets a name of its own first: a rename is what
        // replaces a file in one step.
        const QByteArray name = start + randomSuffix().toLatin1();
        const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
        if (::linkat(AT_FDCWD, proc.constData(), dir, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_tempName = name;
        } else if (errno != EEXIST) {
            unlockHere();
            return fail(systemReason(errno));
        }
    }
    if (::renameat(dir, m_tempName.constData(), dir, m_resolved.name().constData()) != 0) {
        const int error = errno;
        unlockHere();
        return fail(systemReason(error));
    }
    m_tempName.clear();
    m_committed = true;
    m_committedStamp = m_resolved.stamp();
    unlockHere();
    m_file->closeFile();

    // The rename is only on the card once the folder is. The file was
    // replaced all the same: a folder that cannot be synced is a warning.
    QString reason;
    if (!folder->sync(&reason)) {
        m_syncFailure = reason;
        m_warning = QCoreApplication::translate("ReplacingFile",
                                                "%1 was replaced, but its folder %2 could not be synced: %3")
                            .arg(m_resolved.asked(), folder->path(), reason);
        HeldFolder::notify(m_warning);
    }
    return true;
}

#else

void ReplacingFile::removeLeftovers()
{
    const QFileInfo prefix(leftoverPrefix(m_resolved.path()));
    QDir folder(prefix.path());
    const QStringList names = folder.entryList({ prefix.fileName() + QLatin1String("??????") },
                                               QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    for (const QString &name : names) {
        const QFileInfo leftover(folder.filePath(name));
        if (isLeftoverName(name, m_resolved.path()) && !leftover.isSymLink())
            QFile::remove(leftover.filePath());
    }
}

void ReplacingFile::lockTarget()
{
}

ReplacingFile::~ReplacingFile() = default;

bool ReplacingFile::open()
{
    if (m_resolved.path().isEmpty())
        return fail(QCoreApplication::translate("ReplacingFile", "the file was not checked for writing"));
    removeLeftovers();
    m_save = std::make_unique<QSaveFile>(m_resolved.path());
    return m_save->open(QIODevice::WriteOnly);
}

QIODevice &ReplacingFile::device()
{
    return *m_save;
}

bool ReplacingFile::commit()
{
    if (!m_save || !m_save->commit())
        return false;
    m_committedStamp = stampFile(m_resolved.path());
    return true;
}

bool ReplacingFile::writeFailed() const
{
    return m_save && m_save->error() != QFileDevice::NoError;
}

int ReplacingFile::handle() const
{
    return -1;
}

#endif
