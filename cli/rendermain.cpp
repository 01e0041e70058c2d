// typeloom-render: the command `typeloom-cli render`, which runs it with its
// own arguments. It alone of the command-line programs loads FreeType and
// fontconfig.
#include "cli/command.h"
#include "cli/render.h"
#include "program/filenames.h"
#include "program/filesizelimit.h"

#include <QCoreApplication>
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
    QCoreApplication application(argc, argv);
    // Messages name the program the user ran.
    QCoreApplication::setApplicationName(QStringLiteral("typeloom-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TYPELOOM_VERSION));
    // File names that are not valid UTF-8 are named and opened as given.
    keepFileNameBytes();

    Commands commands;
    commands.push_back(makeRenderCommand());
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!argumentsKept(argc, argv, err))
        return ExitFailed;
    return runCommandLine(commands, QCoreApplication::arguments().mid(1), out, err);
}
