// typeloom-cli: builds and checks font images from scripts, with the same
// core, file names and safeguards as the window.
#include "commands.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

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

int usageError(const QString &message)
{
    QString text = message;
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    QTextStream(stderr) << "typeloom-cli: " << text << " (see typeloom-cli --help)\n";
    return ExitUsage;
}

const char description[] =
        "Builds the font images ziku48.bin and ziku.bin from folders of .DZK font files,\n"
        "or checks images built before.\n"
        "\n"
        "Commands:\n"
        "  build   Write ziku48.bin into the large fonts' folder and ziku.bin into the\n"
        "          small fonts' folder, each starting from its base image.\n"
        "  verify  Check the images in those folders against their base images and\n"
        "          font files.\n"
        "\n"
        "Results go to stdout; failures and warnings to stderr.\n"
        "\n"
        "Exit status:\n"
        "  0  everything asked for was built, or checked and found exact, from\n"
        "     complete font files\n"
        "  1  a group was not built or could not be checked, an image differs, a\n"
        "     font file is short, or one is missing (unless --allow-missing)\n"
        "  2  usage error\n"
        "\n"
        "Examples:\n"
        "  typeloom-cli build --small fonts/small --large fonts/large\n"
        "  typeloom-cli build --small fonts/small --large fonts/large -o out --json\n"
        "  typeloom-cli verify --small fonts/small --base-dir /opt/device/basefile";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("typeloom-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TYPELOOM_VERSION));
    qInstallMessageHandler(printMessage);

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(description));
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("build or verify"),
                                 QStringLiteral("build|verify"));
    const QCommandLineOption smallOption(QStringLiteral("small"),
                                         QStringLiteral("Folder of the small fonts (c16.DZK ... e16.DZK); "
                                                        "holds ziku.bin."),
                                         QStringLiteral("dir"));
    const QCommandLineOption largeOption(QStringLiteral("large"),
                                         QStringLiteral("Folder of the large fonts (e48.DZK ... e96.DZK); "
                                                        "holds ziku48.bin."),
                                         QStringLiteral("dir"));
    const QCommandLineOption baseOption(QStringLiteral("base-dir"),
                                        QStringLiteral("Folder holding the base images T2M.bin and B3M.bin "
                                                       "(default: ./basefile)."),
                                        QStringLiteral("dir"));
    const QCommandLineOption outputOption(QStringList { QStringLiteral("o"), QStringLiteral("output-dir") },
                                          QStringLiteral("Folder the images are written into (build) or read "
                                                         "from (verify); the font folders are then only read."),
                                          QStringLiteral("dir"));
    const QCommandLineOption jsonOption(QStringLiteral("json"),
                                        QStringLiteral("Print the results on stdout as one JSON object."));
    const QCommandLineOption allowMissingOption(
            QStringLiteral("allow-missing"),
            QStringLiteral("Succeed although font files are missing; their slots keep the base "
                           "image's bytes."));
    const QCommandLineOption verboseOption(QStringLiteral("verbose"),
                                           QStringLiteral("Print the build's trace lines on stderr."));
    parser.addOptions({ smallOption, largeOption, baseOption, outputOption, jsonOption, allowMissingOption,
                        verboseOption });
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();

    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(helpOption))
        parser.showHelp(ExitOk);
    if (parser.isSet(versionOption))
        parser.showVersion();

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(QStringLiteral("no command given: use build or verify"));
    if (positional.size() > 1)
        return usageError(QStringLiteral("unexpected argument '%1'").arg(positional.at(1)));
    const QString command = positional.first();
    if (command != QLatin1String("build") && command != QLatin1String("verify"))
        return usageError(QStringLiteral("unknown command '%1': use build or verify").arg(command));
    if (command == QLatin1String("verify") && parser.isSet(verboseOption))
        return usageError(QStringLiteral("--verbose applies to build only"));

    CliRequest request;
    request.smallDir = parser.value(smallOption);
    request.largeDir = parser.value(largeOption);
    request.baseDir = parser.isSet(baseOption) ? parser.value(baseOption)
                                               : QDir::currentPath() + QLatin1String("/basefile");
    if (request.smallDir.isEmpty() && request.largeDir.isEmpty())
        return usageError(QStringLiteral("no group given: use --small DIR, --large DIR or both"));
    for (const QCommandLineOption *option : { &smallOption, &largeOption, &baseOption, &outputOption }) {
        const QString dir = parser.value(*option);
        if (parser.isSet(*option) && !QFileInfo(dir).isDir())
            return usageError(QStringLiteral("--%1: '%2' is not a folder").arg(option->names().last(), dir));
    }

    request.outputDir = parser.value(outputOption);
    request.allowMissing = parser.isSet(allowMissingOption);
    request.json = parser.isSet(jsonOption);

    verboseTrace = parser.isSet(verboseOption);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return command == QLatin1String("build") ? runBuild(request, out, err) : runVerify(request, out, err);
}
