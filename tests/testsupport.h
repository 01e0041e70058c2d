#ifndef TESTSUPPORT_H
#define TESTSUPPORT_H

#include "actions/files/writeset.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <QtGlobal>

// Collects the debug lines written while it lives, exactly as emitted.
class TraceCapture
{
public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture &) = delete;
    TraceCapture &operator=(const TraceCapture &) = delete;

    QStringList lines() const;
    void clear();

private:
    QtMessageHandler m_previous;
};

// Deterministic bytes that differ per seed and never repeat at a 1 KiB
// period, so that a misplaced or repeated block shows.
QByteArray patternBytes(qint64 size, quint32 seed);

bool writeFile(const QString &path, const QByteArray &bytes);
// `path` checked for writing alone, as a run with no inputs checks it.
ResolvedTarget checkedTarget(const QString &path);
QByteArray readFile(const QString &path);

// The trace lines of one slot as the builder writes them.
QStringList slotTrace(int index, qint32 des, qint32 src, qint32 size);

struct FontGroup;

// A folder laid out as a user has it: basefile/ with both base images, and
// small/ and large/ holding every font file at its full size, each file with
// a pattern of its own and some bytes past its slot that must never be used.
class FontFixture
{
public:
    static constexpr int fontTail = 333;

    explicit FontFixture(const QString &root);

    QString root() const { return m_root; }
    QString groupDir(const FontGroup &group) const;
    QString basePath(const FontGroup &group) const;
    QString imagePath(const FontGroup &group) const;
    QString fontPath(const FontGroup &group, int slot) const;
    QStringList fontPaths(const FontGroup &group) const; // every slot's file

    bool create() const;

    // The image a build must produce from the group's base image and the
    // font files named in `fonts` (one per slot, empty for none), computed
    // from the files as they are now.
    QByteArray expectedImage(const FontGroup &group, const QStringList &fonts) const;

    // The builder's trace for a group built from `fonts` in `dir`.
    QStringList expectedTrace(const FontGroup &group, const QStringList &fonts) const;

private:
    QString m_root;
};

// Contents of every file below `root`, by relative path; for anything but a
// regular file, a note of what it is.
QMap<QString, QByteArray> snapshot(const QString &root);

// What a run of a program printed and how it ended (exit code -1 when it
// crashed or took more than a minute).
struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

ProgramRun runProgram(const QString &program, const QStringList &args, const QString &workingDir);

// Fails the running test when a run failed (exit 1) without a word on
// stderr: every failure says why. Returns the run.
const ProgramRun &saysWhy(const ProgramRun &run);

// An unbuffered device that reads from `source`, or collects what is written
// in sink(), and fails every read or write once `failAfter` bytes have gone
// through, with the reason "failed after <failAfter> bytes"; a call that
// crosses that count is served only up to it.
class FailingDevice : public QIODevice
{
public:
    FailingDevice(const QByteArray &source, qint64 failAfter);

    QByteArray sink() const { return m_sink; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    qint64 fail(); // sets the reason: "failed after N bytes"

    QByteArray m_source;
    QByteArray m_sink;
    qint64 m_failAfter;
    qint64 m_done = 0;
};

// While it lives, writing a file past `bytes` fails as on a full disk
// ("File too large"), in this process only. Unix only.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool active() const { return m_active; }

private:
    bool m_active = false;
    quint64 m_previous = 0;
};

// While it lives, this process reaches files as an unprivileged user would
// (Linux: the file-system user of "nobody", which drops root's right to read
// anything), so that a file or folder with mode 0000 cannot be read even by
// root. Elsewhere, and for a user who is not root, the modes alone do that.
class UnprivilegedFiles
{
public:
    UnprivilegedFiles();
    ~UnprivilegedFiles();
    UnprivilegedFiles(const UnprivilegedFiles &) = delete;
    UnprivilegedFiles &operator=(const UnprivilegedFiles &) = delete;

private:
    int m_previous = -1;
};

// Makes `root` and everything below it readable (and folders searchable) by
// every user, whatever the umask made them.
bool openToEveryone(const QString &root);

// The arguments that run `program` as the unprivileged user "nobody" (through
// setpriv), or the program alone when this process is not root.
QPair<QString, QStringList> asUnprivileged(const QString &program, const QStringList &args);

#endif // TESTSUPPORT_H
