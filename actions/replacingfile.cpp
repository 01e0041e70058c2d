/*
 * Builds the new file beside the target and swaps it in with one rename. On Unix the order is
 * open(), writing through device(), then one commit(): open() puts a descriptor into m_file, and
 * commit() flushes, syncs, sets the mode, names the file if it has no name, renames it and syncs
 * the folder. m_tempName and m_committed record how far that got, which tells the destructor
 * whether a named file must be removed. Elsewhere a QSaveFile held in m_save does this work.
 */
#include "replacingfile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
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

QString ReplacingFile::leftoverPrefix(const QString &target)
{
    const QFileInfo info(target);
    // For "/a/ziku.bin" this gives "/a/.ziku.bin.typeloom-"; open() and commit() add six random
    // characters, the length that the pattern in removeLeftovers() expects.
    return info.path() + QLatin1String("/.") + info.fileName() + QLatin1String(".typeloom-");
}

void ReplacingFile::setAnonymousFilesAllowed(bool allowed)
{
    anonymousFilesAllowed = allowed;
}

ReplacingFile::ReplacingFile(const QString &target)
    : m_target(target)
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
    // m_error holds the reasons from system calls; while it is empty, the failure came from m_file
    // itself, as when flush() fails.
    return m_error.isEmpty() ? m_file.errorString() : m_error;
#else
    return m_error.isEmpty() && m_save ? m_save->errorString() : m_error;
#endif
}

void ReplacingFile::removeLeftovers()
{
    const QFileInfo prefix(leftoverPrefix(m_target));
    QDir folder(prefix.path());
    const QStringList names = folder.entryList({ prefix.fileName() + QLatin1String("??????") },
                                               QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    for (const QString &name : names) {
        const QFileInfo leftover(folder.filePath(name));
        if (!leftover.isSymLink())
            QFile::remove(leftover.filePath());
    }
}

#ifdef Q_OS_UNIX

ReplacingFile::~ReplacingFile()
{
    if (m_committed)
        return;
    // An anonymous file disappears once its descriptor closes; a named one, including one left by
    // a failed rename in commit(), needs the unlink.
    m_file.close();
    if (!m_tempName.isEmpty())
        ::unlink(QFile::encodeName(m_tempName).constData());
}

bool ReplacingFile::open()
{
    const QByteArray folder = QFile::encodeName(QFileInfo(m_target).path());
    int fd = -1;
#ifdef O_TMPFILE
    if (anonymousFilesAllowed)
        fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
#endif
    // Without an anonymous file (the file system cannot make one): a named
    // one that nobody else uses, after the named ones that killed runs left
    // here. Where anonymous files work, no run of ours leaves named ones.
    if (fd < 0)
        removeLeftovers();
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        const QString name = leftoverPrefix(m_target) + randomSuffix();
        fd = ::open(QFile::encodeName(name).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0)
            m_tempName = name;
        else if (errno != EEXIST)
            return fail(qt_error_string(errno));
    }
    if (fd < 0)
        return fail(qt_error_string(EEXIST));
    // From here m_file owns the descriptor and closes it; only when this open fails must it be
    // closed by hand.
    if (!m_file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

QFileDevice &ReplacingFile::device()
{
    return m_file;
}

bool ReplacingFile::commit()
{
    if (!m_file.isOpen() || m_committed)
        return fail(QStringLiteral("not open"));
    // fsync() covers only what the kernel has, so Qt's own buffer must go out first.
    if (!m_file.flush())
        return false;
    const int fd = m_file.handle();
    if (::fsync(fd) != 0)
        return fail(qt_error_string(errno));

    const QByteArray target = QFile::encodeName(m_target);
    struct stat existing;
    mode_t mode;
    if (::stat(target.constData(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        // umask() returns the old mask only while setting a new one, so the second call puts it
        // back. With 022, a new file gets 0666 & ~022 = 0644.
        mode = ::umask(0);
        ::umask(mode);
        mode = 0666 & ~mode;
    }
    if (::fchmod(fd, mode) != 0)
        return fail(qt_error_string(errno));

    while (m_tempName.isEmpty()) {
        // The anonymous file gets a name of its own first: rename() is what
        // replaces a file in one step.
        const QString name = leftoverPrefix(m_target) + randomSuffix();
        // The /proc entry is a symbolic link to the open file, so AT_SYMLINK_FOLLOW makes linkat()
        // link the file, not the entry.
        const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
        if (::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, QFile::encodeName(name).constData(), AT_SYMLINK_FOLLOW) == 0)
            m_tempName = name;
        else if (errno != EEXIST)
            return fail(qt_error_string(errno));
    }
    if (::rename(QFile::encodeName(m_tempName).constData(), target.constData()) != 0)
        return fail(qt_error_string(errno));
    m_tempName.clear();
    // The target is replaced from here on: a later false return reports only that the folder was
    // not synced, and does not bring the old content back.
    m_committed = true;
    m_file.close();

    // The rename is only on the card once the folder is.
    const QString folder = QFileInfo(m_target).path();
    const int folderFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return fail(QStringLiteral("syncing the folder %1 failed: %2").arg(folder, qt_error_string(errno)));
    // EINVAL and ENOTSUP mean the file system cannot sync a folder, which counts as success; errno
    // is saved before close() can change it.
    const bool synced = ::fsync(folderFd) == 0 || errno == EINVAL || errno == ENOTSUP;
    const int error = errno;
    ::close(folderFd);
    if (!synced)
        return fail(QStringLiteral("syncing the folder %1 failed: %2").arg(folder, qt_error_string(error)));
    return true;
}

#else

ReplacingFile::~ReplacingFile() = default;

bool ReplacingFile::open()
{
    removeLeftovers();
    m_save = std::make_unique<QSaveFile>(m_target);
    return m_save->open(QIODevice::WriteOnly);
}

QFileDevice &ReplacingFile::device()
{
    return *m_save;
}

bool ReplacingFile::commit()
{
    // False as well when open() has not yet made the QSaveFile.
    return m_save && m_save->commit();
}

#endif
