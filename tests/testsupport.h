#ifndef TESTSUPPORT_H
#define TESTSUPPORT_H

#include <QByteArray>
#include <QDir>
#include <QFile>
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
QByteArray readFile(const QString &path);

// The trace lines of one slot as the builder writes them.
QStringList slotTrace(int index, qint32 des, qint32 src, qint32 size);

#endif // TESTSUPPORT_H
