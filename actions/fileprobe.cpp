/*
 * Answers what stands at a path, whether two paths mean the same file, and where a write to a path
 * really lands once links are followed. The Unix half asks the system directly, so it can tell a
 * missing file from one it cannot reach; the other half relies on QFileInfo. Both report the paths
 * they look at to one shared watcher, which setProbeWatcher() replaces.
 */
#include "fileprobe.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Links followed before a chain counts as a loop, as the system counts them.
constexpr int maxLinks = 40;

// Holding the watcher inside a function means it is constructed on first use, whichever code asks
// first. The reference lets setProbeWatcher() assign to it.
std::function<void(const QString &)> &probeWatcher()
{
    static std::function<void(const QString &)> watcher;
    return watcher;
}

void watch(const QString &path)
{
    // An empty std::function throws when called, so without a watcher nothing is done.
    if (probeWatcher())
        probeWatcher()(path);
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).path();
}

} // namespace

#ifdef Q_OS_UNIX

FileProbe probeFile(const QString &path)
{
    FileProbe probe;
    if (path.isEmpty())
        return probe;
    watch(path);
    struct stat status;
    // stat() follows links, so the kind and size are those of the file a link leads to, and a link
    // to nothing counts as no such file.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        // Only "no such file" is missing; any other failure hides what is there.
        if (errno != ENOENT && errno != ENOTDIR) {
            probe.kind = FileKind::Unreachable;
            probe.reason = qt_error_string(errno);
        }
        return probe;
    }
    probe.kind = S_ISREG(status.st_mode) ? FileKind::Regular : FileKind::Other;
    probe.size = status.st_size;
    return probe;
}

// Gives equal strings for paths that lead to one file. The "inode" and "path" prefixes keep the
// two forms from being mistaken for each other.
QString fileIdentity(const QString &path)
{
    if (path.isEmpty())
        return QString();
    watch(path);
    struct stat status;
    // Device and inode together name a file, so hard links and symbolic links to it compare equal
    // too.
    if (::stat(QFile::encodeName(path).constData(), &status) == 0)
        return QStringLiteral("inode %1:%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino));
    // With no file to ask, the folder is made canonical and the name added, so that two spellings
    // of the folder still give one identity for a file yet to be created.
    const QString folder = QFileInfo(folderOf(path)).canonicalFilePath();
    return QStringLiteral("path %1/%2").arg(folder.isEmpty() ? folderOf(path) : folder, QFileInfo(path).fileName());
}

// Follows the links one by one to the place a new file has to go, so that replacing it leaves the
// links themselves alone. On a problem the path comes back as given, with the reason beside it.
WriteTarget resolveWriteTarget(const QString &path)
{
    QString current = path;
    // With a limit of 40, the loop runs up to 41 times: 40 links and then the file at their end. A
    // 41st link counts as a loop.
    for (int links = 0; links <= maxLinks; ++links) {
        watch(current);
        const QByteArray native = QFile::encodeName(current);
        struct stat status;
        // lstat() looks at the link itself, where stat() would already have followed it.
        if (::lstat(native.constData(), &status) == 0) {
            if (S_ISLNK(status.st_mode)) {
                QByteArray target(4096, Qt::Uninitialized);
                const ssize_t length = ::readlink(native.constData(), target.data(), size_t(target.size()));
                if (length < 0)
                    return { path,
                             QStringLiteral("%1 cannot be read as a link: %2").arg(current, qt_error_string(errno)) };
                // readlink() adds no terminating zero, so its length is what marks the end of the
                // name.
                target.truncate(int(length));
                const QString next = QFile::decodeName(target);
                // A relative link counts from the folder it lies in, not from the current one:
                // /a/b linking to ../c/d becomes /a/../c/d.
                current = QDir::isAbsolutePath(next) ? next : folderOf(current) + QLatin1Char('/') + next;
                continue;
            }
        } else if (errno != ENOENT) {
            return { path, QStringLiteral("%1 cannot be reached: %2").arg(current, qt_error_string(errno)) };
        }
        // The end of the chain: the new file goes into its folder. Without
        // links, writing there fails with the system's own reason.
        if (current == path)
            return { current, QString() };
        const QString folder = folderOf(current);
        const FileProbe probe = probeFile(folder);
        if (probe.kind == FileKind::Missing)
            return { path, QStringLiteral("%1 links into the missing folder %2").arg(path, folder) };
        if (probe.kind == FileKind::Unreachable)
            return { path, QStringLiteral("the folder %1 cannot be reached: %2").arg(folder, probe.reason) };
        // probeFile() reports a folder as Other, along with devices and the like, so being a
        // folder is asked separately.
        if (!QFileInfo(folder).isDir())
            return { path, QStringLiteral("%1 is not a folder").arg(folder) };
        return { current, QString() };
    }
    return { path, QStringLiteral("%1 is a loop of symbolic links").arg(path) };
}

#else

FileProbe probeFile(const QString &path)
{
    FileProbe probe;
    if (path.isEmpty())
        return probe;
    watch(path);
    const QFileInfo info(path);
    if (!info.exists())
        return probe;
    probe.kind = info.isFile() ? FileKind::Regular : FileKind::Other;
    probe.size = info.size();
    return probe;
}

QString fileIdentity(const QString &path)
{
    if (path.isEmpty())
        return QString();
    watch(path);
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // Lower case makes names that differ only in letter case compare equal. canonicalFilePath() is
    // empty for a file that does not exist, which is when the folder's canonical path is used
    // instead.
    if (!canonical.isEmpty())
        return canonical.toLower();
    return (QFileInfo(folderOf(path)).canonicalFilePath() + QLatin1Char('/') + QFileInfo(path).fileName()).toLower();
}

WriteTarget resolveWriteTarget(const QString &path)
{
    QFileInfo info(path);
    for (int links = 0; links <= maxLinks; ++links) {
        watch(info.filePath());
        if (!info.isSymLink()) {
            // The folder is checked only after a link was followed; a plain path is returned as it
            // is, and opening it reports any trouble.
            if (links > 0 && !QFileInfo(info.path()).isDir())
                return { path, QStringLiteral("%1 links into the missing folder %2").arg(path, info.path()) };
            return { info.filePath(), QString() };
        }
        info.setFile(info.symLinkTarget());
    }
    return { path, QStringLiteral("%1 is a loop of symbolic links").arg(path) };
}

#endif

void setProbeWatcher(std::function<void(const QString &)> watcher)
{
    probeWatcher() = std::move(watcher);
}

QString fileError(const QString &path, const QString &reason)
{
    return QStringLiteral("%1: %2").arg(path, reason);
}

FileKind fileKind(const QString &path)
{
    return probeFile(path).kind;
}
