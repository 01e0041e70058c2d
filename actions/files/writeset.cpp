/*
 * Decides whether each file that a run means to write may be replaced, and keeps what a writer
 * needs to reach the very file that was examined. Inputs and targets are added first; check() then
 * judges the targets in the order they were added, since each is compared with those before it. On
 * Unix the links are followed once and the folder at their end stays open, so the later looks
 * through ResolvedTarget go to that folder even if its path has come to mean another. Elsewhere
 * the same questions are answered by path.
 */
#include "actions/files/writeset.h"

#include "actions/files/fileprobe.h"
#include "actions/files/systemreason.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Both values go in with one arg() call, so a path that itself contains "%2" is not filled in by
// the reason.
QString writeFailure(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("WriteSet", "writing %1 failed: %2").arg(path, reason);
}

// An empty path is dropped, so an optional input can be passed on as it is. Inputs must be added
// before check(), which compares every target with them.
void WriteSet::addInput(const QString &path)
{
    if (!path.isEmpty())
        m_inputs << path;
}

// The number returned is the target's index, counted from 0 in the order of adding. A SameTarget
// refusal names the earlier target by the same number.
int WriteSet::addTarget(const QString &path, const TargetRule &rule)
{
    Target target;
    target.path = path;
    target.rule = rule;
    m_targets << target;
    return m_targets.size() - 1;
}

bool WriteSet::check()
{
    // The loop goes on after a refusal, so that each target gets its own verdict. The order
    // matters: a target is compared with the identities that the earlier ones were given in this
    // same pass.
    for (int i = 0; i < m_targets.size(); ++i)
        checkTarget(i);
    return problem().isEmpty();
}

// Gives the first refusal in the order of adding, or an empty string when no target was refused;
// check() takes that emptiness as success.
QString WriteSet::problem() const
{
    for (const Target &target : m_targets) {
        if (target.refusal.kind != WriteRefusal::None)
            return target.refusal.message;
    }
    return QString();
}

namespace {

// Works on the text alone, without asking the file system: "a/b.bin" gives "a", and a bare "b.bin"
// gives ".".
QString folderOf(const QString &path)
{
    return QFileInfo(path).path();
}

#ifdef Q_OS_UNIX

// Links followed before a chain counts as a loop, as the system counts them.
constexpr int maxLinks = 40;

// A target followed through its links, each step relative to the folder
// the step before it opened: the folder at the end stays open.
struct Followed
{
    QString path; // the file at the end, for messages
    // Null when the folder could not be opened or the links form a loop.
    std::shared_ptr<HeldFolder> folder;
    int folderError = 0; // the folder of an unlinked target cannot be opened
    // The last part of the path in the file system's own bytes, to be used relative to the folder.
    QByteArray name;
    QString problem; // why nothing can be written there
    bool exists = false;
    bool throughKernel = false; // a step was in /proc or /sys: no file to replace
    // Describes the target only while exists is true; a link that could not be read leaves its own
    // status here.
    struct stat status;
};

// Splits at the last slash: "a/b" gives "a" and "b", "b" gives "." and "b", "/b" gives "/" and
// "b". A path ending in a slash gives an empty name, which follow() turns into ".".
void splitPath(const QByteArray &path, QByteArray *folder, QByteArray *name)
{
    const int slash = path.lastIndexOf('/');
    if (slash < 0) {
        *folder = ".";
        *name = path;
        return;
    }
    *folder = slash == 0 ? QByteArray("/") : path.left(slash);
    *name = path.mid(slash + 1);
}

// Each round opens the folder of the current path and looks at the name in it without following
// it; a link starts another round with its contents. Two forms of the path run side by side:
// current is the readable one for messages, native the bytes for the system. If /a/x links to
// ../b/y, current becomes "/a/../b/y", while native is "../b/y", opened from the held folder /a.
Followed follow(const QString &asked)
{
    Followed result;
    QString current = asked;
    QByteArray native = QFile::encodeName(asked);
    std::shared_ptr<HeldFolder> base; // where a relative link's target starts
    // Round 0 looks at the path asked for, so 40 links may be followed and the file found in round
    // 40. If that is a link too, the loop ends and the chain is refused.
    for (int links = 0; links <= maxLinks; ++links) {
        watchProbe(current);
        QByteArray folderPart;
        splitPath(native, &folderPart, &result.name);
        const QString folderShown = folderOf(current);
        int error = 0;
        std::shared_ptr<HeldFolder> folder = HeldFolder::open(base.get(), folderPart, folderShown, &error);
        if (!folder) {
            result.path = current;
            // A missing folder is no refusal when the path was given directly: problem stays empty
            // and the error travels on in folderError. Behind a link the same error becomes a
            // problem below.
            if (links == 0 && error == ENOENT) {
                // Without links, writing there fails with the system's reason.
                result.folderError = error;
                return result;
            }
            if (links == 0)
                result.problem = QCoreApplication::translate("WriteSet", "%1 cannot be reached: %2")
                                         .arg(asked, systemReason(error));
            else if (error == ENOENT)
                result.problem = QCoreApplication::translate("WriteSet", "%1 links into the missing folder %2")
                                         .arg(asked, folderShown);
            else if (error == ENOTDIR)
                result.problem = QCoreApplication::translate("WriteSet", "%1 is not a folder").arg(folderShown);
            else
                result.problem = QCoreApplication::translate("WriteSet", "the folder %1 cannot be reached: %2")
                                         .arg(folderShown, systemReason(error));
            return result;
        }
        result.folder = folder;
        result.path = current;
        // /dev/stdout leads through /proc/self/fd to whatever the output
        // is now: a pipe, or a file that is not this run's to replace.
        result.throughKernel = result.throughKernel || folder->isKernelInterface();
        // With "." the look goes to the folder itself, so a path such as "out/" is found to be a
        // folder and not a regular file.
        if (result.name.isEmpty())
            result.name = ".";
        // A missing name is a good result: the folder is held and exists stays false, for a file
        // yet to be made. That holds at the end of a dangling link too, where the new file would
        // get the name the link points to.
        if (::fstatat(folder->descriptor(), result.name.constData(), &result.status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                result.problem = QCoreApplication::translate("WriteSet", "%1 cannot be reached: %2")
                                         .arg(current, systemReason(errno));
            return result;
        }
        if (!S_ISLNK(result.status.st_mode)) {
            result.exists = true;
            return result;
        }
        QByteArray target(4096, Qt::Uninitialized);
        const ssize_t length = ::readlinkat(folder->descriptor(), result.name.constData(), target.data(),
                                            size_t(target.size()));
        if (length < 0) {
            result.problem = QCoreApplication::translate("WriteSet", "%1 cannot be read as a link: %2")
                                     .arg(current, systemReason(errno));
            return result;
        }
        // readlinkat() writes no terminating zero, so the length it returns is what ends the text.
        target.truncate(int(length));
        const QString next = QFile::decodeName(target);
        current = QDir::isAbsolutePath(next) ? next : folderOf(current) + QLatin1Char('/') + next;
        native = target;
        // A relative link counts from the folder that holds the link, so that folder stays open
        // for the next round; an absolute one needs no starting folder.
        base = target.startsWith('/') ? nullptr : folder;
    }
    // The folder held last belongs to a link in the middle of the chain, not to a target.
    result.folder.reset();
    result.problem = QCoreApplication::translate("WriteSet", "%1 is a loop of symbolic links").arg(asked);
    return result;
}

// Follows links, unlike the looks at a target, so an input given as a link is known by the file it
// leads to. False for an empty path or one that cannot be looked at.
bool statInput(const QString &path, struct stat *status)
{
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), status) == 0;
}

#endif

} // namespace

#ifdef Q_OS_UNIX

// Looks again at what bears the target's name now and compares it with the inputs as they were at
// the check. This finds an input that was moved or linked to that name since then. Empty when
// there is no match, or nothing to look at.
QString ResolvedTarget::inputAtTarget() const
{
    struct stat status;
    if (!m_folder || ::fstatat(m_folder->descriptor(), m_name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return QString();
    for (const Input &input : m_inputs) {
        if (quint64(status.st_dev) == input.device && quint64(status.st_ino) == input.inode)
            return input.path;
    }
    return QString();
}

// Gives a reason only for what is there and is not a regular file. A regular file that took the
// place of another is not reported, and a name that cannot be looked at gives an empty result.
QString ResolvedTarget::changedSinceCheck() const
{
    struct stat status;
    if (!m_folder || ::fstatat(m_folder->descriptor(), m_name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return QString();
    if (S_ISLNK(status.st_mode))
        return QCoreApplication::translate("WriteSet", "a symbolic link was put in its place");
    if (!S_ISREG(status.st_mode))
        return QCoreApplication::translate("WriteSet", "it is not a regular file now");
    return QString();
}

FileStamp ResolvedTarget::stamp() const
{
    FileStamp stamp;
    stamp.path = m_asked;
    if (!m_folder)
        return stamp;
    struct stat status, folder;
    // A missing file is not a problem: its stamp carries just the path. Any other error is noted
    // in the stamp, so the two can be told apart.
    if (::fstatat(m_folder->descriptor(), m_name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            stamp.problem = fileError(m_path, systemReason(errno));
        return stamp;
    }
    const bool folderKnown = ::fstat(m_folder->descriptor(), &folder) == 0;
    return stampOf(m_asked, m_path, status, folderKnown ? &folder : nullptr);
}

bool ResolvedTarget::openExisting(QFile *file, QString *reason) const
{
    // Without a held folder the error from the check is given again; a target that was refused or
    // never checked has none and reports a missing file.
    if (!m_folder) {
        *reason = systemReason(m_folderError ? m_folderError : ENOENT);
        return false;
    }
    // O_NOFOLLOW makes the opening fail if a link now bears the name, and O_NONBLOCK keeps a named
    // pipe put there from blocking until a writer comes. The type is then asked of the open
    // descriptor, so it is the type of what will be read.
    const int fd = ::openat(m_folder->descriptor(), m_name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat status;
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        *reason = systemReason(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        *reason = QCoreApplication::translate("WriteSet", "it is not a regular file now");
        return false;
    }
    // From here the QFile owns the descriptor and closes it; only when opening fails must it be
    // closed by hand.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        *reason = systemReason(file->errorString());
        ::close(fd);
        return false;
    }
    return true;
}

void WriteSet::checkTarget(int index)
{
    // The results of an earlier check are cleared first, so check() can be run again. The resolved
    // target is filled in only at the very end, which leaves a refused one without folder or path.
    Target &target = m_targets[index];
    target.resolved = ResolvedTarget();
    target.refusal = WriteRefusal();
    target.identity.clear();
    const auto refuse = [&target](WriteRefusal::Kind kind, const QString &file, const QString &message,
                                  const QString &reason = QString(), int other = -1) {
        target.refusal = WriteRefusal { kind, file, message, reason, other };
    };
    const QString &path = target.path;

    // Once through the links, holding the folder at their end: everything
    // after this looks at the file in that folder, which is the one the
    // writer gets.
    Followed end = follow(path);
    if (!end.problem.isEmpty())
        return refuse(WriteRefusal::Unreachable, path, end.problem, end.problem);
    if (end.throughKernel)
        return refuse(WriteRefusal::NotRegular, end.path,
                      QCoreApplication::translate("WriteSet", "%1 is not a regular file").arg(path));
    if (end.exists && !S_ISREG(end.status.st_mode))
        return refuse(WriteRefusal::NotRegular, end.path,
                      QCoreApplication::translate("WriteSet", "%1 is not a regular file").arg(path));

    const QString leads = end.path == path ? QString()
                                           : QCoreApplication::translate("WriteSet", " (it leads to %1)").arg(end.path);
    QVector<ResolvedTarget::Input> inputs;
    for (const QString &input : qAsConst(m_inputs)) {
        struct stat status;
        if (!statInput(input, &status))
            continue;
        // Kept even when the target does not exist yet, for inputAtTarget() to compare with later.
        // An input that cannot be looked at is passed over.
        inputs.append({ input, quint64(status.st_dev), quint64(status.st_ino) });
        // Device and inode together name a file, so a hard link to an input is caught as well as
        // another spelling of its path.
        if (end.exists && status.st_dev == end.status.st_dev && status.st_ino == end.status.st_ino)
            return refuse(WriteRefusal::IsInput, input,
                          QCoreApplication::translate("WriteSet", "%1 would replace %2, which this run reads%3")
                                  .arg(path, input, leads));
    }
    // Two targets that are one file: the second would undo the first.
    QString identity;
    struct stat folderStatus;
    // An existing file is known by its inode, a new one by its folder's inode and its name, and
    // one without a folder by its path. If "out/x" and "./out/x" are both still missing and out is
    // inode 12 on device 8, both become "place 8:12/x" and the second is refused. The leading
    // words keep the three forms from matching each other.
    if (end.exists)
        identity = QStringLiteral("inode %1:%2").arg(quint64(end.status.st_dev)).arg(quint64(end.status.st_ino));
    else if (end.folder && ::fstat(end.folder->descriptor(), &folderStatus) == 0)
        identity = QStringLiteral("place %1:%2/").arg(quint64(folderStatus.st_dev)).arg(quint64(folderStatus.st_ino))
                + QFile::decodeName(end.name);
    else
        identity = QStringLiteral("path ") + end.path;
    target.identity = identity;
    for (int other = 0; other < index; ++other) {
        const Target &earlier = m_targets.at(other);
        // A target refused before it got an identity has an empty one here, which matches nothing.
        if (earlier.identity == identity)
            return refuse(
                    WriteRefusal::SameTarget, earlier.path,
                    QCoreApplication::translate("WriteSet", "%1 and %2 are one file%3").arg(earlier.path, path, leads),
                    QString(), other);
    }
    // The name at the end of the links counts, not the one asked for; an empty rule lets any name
    // pass.
    if (!target.rule.fileName.isEmpty() && QFile::decodeName(end.name) != target.rule.fileName)
        return refuse(WriteRefusal::OtherName, end.path,
                      QCoreApplication::translate("WriteSet", "%1 leads to %2, not to a file named %3")
                              .arg(path, end.path, target.rule.fileName));
    // A negative limit switches this off. The limit itself is still allowed: with 1000, a file of
    // 1000 bytes passes and one of 1001 is refused.
    if (target.rule.largestExisting >= 0 && end.exists && end.status.st_size > target.rule.largestExisting)
        return refuse(WriteRefusal::TooLarge, end.path,
                      QCoreApplication::translate("WriteSet", "%1%2 holds %3 bytes, more than a whole %4 can hold (%5)")
                              .arg(path, leads)
                              .arg(qint64(end.status.st_size))
                              .arg(target.rule.fileName.isEmpty()
                                           ? QCoreApplication::translate("WriteSet", "file written here")
                                           : target.rule.fileName)
                              .arg(target.rule.largestExisting));
    // As cp does without -f: a file its owner made read-only is not
    // replaced behind their back.
    if (end.exists && ::faccessat(end.folder->descriptor(), end.name.constData(), W_OK, AT_EACCESS) != 0
        && errno == EACCES)
        return refuse(WriteRefusal::ReadOnly, end.path,
                      QCoreApplication::translate("WriteSet",
                                                  "%1%2 is read-only: make it writable first if it is to be replaced")
                              .arg(path, leads),
                      QCoreApplication::translate("WriteSet",
                                                  "it is read-only (make it writable first if it is to be replaced)"));
    target.resolved.m_asked = path;
    target.resolved.m_path = end.path;
    target.resolved.m_name = end.name;
    // Shares ownership of the open folder, which therefore stays open as long as a copy of the
    // resolved target lives.
    target.resolved.m_folder = end.folder;
    target.resolved.m_folderError = end.folderError;
    target.resolved.m_inputs = inputs;
}

#else

QString ResolvedTarget::inputAtTarget() const
{
    const QString identity = fileIdentity(m_path);
    for (const Input &input : m_inputs) {
        if (fileIdentity(input.path) == identity)
            return input.path;
    }
    return QString();
}

QString ResolvedTarget::changedSinceCheck() const
{
    return QString();
}

FileStamp ResolvedTarget::stamp() const
{
    return stampFile(m_path);
}

// Opens by path and sets the reason only on failure; the caller's QFile takes on the target's
// path.
bool ResolvedTarget::openExisting(QFile *file, QString *reason) const
{
    file->setFileName(m_path);
    if (file->open(QIODevice::ReadOnly))
        return true;
    *reason = systemReason(file->errorString());
    return false;
}

// Judges by path and by fileIdentity() instead of a held folder, with the first refusal ending the
// check as above.
void WriteSet::checkTarget(int index)
{
    Target &target = m_targets[index];
    target.resolved = ResolvedTarget();
    target.refusal = WriteRefusal();
    target.identity.clear();
    const auto refuse = [&target](WriteRefusal::Kind kind, const QString &file, const QString &message,
                                  const QString &reason = QString(), int other = -1) {
        target.refusal = WriteRefusal { kind, file, message, reason, other };
    };
    const QString &path = target.path;

    // Once through the links; everything after this looks at the file at
    // their end, which is the one the writer gets.
    const WriteTarget end = resolveWriteTarget(path);
    if (!end.problem.isEmpty())
        return refuse(WriteRefusal::Unreachable, path, end.problem, end.problem);
    // A missing file is not refused here: it is a new file to be made.
    const FileProbe probe = probeFile(end.path);
    if (probe.kind == FileKind::Unreachable)
        return refuse(WriteRefusal::Unreachable, end.path, fileError(path, probe.reason), probe.reason);
    if (probe.kind == FileKind::Other)
        return refuse(WriteRefusal::NotRegular, end.path,
                      QCoreApplication::translate("WriteSet", "%1 is not a regular file").arg(path));

    const QString leads = end.path == path ? QString()
                                           : QCoreApplication::translate("WriteSet", " (it leads to %1)").arg(end.path);
    const QString identity = fileIdentity(end.path);
    for (const QString &input : qAsConst(m_inputs)) {
        // A missing input is passed over, as there is nothing in it that could be replaced.
        if (probeFile(input).kind != FileKind::Missing && fileIdentity(input) == identity)
            return refuse(WriteRefusal::IsInput, input,
                          QCoreApplication::translate("WriteSet", "%1 would replace %2, which this run reads%3")
                                  .arg(path, input, leads));
    }
    // Two targets that are one file: the second would undo the first.
    target.identity = identity;
    for (int other = 0; other < index; ++other) {
        const Target &earlier = m_targets.at(other);
        if (earlier.identity == identity)
            return refuse(
                    WriteRefusal::SameTarget, earlier.path,
                    QCoreApplication::translate("WriteSet", "%1 and %2 are one file%3").arg(earlier.path, path, leads),
                    QString(), other);
    }
    if (!target.rule.fileName.isEmpty() && QFileInfo(end.path).fileName() != target.rule.fileName)
        return refuse(WriteRefusal::OtherName, end.path,
                      QCoreApplication::translate("WriteSet", "%1 leads to %2, not to a file named %3")
                              .arg(path, end.path, target.rule.fileName));
    // Only a regular file that is already there has a size to compare; a new one passes whatever
    // the limit.
    if (target.rule.largestExisting >= 0 && probe.kind == FileKind::Regular && probe.size > target.rule.largestExisting)
        return refuse(WriteRefusal::TooLarge, end.path,
                      QCoreApplication::translate("WriteSet", "%1%2 holds %3 bytes, more than a whole %4 can hold (%5)")
                              .arg(path, leads)
                              .arg(probe.size)
                              .arg(target.rule.fileName.isEmpty()
                                           ? QCoreApplication::translate("WriteSet", "file written here")
                                           : target.rule.fileName)
                              .arg(target.rule.largestExisting));
    target.resolved.m_asked = path;
    target.resolved.m_path = end.path;
}

#endif
