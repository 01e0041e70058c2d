/*
 * Process-wide start-up steps: the file size signal, the application's identity with its file name
 * decoding, and a message filter.
 */
#include "program/programsetup.h"

#include "program/filenames.h"
#include "program/filesizelimit.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

void fatalOnly(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        QTextStream(stderr) << message << '\n';
}

} // namespace

void prepareProgram()
{
    ignoreFileSizeSignal();
}

void identifyProgram(const QString &name)
{
    QCoreApplication::setApplicationName(name);
    QCoreApplication::setApplicationVersion(QStringLiteral(TYPELOOM_VERSION));
    // The result is dropped: where Qt's own codec stays, the program still runs.
    keepFileNameBytes();
}

void showOnlyFatalMessages()
{
    qInstallMessageHandler(fatalOnly);
}
