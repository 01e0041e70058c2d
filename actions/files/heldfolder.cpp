/*
 * Keeps a folder open by descriptor, so that a writer can work relative to it, lock it against
 * other writers and sync it after a rename. open() decides what the rest can do: a folder that
 * could not be opened for reading has a descriptor, but lock() and unlock() pass it by and sync()
 * reports a failure. Locks nest through a count, so each lock() needs its own unlock(). Outside
 * Unix no descriptor is held, and locking and syncing do nothing.
 */
#include "actions/files/heldfolder.h"

#include "actions/files/systemreason.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/vfs.h>
#endif

namespace {

std::function<void(const QString &)> &waitNotice()
{
    static std::function<void(const QString &)> notice = [](const QString &text) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        std::fflush(stderr);
    };
    return notice;
}

// How long a writer waits for another before it says so.
constexpr int quietWaitMs = 1000;

} // namespace

// An empty function silences the notices, since notify() tests for one before it calls.
void HeldFolder::setNotice(std::function<void(const QString &)> notice)
{
    waitNotice() = std::move(notice);
}

void HeldFolder::notify(const QString &text)
{
    if (waitNotice())
        waitNotice()(text);
}

#ifdef Q_OS_UNIX

HeldFolder::~HeldFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::shared_ptr<HeldFolder> HeldFolder::open(const HeldFolder *base, const QByteArray &path, const QString &shownPath,
                                             int *error)
{
    const int at = base ? base->m_fd : AT_FDCWD;
    std::shared_ptr<HeldFolder> folder(new HeldFolder);
    folder->m_path = shownPath;
    folder->m_fd = ::openat(at, path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Set before the second attempt below, so a folder held through O_PATH stays marked as not
    // readable.
    folder->m_readable = folder->m_fd >= 0;
#ifdef O_PATH
    // Written into but not read (mode 300): held all the same.
    if (folder->m_fd < 0 && errno == EACCES)
        folder->m_fd = ::openat(at, path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
#endif
    if (folder->m_fd < 0) {
        *error = errno;
        return nullptr;
    }
    return folder;
}

int HeldFolder::nameLimit() const
{
    const long limit = ::fpathconf(m_fd, _PC_NAME_MAX);
    // fpathconf gives -1 both for no limit and for a failure; 255 stands in for either.
    return limit > 0 ? int(limit) : 255;
}

bool HeldFolder::isKernelInterface() const
{
#ifdef Q_OS_LINUX
    struct statfs system;
    // A folder whose file system cannot be told counts as an ordinary one.
    if (::fstatfs(m_fd, &system) != 0)
        return false;
    constexpr long proc = 0x9fa0, sys = 0x62656572;
    return long(system.f_type) == proc || long(system.f_type) == sys;
#else
    return false;
#endif
}

void HeldFolder::lock()
{
    // Only the first of nested calls takes the system's lock. The count rises even if the file
    // system turns out to have no locks, so that unlock() still balances.
    if (!m_readable || m_locks++ > 0)
        return;
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
        return;
    QElapsedTimer waited;
    waited.start();
    bool said = false;
    // Asking again every 10 ms, rather than blocking in flock, leaves room to give the notice,
    // once, after 1000 ms.
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return; // the file system has no locks: nothing to wait for
        if (!said && waited.elapsed() >= quietWaitMs) {
            said = true;
            notify(QCoreApplication::translate("HeldFolder",
                                               "waiting for another Typeloom program to finish writing into %1 …")
                           .arg(m_path));
        }
        QThread::msleep(10);
    }
}

void HeldFolder::unlock()
{
    // After two lock() calls the first unlock() only lowers the count to 1, and the second
    // releases the lock. One call too many does nothing.
    if (!m_readable || m_locks == 0 || --m_locks > 0)
        return;
    ::flock(m_fd, LOCK_UN);
}

bool HeldFolder::sync(QString *reason) const
{
    if (!m_readable) {
        *reason = systemReason(EACCES);
        return false;
    }
    // EINVAL and ENOTSUP mean that this file system does not sync folders, which is not reported
    // as a failure.
    if (::fsync(m_fd) == 0 || errno == EINVAL || errno == ENOTSUP)
        return true;
    *reason = systemReason(errno);
    return false;
}

#else

HeldFolder::~HeldFolder() = default;

// Does not look at the folder and never fails here: the descriptor stays -1, and a missing folder
// shows only when a file in it is opened.
std::shared_ptr<HeldFolder> HeldFolder::open(const HeldFolder *, const QByteArray &, const QString &shownPath, int *)
{
    std::shared_ptr<HeldFolder> folder(new HeldFolder);
    folder->m_path = shownPath;
    return folder;
}

int HeldFolder::nameLimit() const
{
    return 255;
}

bool HeldFolder::isKernelInterface() const
{
    return false;
}

void HeldFolder::lock()
{
}

void HeldFolder::unlock()
{
}

bool HeldFolder::sync(QString *) const
{
    // Success, so that a caller has nothing to warn about after each write.
    return true;
}

#endif
