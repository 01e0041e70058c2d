// typeloom-render: the commands `typeloom-cli render` and `typeloom-cli make`,
// which run it with their own arguments. It alone of the command-line
// programs loads FreeType and fontconfig.
#include "cli/command.h"
#include "cli/make.h"
#include "cli/render.h"
#include "program/filenames.h"
#include "program/programsetup.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    prepareProgram();
    showOnlyFatalMessages();
    QCoreApplication application(argc, argv);
    // Messages name the program the user ran.
    identifyProgram(QStringLiteral("typeloom-cli"));

    Commands commands;
    commands.push_back(makeRenderCommand());
    commands.push_back(makeMakeCommand());
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!argumentsKept(argc, argv, err))
        return ExitFailed;
    return runCommandLine(commands, QCoreApplication::arguments().mid(1), out, err);
}
