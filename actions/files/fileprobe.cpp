/*
 * Answers what stands at a path, where a write to it would land, and whether the file there has
 * changed since it was last looked at. Unix builds ask the system with stat and lstat; other
 * builds get the same answers from QFileInfo. stampFile() follows links through
 * resolveWriteTarget(), so a stamp describes the file a write would replace. A caller keeps one
 * stamp, takes another later and gives both to compareStamps(); when that says Elsewhere,
 * elsewhereReason() words the cause. The one piece of shared state is the watcher that tests can
 * set.
 */
#include "actions/files/fileprobe.h"

#include "actions/files/systemreason.h"

#include <QDateTime>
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

// A static inside the function is built on first use, so a probe made while other globals are
// still being constructed finds a valid, empty function.
std::function<void(const QString &)> &probeWatcher()
{
    static std::function<void(const QString &)> watcher;
    return watcher;
}

void watch(const QString &path)
{
    if (probeWatcher())
        probeWatcher()(path);
}

// Works on the text alone and does not look at the disk: "/a/b.txt" gives "/a", and a bare "b.txt"
// gives ".", so the result can always be joined with a slash and a name.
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
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        // Only "no such file" is missing; any other failure hides what is there.
        if (errno != ENOENT && errno != ENOTDIR) {
            probe.kind = FileKind::Unreachable;
            probe.reason = systemReason(errno);
        }
        return probe;
    }
    // stat follows links, so a link to a regular file is Regular, and a link to a folder is Other.
    probe.kind = S_ISREG(status.st_mode) ? FileKind::Regular : FileKind::Other;
    probe.size = status.st_size;
    return probe;
}

// An existing file gives a key such as "inode 2049:77", so hard links and symbolic links to it
// agree. A file not yet made gives "path /home/new.txt", built from its folder's canonical path,
// so two spellings of one folder agree too. The leading word keeps the two kinds of key apart.
QString fileIdentity(const QString &path)
{
    if (path.isEmpty())
        return QString();
    watch(path);
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) == 0)
        return QStringLiteral("inode %1:%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino));
    const QString folder = QFileInfo(folderOf(path)).canonicalFilePath();
    return QStringLiteral("path %1/%2").arg(folder.isEmpty() ? folderOf(path) : folder, QFileInfo(path).fileName());
}

WriteTarget resolveWriteTarget(const QString &path)
{
    QString current = path;
    // Up to 40 links are followed and the file behind them is still looked at in the last round;
    // if that is a link as well, the chain counts as a loop.
    for (int links = 0; links <= maxLinks; ++links) {
        watch(current);
        const QByteArray native = QFile::encodeName(current);
        struct stat status;
        if (::lstat(native.constData(), &status) == 0) {
            if (S_ISLNK(status.st_mode)) {
                QByteArray target(4096, Qt::Uninitialized);
                const ssize_t length = ::readlink(native.constData(), target.data(), size_t(target.size()));
                if (length < 0)
                    return { path,
                             QStringLiteral("%1 cannot be read as a link: %2").arg(current, systemReason(errno)) };
                // readlink writes no terminating zero, so its return value is the only mark of
                // where the target ends.
                target.truncate(int(length));
                const QString next = QFile::decodeName(target);
                // A relative target counts from the folder of the link, not from the current
                // folder: "/a/b/link" pointing to "../c" leads to "/a/b/../c".
                current = QDir::isAbsolutePath(next) ? next : folderOf(current) + QLatin1Char('/') + next;
                continue;
            }
        } else if (errno != ENOENT) {
            return { path, QStringLiteral("%1 cannot be reached: %2").arg(current, systemReason(errno)) };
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
        // FileKind::Other covers devices and pipes as well as folders, so the kind alone does not
        // settle it.
        if (!QFileInfo(folder).isDir())
            return { path, QStringLiteral("%1 is not a folder").arg(folder) };
        return { current, QString() };
    }
    return { path, QStringLiteral("%1 is a loop of symbolic links").arg(path) };
}

namespace {

// Seconds and nanoseconds become one number, so two times compare with a single test: 12 s and 5
// ns give 12000000005.
qint64 modifiedOf(const struct stat &status)
{
#ifdef Q_OS_DARWIN
    return qint64(status.st_mtimespec.tv_sec) * 1000000000 + status.st_mtimespec.tv_nsec;
#else
    return qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
#endif
}

} // namespace

FileStamp stampFile(const QString &path)
{
    FileStamp stamp;
    stamp.path = path;
    const WriteTarget target = resolveWriteTarget(path);
    if (!target.problem.isEmpty()) {
        stamp.problem = target.problem;
        return stamp;
    }
    struct stat status;
    if (::stat(QFile::encodeName(target.path).constData(), &status) != 0) {
        // A target that does not exist is a normal answer: `target` and `problem` both stay empty,
        // and exists() is false.
        if (errno != ENOENT && errno != ENOTDIR)
            stamp.problem = fileError(target.path, systemReason(errno));
        return stamp;
    }
    struct stat folder;
    const bool folderKnown = ::stat(QFile::encodeName(folderOf(target.path)).constData(), &folder) == 0;
    return stampOf(path, target.path, status, folderKnown ? &folder : nullptr);
}

// Makes no system call, so a caller that already holds stat results can build a stamp that
// compares with those of stampFile(). Without `folder`, the folder's numbers stay 0.
FileStamp stampOf(const QString &path, const QString &target, const struct stat &file, const struct stat *folder)
{
    FileStamp stamp;
    stamp.path = path;
    stamp.target = target;
    stamp.regular = S_ISREG(file.st_mode);
    stamp.device = quint64(file.st_dev);
    stamp.inode = quint64(file.st_ino);
    stamp.size = qint64(file.st_size);
    stamp.modified = modifiedOf(file);
    if (folder) {
        stamp.folderDevice = quint64(folder->st_dev);
        stamp.folderInode = quint64(folder->st_ino);
    }
    return stamp;
}

#else

// QFileInfo gives no reason for a failure, so this version never answers Unreachable.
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
    // Lower case makes two spellings that differ only in case give one key.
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
            if (links > 0 && !QFileInfo(info.path()).isDir())
                return { path, QStringLiteral("%1 links into the missing folder %2").arg(path, info.path()) };
            return { info.filePath(), QString() };
        }
        // symLinkTarget() gives an absolute path, so no folder has to be put in front of it.
        info.setFile(info.symLinkTarget());
    }
    return { path, QStringLiteral("%1 is a loop of symbolic links").arg(path) };
}

// Without inodes: the canonical path stands for the file and its folder.
FileStamp stampFile(const QString &path)
{
    FileStamp stamp;
    stamp.path = path;
    const QFileInfo info(path);
    if (!info.exists())
        return stamp;
    stamp.target = info.canonicalFilePath();
    stamp.regular = info.isFile();
    // Hashes of the lower-case paths fill the inode fields, and both device fields stay 0, so
    // compareStamps() works unchanged.
    stamp.inode = qHash(stamp.target.toLower());
    stamp.folderInode = qHash(QFileInfo(stamp.target).path().toLower());
    stamp.size = info.size();
    // Milliseconds are scaled to the nanoseconds a stamp holds.
    stamp.modified = info.lastModified().toMSecsSinceEpoch() * 1000000;
    return stamp;
}

#endif

void watchProbe(const QString &path)
{
    watch(path);
}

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

// The order of the tests matters. The first two settle stamps with no file behind them, whose zero
// numbers would otherwise be compared as if they were real. After that, an editor that saves by
// renaming turns inode 7 into 9 under the same folder and name, which is Changed; a new inode in
// another folder is Elsewhere.
FileChange compareStamps(const FileStamp &then, const FileStamp &now)
{
    if (!now.exists() || !now.regular || !now.problem.isEmpty())
        return FileChange::Elsewhere;
    // Nothing was there before and a regular file is now, so it counts as written since.
    if (!then.exists())
        return FileChange::Changed;
    const bool sameFile = now.device == then.device && now.inode == then.inode;
    // A file replaced in its place is the same file written anew; a path
    // that leads to another place leads to another file.
    const bool samePlace = now.folderDevice == then.folderDevice && now.folderInode == then.folderInode
            && QFileInfo(now.target).fileName() == QFileInfo(then.target).fileName();
    if (!sameFile && !samePlace)
        return FileChange::Elsewhere;
    if (sameFile && now.size == then.size && now.modified == then.modified)
        return FileChange::Same;
    return FileChange::Changed;
}

// Expects a pair that compareStamps() called Elsewhere, and tests in the same order.
QString elsewhereReason(const FileStamp &then, const FileStamp &now)
{
    if (!now.problem.isEmpty())
        return now.problem;
    if (!now.exists())
        return QStringLiteral("it is gone");
    if (!now.regular)
        return QStringLiteral("it is not a regular file now");
    if (now.target != then.target)
        return QStringLiteral("it now leads to %1").arg(now.target);
    // With equal targets the file names are equal too, so only the folder's identity can have made
    // the pair Elsewhere.
    return QStringLiteral("the folder %1 is another folder now").arg(folderOf(now.target));
}
