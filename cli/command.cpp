/*
 * Parses the command line, picks the command it names and runs it, and supplies the checks and
 * messages that commands share. runCommandLine() first handles a line without a command, where
 * only help and version are known, then gives the chosen command a parser of its own. Help, parse
 * errors and empty paths are dealt with before the command's run() is reached. Mistakes in the
 * command line go through usageError() and end in ExitUsage, whereas a path that cannot be used
 * for other reasons gives ExitFailed.
 */
#include "cli/command.h"

#include "actions/glyphs/pathslots.h"
#include "model/fontslots.h"
#include "model/nearestword.h"
#include "program/filenames.h"
#include "program/standardoptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// Of all the commands, for the list of them.
const char exitStatus[] = "Exit status:\n"
                          "  0  everything asked for was built, or checked and found exact, from\n"
                          "     complete font files; or inspected, drawn, exported as BDF, or rendered\n"
                          "     into font files\n"
                          "  1  a group was not built or could not be checked, an image differs, a\n"
                          "     font file is short, cannot be read or is missing (unless\n"
                          "     --allow-missing); or a path or font could not be read, or a font\n"
                          "     file or BDF font not written\n"
                          "  2  usage error\n";

// A fixed name rather than the one the program was started by, so messages read the same
// everywhere. runCommandLine() also puts it in front of the arguments, since
// QCommandLineParser::parse() takes the first entry for the program's name.
QString program()
{
    return QStringLiteral("typeloom-cli");
}

QString overallHelp(const Commands &commands)
{
    // One arg() call fills both places, because QString replaces every occurrence of the
    // lowest-numbered marker.
    QString text = QStringLiteral("Usage: %1 COMMAND [options]\n"
                                  "       %1 COMMAND --help\n"
                                  "\n"
                                  "Builds the font images ziku48.bin and ziku.bin from folders of .DZK font files,\n"
                                  "checks images built before, shows the glyphs inside them, and writes\n"
                                  "font files from desktop fonts and slots as BDF fonts.\n"
                                  "\n"
                                  "Commands:\n")
                           .arg(program());
    // Names are padded to ten columns, so "build" is followed by five spaces. A name of ten
    // letters or more would leave no gap before its summary.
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

// The options a command's parser takes, as they are written ("-o",
// "--output"), read from its help: the parser does not list them.
QStringList optionNames(const QCommandLineParser &parser)
{
    QStringList names;
    // Takes a help line that starts with two spaces and a dash, up to the next double space or the
    // line's end: "  -o, --output <path>  Where to write" gives "-o, --output <path>". Wrapped
    // description lines do not start that way.
    static const QRegularExpression line(QStringLiteral("^  (-\\S.*?)(?:  |$)"), QRegularExpression::MultilineOption);
    auto match = line.globalMatch(parser.helpText());
    while (match.hasNext()) {
        // Splitting "-o, --output <path>" gives "-o" and "--output <path>"; keeping what precedes
        // the first space drops the value's name and leaves "--output".
        for (QString name : match.next().captured(1).split(QStringLiteral(", ")))
            names << name.section(QLatin1Char(' '), 0, 0);
    }
    return names;
}

// Qt's words for a command line it cannot parse, with the option that a
// single unknown one was most likely meant to be. A letter alone is too
// short to guess from (-v is no -V).
QString parseError(const QCommandLineParser &parser)
{
    QString text = parser.errorText();
    const QStringList unknown = parser.unknownOptionNames();
    // The size is tested first because the list is empty for other errors, such as a missing
    // value, and first() needs an entry. With several unknown options Qt's text stands alone.
    if (unknown.size() != 1 || unknown.first().size() == 1)
        return text;
    // Qt reports unknown names without dashes, while optionNames() keeps them, so they are put
    // back before the two are compared.
    const QString written = (unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--"))
            + unknown.first();
    const QString suggestion = nearestWord(written, optionNames(parser));
    if (suggestion.isEmpty())
        return text;
    // The full stop would otherwise stand between Qt's sentence and the suggestion in brackets.
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text + didYouMean(suggestion);
}

} // namespace

const QCommandLineOption Command::helpOption({ QStringLiteral("h"), QStringLiteral("help") },
                                             QStringLiteral("Show this help and exit."));
const QCommandLineOption Command::versionOption({ QStringLiteral("V"), QStringLiteral("version") },
                                                QStringLiteral("Show the version and exit."));
const QCommandLineOption Command::groupOption(QStringLiteral("group"),
                                              QStringLiteral("The group of images not named ziku.bin or ziku48.bin."),
                                              QStringLiteral("small|large"));
const QCommandLineOption Command::slotOption(QStringLiteral("slot"),
                                             QStringLiteral("The slot of font files not named as one (e.g. c16)."),
                                             QStringLiteral("name"));

QCommandLineOption Command::jsonOption(const QString &what)
{
    return QCommandLineOption(QStringLiteral("json"), QStringLiteral("Print %1 as one JSON object.").arg(what));
}

bool Command::groupGiven(const QCommandLineParser &parser, QString *group, QTextStream &err, int *exitCode)
{
    *group = parser.value(groupOption);
    // An option left out and one given an empty value both read as empty here, and both pass.
    if (group->isEmpty() || groupNamed(*group))
        return true;
    // If nearestWord() picks small for "smal", the message is "--group: smal is no group (did you
    // mean small?); use small or large". Without a near word only the two choices are named.
    const QString suggestion = nearestWord(*group, { QStringLiteral("small"), QStringLiteral("large") });
    *exitCode = usageError(err,
                           suggestion.isEmpty() ? QStringLiteral("--group: use small or large")
                                                : QStringLiteral("--group: %1 is no group%2; use small or large")
                                                          .arg(*group, didYouMean(suggestion)));
    return false;
}

bool Command::slotGiven(const QCommandLineParser &parser, const QCommandLineOption &option, QString *slot,
                        QTextStream &err, int *exitCode)
{
    *slot = parser.value(option);
    // These two only receive what slotNamed() finds and are then dropped; the caller gets the slot
    // as it was typed.
    const FontGroup *group = nullptr;
    int index = 0;
    if (slot->isEmpty() || slotNamed(*slot, &group, &index))
        return true;
    *exitCode = usageError(err,
                           QStringLiteral("--slot: %1 is no slot%2; use a font file's name such as c16 or e16.DZK")
                                   .arg(*slot, didYouMean(nearestSlotName(*slot))));
    return false;
}

void pathSlotsRefused(const PathSlots &found, QTextStream &err, int *exitCode)
{
    switch (found.problem) {
    // For these three the error text is an unfinished sentence, completed here by the options that
    // would settle the question.
    case PathProblem::NeedsGroup:
    case PathProblem::NeedsSlot:
    case PathProblem::NeedsGroupOrSlot:
        *exitCode = usageError(err, found.error + QStringLiteral(" with --group or --slot"));
        return;
    case PathProblem::SlotNotAsNamed:
        *exitCode = usageError(err, QStringLiteral("--slot: ") + found.error);
        return;
    // Any other problem is no mistake in the options, so the message has no pointer to --help and
    // the status is ExitFailed.
    default:
        err << program() << ": " << found.error << '\n';
        *exitCode = ExitFailed;
        return;
    }
}

bool slotsOf(const QString &path, const QString &group, const QString &slot, QVector<SlotSource> *sources,
             QTextStream &err, int *exitCode)
{
    const PathSlots found = slotsAtPath(path, group, slot);
    if (!found.found()) {
        // `sources` keeps its old content on this way out, so a caller must look at the return
        // value before using it.
        pathSlotsRefused(found, err, exitCode);
        return false;
    }
    *sources = found.sources;
    return true;
}

// The text brings its own leading space, so callers place it directly after the mistyped word and
// need no case for an empty suggestion.
QString didYouMean(const QString &suggestion)
{
    return suggestion.isEmpty() ? QString() : QStringLiteral(" (did you mean %1?)").arg(suggestion);
}

// Returning the status lets a caller print and leave in one statement. A single full stop at the
// end of the message is cut, since the pointer to --help follows it.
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
    // The first repeated option in the order of `options` is reported, which need not be the first
    // on the command line.
    for (const QCommandLineOption &option : options) {
        // values() counts an option under all its names together. The message uses the last name,
        // so an option declared as "o" and "output" is shown as --output; the long name has to be
        // declared last.
        if (parser.values(option).size() > 1)
            return QStringLiteral("--%1 given more than once").arg(option.names().last());
    }
    return QString();
}

bool argumentsKept(int argc, char *argv[], QTextStream &err)
{
    // Compares the raw arguments with Qt's decoded ones, so the application object must exist
    // before this is called.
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
    // For the commands a, b and c this gives "use a, b or c". The list must not be empty, as
    // last() needs an entry.
    const QString choices = QStringLiteral("use ") + names.mid(0, names.size() - 1).join(QStringLiteral(", "))
            + QStringLiteral(" or ") + names.last();

    // With nothing, or an option, in first place there is no command to ask, so a small parser
    // that knows only the program's own options decides.
    if (arguments.isEmpty() || arguments.first().startsWith(QLatin1Char('-'))) {
        QCommandLineParser parser;
        parser.addOptions({ Command::helpOption, Command::versionOption });
        if (!parser.parse(QStringList { program() } + arguments))
            return usageError(err, parseError(parser));
        // Help is tested before the version, so it wins when both are given.
        if (parser.isSet(Command::helpOption)) {
            out << overallHelp(commands);
            return ExitOk;
        }
        if (parser.isSet(Command::versionOption)) {
            out << program() << ' ' << QCoreApplication::applicationVersion() << '\n';
            return ExitOk;
        }
        // Reached when the line parsed but asked for neither help nor the version, as an empty
        // line does.
        return usageError(err, QStringLiteral("no command given: %1").arg(choices));
    }

    const QString name = arguments.first();
    // The name must match exactly, including case; a near miss only earns a suggestion below.
    const auto found = std::find_if(commands.begin(), commands.end(),
                                    [&](const std::unique_ptr<Command> &command) { return command->name() == name; });
    if (found == commands.end()) {
        return usageError(
                err,
                QStringLiteral("unknown command '%1'%2: %3").arg(name, didYouMean(nearestWord(name, names)), choices));
    }
    Command &command = **found;

    QCommandLineParser parser;
    parser.setApplicationDescription(command.description());
    command.addOptions(parser);
    parser.addOption(Command::helpOption);
    // The command's name is still among the arguments, so the parser sees it as the first
    // positional one. Parsing comes before the help test, so an unknown option beside --help is
    // still an error.
    if (!parser.parse(QStringList { program() } + arguments))
        return usageError(err, parseError(parser));
    if (parser.isSet(Command::helpOption)) {
        // Qt's text, with a usage line that names the command.
        QString text = parser.helpText();
        // Only Qt's first line, up to the line break, is replaced. A command without arguments
        // would leave a space at the end, which trimmed() removes: "Usage: typeloom-cli build
        // [options]".
        text.replace(0, text.indexOf(QLatin1Char('\n')),
                     QStringLiteral("Usage: %1 %2 [options] %3").arg(program(), name, command.arguments()).trimmed());
        out << text << "\nExit status:\n" << command.exitStatus();
        return ExitOk;
    }
    // Drops the command's own name, leaving what run() receives as its paths.
    const QStringList paths = parser.positionalArguments().mid(1);
    const QString empty = emptyPathGiven(parser, command.pathOptions(), paths, command.pathArguments());
    if (!empty.isEmpty())
        return usageError(err, empty);
    // Set before run(), so the caller's flag already holds while the command works. It stays
    // unchanged after help or a usage error, and a caller that passes no pointer is not told.
    if (verbose)
        *verbose = command.verbose(parser);
    return command.run(parser, paths, out, err);
}
