#include "testsupport.h"

namespace {

QStringList capturedLines;

void collect(QtMsgType type, const QMessageLogContext &, const QString &message)
{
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

QByteArray patternBytes(qint64 size, quint32 seed)
{
    QByteArray bytes(int(size), Qt::Uninitialized);
    quint32 state = seed * 2654435761u + 12345u;
    for (int i = 0; i < bytes.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        bytes[i] = char(state >> 24);
    }
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList slotTrace(int index, qint32 des, qint32 src, qint32 size)
{
    return { QString::number(index), QStringLiteral("des address %1").arg(des),
             QStringLiteral("src address %1").arg(src), QStringLiteral("src size %1").arg(size) };
}
