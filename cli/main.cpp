// typeloom-cli: builds, checks and looks inside font images from scripts,
// with the same core, file names and safeguards as the window.
#include "cli/build.h"
#include "cli/command.h"
#include "cli/diff.h"
#include "cli/explain.h"
#include "cli/export.h"
#include "cli/inspect.h"
#include "cli/make.h"
#include "cli/render.h"
#include "cli/show.h"
#include "cli/verify.h"
#include "program/filenames.h"
#include "program/programsetup.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

#include <vector>

namespace {

bool verboseTrace = false;

// Trace lines, and whatever Qt itself has to say, go to stderr with
// --verbose only: without it stderr carries this tool's failures and warnings
// alone.
void printMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (!verboseTrace && type != QtFatalMsg)
        return;
    QTextStream(stderr) << message << '\n';
}

// show --png and render run in helper programs, which load what they alone
// need (Qt's GUI libraries; FreeType and fontconfig), so that every other
// command starts without loading them. The helpers are beside this program
// in a build, and in their own folder when installed. A helper takes this
// process's place with the same arguments.
int runHelper(const QString &name, const QString &purpose, QTextStream &out, QTextStream &err)
{
    const QString here = QCoreApplication::applicationDirPath();
    QString helper;
    for (const QString &folder : { here, here + QLatin1String("/" TYPELOOM_HELPER_DIR) }) {
        if (QFileInfo(folder + QLatin1Char('/') + name).isExecutable()) {
            helper = QDir::cleanPath(folder + QLatin1Char('/') + name);
            break;
        }
    }
    if (helper.isEmpty()) {
        err << "typeloom-cli: cannot " << purpose << ": the helper " << name << " is not installed beside " << here
            << '\n';
        return ExitFailed;
    }
    out.flush();
    err.flush();
#ifdef Q_OS_UNIX
    // The helper takes this process's place: its output and exit status are
    // the command's.
    QList<QByteArray> arguments { QFile::encodeName(helper) };
    for (const QString &argument : QCoreApplication::arguments().mid(1))
        arguments << argument.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv(argv.front(), argv.data());
    err << "typeloom-cli: cannot run " << helper << ": " << qt_error_string(errno) << '\n';
    return ExitFailed;
#else
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(helper, QCoreApplication::arguments().mid(1));
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) {
        err << "typeloom-cli: " << helper << " failed: " << process.errorString() << '\n';
        return ExitFailed;
    }
    return process.exitCode();
#endif
}

int showInHelper(const GlyphRequest &, QTextStream &out, QTextStream &err)
{
    return runHelper(QStringLiteral("typeloom-picture"), QStringLiteral("draw pictures"), out, err);
}

// render and make as the list of commands shows them; the helper parses
// their options.
class InRenderHelper : public Command
{
public:
    InRenderHelper(const QString &name, const QString &summary)
        : m_name(name),
          m_summary(summary)
    {
    }
    QString name() const override { return m_name; }
    QString summary() const override { return m_summary; }
    QString description() const override { return QString(); }
    QString exitStatus() const override { return QString(); }
    void addOptions(QCommandLineParser &) override { }
    int run(const QCommandLineParser &, const QStringList &, QTextStream &out, QTextStream &err) override
    {
        return runHelper(QStringLiteral("typeloom-render"), QStringLiteral("render fonts"), out, err);
    }

private:
    QString m_name;
    QString m_summary;
};

} // namespace

int main(int argc, char *argv[])
{
    prepareProgram();
    qInstallMessageHandler(printMessage);
    QCoreApplication application(argc, argv);
    identifyProgram(QStringLiteral("typeloom-cli"));

    Commands commands;
    commands.push_back(makeBuildCommand());
    commands.push_back(makeVerifyCommand());
    commands.push_back(makeInspectCommand());
    commands.push_back(makeShowCommand(showInHelper));
    commands.push_back(makeExplainCommand());
    commands.push_back(makeDiffCommand());
    commands.push_back(makeExportCommand());
    commands.push_back(std::make_unique<InRenderHelper>(QStringLiteral("render"), renderCommandSummary()));
    commands.push_back(std::make_unique<InRenderHelper>(QStringLiteral("make"), makeCommandSummary()));
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!argumentsKept(argc, argv, err))
        return ExitFailed;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (const auto &command : commands) {
        if (dynamic_cast<InRenderHelper *>(command.get()) && arguments.value(0) == command->name())
            return command->run(QCommandLineParser(), arguments, out, err);
    }
    return runCommandLine(commands, arguments, out, err, &verboseTrace);
}
