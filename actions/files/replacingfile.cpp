#include "actions/files/replacingfile.h"

#include "actions/files/blocktransfer.h"
#include "actions/files/writeset.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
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
        setErrorString(qt_error_string(error));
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

QString ReplacingFile::leftoverPrefix(const QString &target)
{
    const QFileInfo info(target);
    return info.path() + QLatin1String("/.") + info.fileName() + QLatin1String(".typeloom-");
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
    : m_target(target.path())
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

// Files of ours that a killed run left for this target. Only regular files
// whose whole name fits the pattern go: never a link, never a user's file.
void ReplacingFile::removeLeftovers()
{
    const QFileInfo prefix(leftoverPrefix(m_target));
    QDir folder(prefix.path());
    const QStringList names = folder.entryList({ prefix.fileName() + QLatin1String("??????") },
                                               QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    for (const QString &name : names) {
        const QFileInfo leftover(folder.filePath(name));
        if (isLeftoverName(name, m_target) && !leftover.isSymLink())
            QFile::remove(leftover.filePath());
    }
}

#ifdef Q_OS_UNIX

ReplacingFile::~ReplacingFile()
{
    if (m_committed)
        return;
    m_file.reset();
    if (!m_tempName.isEmpty())
        ::unlink(QFile::encodeName(m_tempName).constData());
}

bool ReplacingFile::open()
{
    if (m_target.isEmpty())
        return fail(QStringLiteral("the file was not checked for writing"));
    // A run killed between naming its new file and renaming it leaves it
    // here, on every file system: gone before this run adds its own.
    removeLeftovers();
    const QByteArray folder = QFile::encodeName(QFileInfo(m_target).path());
    int fd = -1;
#ifdef O_TMPFILE
    if (anonymousFilesAllowed)
        fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
#endif
    // Without an anonymous file (the file system cannot make one): a named
    // one that nobody else uses.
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

bool ReplacingFile::commit()
{
    if (!m_file || m_file->handle() < 0 || m_committed)
        return fail(QStringLiteral("not open"));
    if (!m_file->handOver())
        return false;
    const int fd = m_file->handle();
    if (::fsync(fd) != 0)
        return fail(qt_error_string(errno));

    const QByteArray target = QFile::encodeName(m_target);
    struct stat existing;
    mode_t mode;
    if (::stat(target.constData(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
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
        const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
        if (::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, QFile::encodeName(name).constData(), AT_SYMLINK_FOLLOW) == 0)
            m_tempName = name;
        else if (errno != EEXIST)
            return fail(qt_error_string(errno));
    }
    if (::rename(QFile::encodeName(m_tempName).constData(), target.constData()) != 0)
        return fail(qt_error_string(errno));
    m_tempName.clear();
    m_committed = true;
    m_file->closeFile();

    // The rename is only on the card once the folder is.
    const QString folder = QFileInfo(m_target).path();
    const int folderFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return fail(QStringLiteral("syncing the folder %1 failed: %2").arg(folder, qt_error_string(errno)));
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
    if (m_target.isEmpty())
        return fail(QStringLiteral("the file was not checked for writing"));
    removeLeftovers();
    m_save = std::make_unique<QSaveFile>(m_target);
    return m_save->open(QIODevice::WriteOnly);
}

QIODevice &ReplacingFile::device()
{
    return *m_save;
}

bool ReplacingFile::commit()
{
    return m_save && m_save->commit();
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
