#include "cli/command.h"

#include "program/filenames.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

const char exitStatus[] = "Exit status:\n"
                          "  0  everything asked for was built, or checked and found exact, from\n"
                          "     complete font files; or inspected, drawn, or rendered into font files\n"
                          "  1  a group was not built or could not be checked, an image differs, a\n"
                          "     font file is short, cannot be read or is missing (unless\n"
                          "     --allow-missing); or a path or font could not be read, or a font\n"
                          "     file not written\n"
                          "  2  usage error\n";

const QCommandLineOption helpOption({ QStringLiteral("h"), QStringLiteral("help") },
                                    QStringLiteral("Show this help and exit."));
const QCommandLineOption versionOption({ QStringLiteral("V"), QStringLiteral("version") },
                                       QStringLiteral("Show the version and exit."));

QString program()
{
    return QStringLiteral("typeloom-cli");
}

QString overallHelp(const Commands &commands)
{
    QString text = QStringLiteral("Usage: %1 COMMAND [options]\n"
                                  "       %1 COMMAND --help\n"
                                  "\n"
                                  "Builds the font images ziku48.bin and ziku.bin from folders of .DZK font files,\n"
                                  "checks images built before, and shows the glyphs inside them.\n"
                                  "\n"
                                  "Commands:\n")
                           .arg(program());
    for (const auto &command : commands)
        text += QStringLiteral("  %1%2\n").arg(command->name().leftJustified(10), command->summary());
    text += QStringLiteral("\n"
                           "Options:\n"
                           "  -h, --help     Show this help, or a command's, and exit.\n"
                           "  -V, --version  Show the version and exit.\n"
                           "\n"
                           "Results go to stdout; failures and warnings to stderr.\n"
                           "\n");
    return text + QString::fromLatin1(exitStatus);
}

} // namespace

int usageError(QTextStream &err, const QString &message)
{
    QString text = message;
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    err << program() << ": " << text << " (see " << program() << " --help)\n";
    return ExitUsage;
}

QString repeatedOption(const QCommandLineParser &parser, const QList<QCommandLineOption> &options)
{
    for (const QCommandLineOption &option : options) {
        if (parser.values(option).size() > 1)
            return QStringLiteral("--%1 given more than once").arg(option.names().last());
    }
    return QString();
}

bool argumentsKept(int argc, char *argv[], QTextStream &err)
{
    const QString argument = argumentNotKept(argc, argv, QCoreApplication::arguments());
    if (argument.isEmpty())
        return true;
    err << program() << ": the argument " << argument
        << " is not valid UTF-8, and this build cannot name files that way\n";
    return false;
}

int runCommandLine(const Commands &commands, const QStringList &arguments, QTextStream &out, QTextStream &err,
                   bool *verbose)
{
    const QStringList names = [&] {
        QStringList list;
        for (const auto &command : commands)
            list << command->name();
        return list;
    }();
    const QString choices = QStringLiteral("use ") + names.mid(0, names.size() - 1).join(QStringLiteral(", "))
            + QStringLiteral(" or ") + names.last();

    if (arguments.isEmpty() || arguments.first().startsWith(QLatin1Char('-'))) {
        QCommandLineParser parser;
        parser.addOptions({ helpOption, versionOption });
        if (!parser.parse(QStringList { program() } + arguments))
            return usageError(err, parser.errorText());
        if (parser.isSet(helpOption)) {
            out << overallHelp(commands);
            return ExitOk;
        }
        if (parser.isSet(versionOption)) {
            out << program() << ' ' << QCoreApplication::applicationVersion() << '\n';
            return ExitOk;
        }
        return usageError(err, QStringLiteral("no command given: %1").arg(choices));
    }

    const QString name = arguments.first();
    const auto found = std::find_if(commands.begin(), commands.end(),
                                    [&](const std::unique_ptr<Command> &command) { return command->name() == name; });
    if (found == commands.end())
        return usageError(err, QStringLiteral("unknown command '%1': %2").arg(name, choices));
    Command &command = **found;

    QCommandLineParser parser;
    parser.setApplicationDescription(command.description());
    command.addOptions(parser);
    parser.addOption(helpOption);
    if (!parser.parse(QStringList { program() } + arguments))
        return usageError(err, parser.errorText());
    if (parser.isSet(helpOption)) {
        // Qt's text, with a usage line that names the command.
        QString text = parser.helpText();
        text.replace(0, text.indexOf(QLatin1Char('\n')),
                     QStringLiteral("Usage: %1 %2 [options] %3").arg(program(), name, command.arguments()).trimmed());
        out << text << '\n' << exitStatus;
        return ExitOk;
    }
    if (verbose)
        *verbose = command.verbose(parser);
    return command.run(parser, parser.positionalArguments().mid(1), out, err);
}
