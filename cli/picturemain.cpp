// typeloom-picture: draws the pictures of `typeloom-cli show --png`, which
// runs it with its own arguments. It alone of the command-line programs
// loads Qt's GUI libraries, which labels and PNG files need.
#include "cli/command.h"
#include "cli/show.h"
#include "cli/showpicture.h"
#include "program/filenames.h"
#include "program/filesizelimit.h"

#include <QGuiApplication>
#include <QTextStream>

namespace {

void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        QTextStream(stderr) << message << '\n';
}

} // namespace

int main(int argc, char *argv[])
{
    ignoreFileSizeSignal();
    qInstallMessageHandler(quiet);
    // It never shows a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Messages name the program the user ran.
    QCoreApplication::setApplicationName(QStringLiteral("typeloom-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TYPELOOM_VERSION));
    // File names that are not valid UTF-8 are named and opened as given.
    keepFileNameBytes();

    Commands commands;
    commands.push_back(makeShowCommand(showPicture));
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!argumentsKept(argc, argv, err))
        return ExitFailed;
    return runCommandLine(commands, QCoreApplication::arguments().mid(1), out, err);
}
