#ifndef COMMAND_H
#define COMMAND_H

#include <QCommandLineOption>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

class QCommandLineParser;
class QTextStream;
struct PathSlots;
struct SlotSource;

enum ExitCode { ExitOk = 0, ExitFailed = 1, ExitUsage = 2 };

// One command of typeloom-cli: it declares its own options, so that
// `typeloom-cli show --help` shows only what show takes, and checks and runs
// what was asked. Results go to `out`, failures and warnings to `err`.
class Command
{
public:
    virtual ~Command() = default;

    virtual QString name() const = 0;
    virtual QString summary() const = 0;                    // one line, for the list of commands
    virtual QString description() const = 0;                // for the command's --help
    virtual QString arguments() const { return QString(); } // e.g. "PATH..."
    // The command's own exit statuses, for its --help: "  0  ...\n".
    virtual QString exitStatus() const = 0;
    virtual void addOptions(QCommandLineParser &parser) = 0;
    // The options whose values are paths, and the names of the arguments
    // after the command's name when they are paths, as arguments() gives
    // them ("PATH", or "A" and "B"; the last stands for any further ones).
    // An empty one is a usage error before the command runs.
    virtual QList<QCommandLineOption> pathOptions() const { return {}; }
    virtual QStringList pathArguments() const { return {}; }
    // Runs with the parsed command line; `paths` are the arguments after
    // the command's name.
    virtual int run(const QCommandLineParser &parser, const QStringList &paths, QTextStream &out, QTextStream &err) = 0;
    // Whether the trace lines and Qt's messages go to stderr.
    virtual bool verbose(const QCommandLineParser &) const { return false; }

    // The options of every program, and those that several commands take,
    // declared once here: a command adds those it takes in addOptions().
    static const QCommandLineOption helpOption;
    static const QCommandLineOption versionOption;
    static const QCommandLineOption groupOption; // the group of an image not named as one
    static const QCommandLineOption slotOption;  // the slot of a font file not named as one
    // --json, printing `what` ("the report") as one JSON object.
    static QCommandLineOption jsonOption(const QString &what);

protected:
    // The --group given: empty, "small" or "large". Any other is a usage
    // error: false, with `exitCode` set.
    static bool groupGiven(const QCommandLineParser &parser, QString *group, QTextStream &err, int *exitCode);
    // The slot given with `option`: empty, or a font file's name such as
    // c16 or e16.DZK. Any other is a usage error: false, with `exitCode` set.
    static bool slotGiven(const QCommandLineParser &parser, const QCommandLineOption &option, QString *slot,
                          QTextStream &err, int *exitCode);
};

// " (did you mean build?)" when `suggestion` is not empty, else nothing:
// what a usage error adds after the word a user mistyped.
QString didYouMean(const QString &suggestion);

// Prints "typeloom-cli: <message> (see typeloom-cli --help)" and returns
// ExitUsage.
int usageError(QTextStream &err, const QString &message);

// An option given more than once, of those that take one value; empty
// when there is none.
QString repeatedOption(const QCommandLineParser &parser, const QList<QCommandLineOption> &options);

// Says on `err` which argument did not survive Qt's decoding byte for byte
// (see argumentNotKept()), and returns false; true when every one did.
bool argumentsKept(int argc, char *argv[], QTextStream &err);

// Says on `err` why `found` (see slotsAtPath()) holds no slots, and sets
// `exitCode`: a usage error when the path needs --group or --slot, or when
// its name says another slot than --slot.
void pathSlotsRefused(const PathSlots &found, QTextStream &err, int *exitCode);

// The slots at `path` for inspect and show, which take an image, a folder
// of font files or one font file (see slotsAtPath()); `group` and `slot`
// are the --group and --slot given. False when there are none, said on
// `err`, with `exitCode` set.
bool slotsOf(const QString &path, const QString &group, const QString &slot, QVector<SlotSource> *sources,
             QTextStream &err, int *exitCode);

using Commands = std::vector<std::unique_ptr<Command>>;

// Runs a whole command line (without the program's name): the command and
// its options, or --help and --version. `verbose` is set when the command
// asks for its trace.
int runCommandLine(const Commands &commands, const QStringList &arguments, QTextStream &out, QTextStream &err,
                   bool *verbose = nullptr);

#endif // COMMAND_H
