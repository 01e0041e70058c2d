/*
 * Builds the font folders that tests run on and works out, from the slot tables, the image and
 * trace to expect. FontFixture fills a root with seeded files, from which expectedImage() and
 * expectedTrace() derive their results. Other helpers capture debug output, make devices fail at a
 * set byte and run programs. TraceCapture, FileSizeLimit and UnprivilegedFiles hold a process or
 * thread setting for as long as they live, so their scope decides what they affect.
 */
#include "tests/testsupport.h"

#include "model/fontslots.h"

#include <QDirIterator>
#include <QProcess>
#include <QTest>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/fsuid.h>
#endif
#endif

namespace {

// Global because a Qt message handler is a plain function with no object to store lines in.
// Captures therefore share it, and starting a second one empties the first.
QStringList capturedLines;

void collect(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Other message types are dropped while a capture is alive.
    if (type == QtDebugMsg)
        capturedLines << message;
}

} // namespace

TraceCapture::TraceCapture()
{
    capturedLines.clear();
    m_previous = qInstallMessageHandler(collect);
}

TraceCapture::~TraceCapture()
{
    qInstallMessageHandler(m_previous);
}

QStringList TraceCapture::lines() const
{
    return capturedLines;
}

void TraceCapture::clear()
{
    capturedLines.clear();
}

// A linear congruential generator, wrapping at 32 bits: the same size and seed give the same bytes
// on each run.
QByteArray patternBytes(qint64 size, quint32 seed)
{
    QByteArray bytes(int(size), Qt::Uninitialized);
    quint32 state = seed * 2654435761u + 12345u;
    for (int i = 0; i < bytes.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        bytes[i] = char(state >> 24);
    }
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure, and flush() brings out errors that buffering would
    // otherwise delay until the file closes.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

ResolvedTarget checkedTarget(const QString &path)
{
    WriteSet writes;
    writes.addTarget(path);
    writes.check();
    return writes.target(0);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One slot's trace: slotTrace(2, 100, 0, 50) gives "2", "des address 100", "src address 0", "src
// size 50".
QStringList slotTrace(int index, qint32 des, qint32 src, qint32 size)
{
    return { QString::number(index), QStringLiteral("des address %1").arg(des),
             QStringLiteral("src address %1").arg(src), QStringLiteral("src size %1").arg(size) };
}

FontFixture::FontFixture(const QString &root)
    : m_root(root)
{
}

QString FontFixture::groupDir(const FontGroup &group) const
{
    return m_root + QLatin1Char('/') + QLatin1String(group.name);
}

QString FontFixture::basePath(const FontGroup &group) const
{
    // No separator is added here, unlike in groupDir(), so group.basePath() has to bring its own.
    return m_root + group.basePath();
}

QString FontFixture::imagePath(const FontGroup &group) const
{
    return groupDir(group) + QLatin1Char('/') + QLatin1String(group.imageName);
}

QString FontFixture::fontPath(const FontGroup &group, int slot) const
{
    return groupDir(group) + QLatin1Char('/') + group.slot(slot).fontName();
}

QStringList FontFixture::fontPaths(const FontGroup &group) const
{
    QStringList paths;
    for (int i = 0; i < group.slotCount; ++i)
        paths << fontPath(group, i);
    return paths;
}

bool FontFixture::create() const
{
    QDir dir(m_root);
    // Folders come first: opening a file for writing does not create its missing parents.
    if (!dir.mkpath(QStringLiteral("basefile")) || !dir.mkpath(QStringLiteral("small"))
        || !dir.mkpath(QStringLiteral("large")))
        return false;
    if (!writeFile(basePath(smallGroup()), patternBytes(smallGroup().sampleBaseSize, 1))
        || !writeFile(basePath(largeGroup()), patternBytes(largeGroup().sampleBaseSize, 2)))
        return false;
    for (const FontGroup *group : { &smallGroup(), &largeGroup() }) {
        // Base images use seeds 1 and 2, small fonts 10 and up, other fonts 20 and up, which keeps
        // the files' contents apart.
        const quint32 seedBase = group->name == QLatin1String("small") ? 10 : 20;
        for (int i = 0; i < group->slotCount; ++i) {
            // The file covers the bytes before the slot's slice, the slice, and fontTail bytes
            // that must not reach the image.
            const qint64 size = qint64(group->slot(i).sourceOffset) + group->slot(i).sourceSize + fontTail;
            if (!writeFile(fontPath(*group, i), patternBytes(size, seedBase + i)))
                return false;
        }
    }
    return true;
}

QByteArray FontFixture::expectedImage(const FontGroup &group, const QStringList &fonts) const
{
    QByteArray image = readFile(basePath(group));
    for (int i = 0; i < group.slotCount; ++i) {
        // value() gives an empty string past the end of the list, so a short `fonts` skips the
        // remaining slots and at(i) is reached only for a valid index. A skipped slot keeps the
        // base file's bytes.
        if (fonts.value(i).isEmpty() || !QFile::exists(fonts.at(i)))
            continue;
        const QByteArray font = readFile(fonts.at(i));
        // mid() returns less when the font ends early; the rest of the slot then stays as in the
        // base. The base must be long enough for the whole copy, since std::copy does not grow it.
        const QByteArray range = font.mid(group.slot(i).sourceOffset, group.slot(i).sourceSize);
        std::copy(range.begin(), range.end(), image.begin() + group.slot(i).imageOffset);
    }
    return image;
}

QStringList FontFixture::expectedTrace(const FontGroup &group, const QStringList &fonts) const
{
    const auto quoted = [](const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); };
    QStringList trace { quoted(basePath(group)) + QLatin1String(" open ok"),
                        quoted(imagePath(group)) + QLatin1String(" open ok"), quoted(groupDir(group)) };
    for (int i = 0; i < group.slotCount; ++i) {
        // Skips the same slots as expectedImage(), but the others keep their own index: without
        // the first font the trace starts at 1.
        if (!fonts.value(i).isEmpty() && QFile::exists(fonts.at(i)))
            trace << slotTrace(i, group.slot(i).imageOffset, group.slot(i).sourceOffset, group.slot(i).sourceSize);
    }
    return trace;
}

QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> files;
    // System adds pipes, devices and broken links. Folders are not listed themselves, so an empty
    // one leaves no entry.
    QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Pipes and devices are noted, never read: reading them blocks or
        // never ends.
        const QFileInfo info(path);
        // isFile() follows links, so a link to a regular file is recorded by its target's
        // contents, and a broken link by the path it points to.
        const QByteArray contents = info.isFile() ? readFile(path)
                                                  : "not a regular file: " + QFile::encodeName(info.symLinkTarget());
        // Relative keys let snapshots of different roots be compared.
        files.insert(QDir(root).relativeFilePath(path), contents);
    }
    return files;
}

FailingDevice::FailingDevice(const QByteArray &source, qint64 failAfter)
    : m_source(source),
      m_failAfter(failAfter)
{
    // Unbuffered, so QIODevice does not read ahead and reach the failure before the caller does.
    open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

qint64 FailingDevice::readData(char *data, qint64 maxSize)
{
    if (m_done >= m_failAfter)
        return fail();
    // With m_failAfter 10 and requests of 8, a long enough source yields 8 bytes, then 2, then -1.
    // A source that ends sooner yields 0 from there on. Reads and writes advance the same m_done.
    const qint64 size = qMin(qMin(maxSize, m_failAfter - m_done), qint64(m_source.size()) - m_done);
    std::copy_n(m_source.constData() + m_done, size, data);
    m_done += size;
    return size;
}

qint64 FailingDevice::writeData(const char *data, qint64 maxSize)
{
    if (m_done >= m_failAfter)
        return fail();
    const qint64 size = qMin(maxSize, m_failAfter - m_done);
    m_sink.append(data, int(size));
    m_done += size;
    return size;
}

qint64 FailingDevice::fail()
{
    setErrorString(QStringLiteral("failed after %1 bytes").arg(m_failAfter));
    return -1;
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
#ifdef Q_OS_UNIX
    // Without this the kernel ends the process at the limit.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    m_previous = limit.rlim_cur;
    // Only the soft limit is lowered; an unprivileged process may raise that again, up to the hard
    // limit.
    limit.rlim_cur = rlim_t(bytes);
    m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
#else
    Q_UNUSED(bytes);
#endif
}

FileSizeLimit::~FileSizeLimit()
{
#ifdef Q_OS_UNIX
    if (!m_active)
        return;
    rlimit limit;
    // Read afresh so that the hard limit is passed back unchanged.
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(m_previous);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_DFL);
#endif
}

namespace {

constexpr int nobody = 65534;

} // namespace

UnprivilegedFiles::UnprivilegedFiles()
{
#ifdef Q_OS_LINUX
    // Root bypasses permission checks. setfsuid() changes the user for file access alone, in the
    // calling thread, and returns the previous one for the destructor.
    if (::geteuid() == 0)
        m_previous = ::setfsuid(nobody);
#endif
}

UnprivilegedFiles::~UnprivilegedFiles()
{
#ifdef Q_OS_LINUX
    if (m_previous >= 0)
        ::setfsuid(uid_t(m_previous));
#endif
}

bool openToEveryone(const QString &root)
{
    const QFile::Permissions read = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions search = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    // The iterator below does not visit the root itself, so it is done here. Permissions are only
    // added, never removed.
    bool ok = QFile::setPermissions(root, QFile::permissions(root) | read | search);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // setPermissions() follows links and could change a target outside the root.
        if (it.fileInfo().isSymLink())
            continue;
        // The call stands before `&& ok` so that it still runs after an earlier failure. Only
        // folders gain the execute bits, which there mean search.
        ok = QFile::setPermissions(
                     path, QFile::permissions(path) | read | (it.fileInfo().isDir() ? search : QFile::Permissions()))
                && ok;
    }
    return ok;
}

QPair<QString, QStringList> asUnprivileged(const QString &program, const QStringList &args)
{
#ifdef Q_OS_UNIX
    // As root, setpriv switches the ids and then runs the program; --clear-groups drops root's
    // extra groups, which could still grant access.
    if (::geteuid() == 0) {
        const QString id = QString::number(nobody);
        return { QStringLiteral("setpriv"),
                 QStringList { "--reuid=" + id, "--regid=" + id, "--clear-groups", program } + args };
    }
#endif
    return { program, args };
}

// Fails the current test when a run exits with 1 and explains nothing. The reference returned is
// to the argument, so copy the result when wrapping a temporary.
const ProgramRun &saysWhy(const ProgramRun &run)
{
    if (run.exitCode == 1 && run.err.trimmed().isEmpty())
        QTest::qFail("exit status 1 with nothing on stderr", __FILE__, __LINE__);
    return run;
}

ProgramRun runProgram(const QString &program, const QStringList &args, const QString &workingDir)
{
    QProcess process;
    process.setWorkingDirectory(workingDir);
    process.start(program, args);
    ProgramRun run;
    // A program that does not start, crashes or takes over 60 seconds gives a default ProgramRun,
    // without whatever it printed.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
