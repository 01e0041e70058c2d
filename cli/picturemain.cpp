// typeloom-picture: draws the pictures of `typeloom-cli show --png`, which
// runs it with its own arguments. It alone of the command-line programs
// loads Qt's GUI libraries, which labels and PNG files need.
#include "cli/command.h"
#include "cli/show.h"
#include "cli/showpicture.h"
#include "program/filenames.h"
#include "program/programsetup.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    prepareProgram();
    showOnlyFatalMessages();
    // It never shows a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Messages name the program the user ran.
    identifyProgram(QStringLiteral("typeloom-cli"));

    Commands commands;
    commands.push_back(makeShowCommand(showPicture));
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!argumentsKept(argc, argv, err))
        return ExitFailed;
    return runCommandLine(commands, QCoreApplication::arguments().mid(1), out, err);
}
