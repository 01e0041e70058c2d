// typeloom-cli: builds, checks and looks inside font images from scripts,
// with the same core, file names and safeguards as the window.
#include "imagecommands.h"
#include "filesizelimit.h"
#include "fontslots.h"
#include "glyphcommands.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <memory>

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
        "checks images built before, and shows the glyphs inside them.\n"
        "\n"
        "Commands:\n"
        "  build            Write ziku48.bin into the large fonts' folder and ziku.bin\n"
        "                   into the small fonts' folder, each from its base image.\n"
        "  verify           Check the images in those folders against their base\n"
        "                   images and font files.\n"
        "  inspect PATH...  Per slot of an image or a folder of font files: the cell,\n"
        "                   the glyphs, the empty ones, and the box that holds all ink.\n"
        "  show PATH        Draw --text in every font of an image or a folder, on the\n"
        "                   terminal or with --png into a picture. In the text, \\xHH\n"
        "                   stands for the code HH (0x80 to 0xFF have no character).\n"
        "\n"
        "Results go to stdout; failures and warnings to stderr.\n"
        "\n"
        "Exit status:\n"
        "  0  everything asked for was built, or checked and found exact, from\n"
        "     complete font files; or inspected or drawn\n"
        "  1  a group was not built or could not be checked, an image differs, a\n"
        "     font file is short, or one is missing (unless --allow-missing); or a\n"
        "     path could not be read\n"
        "  2  usage error\n"
        "\n"
        "Examples:\n"
        "  typeloom-cli build --small fonts/small --large fonts/large\n"
        "  typeloom-cli build --small fonts/small --large fonts/large -o out --json\n"
        "  typeloom-cli verify --small fonts/small --base-dir /opt/device/basefile\n"
        "  typeloom-cli inspect fonts/small/ziku.bin --json\n"
        "  typeloom-cli show fonts/large/ziku48.bin --text '字库 Typeloom' --png text.png";

// Pictures with labels need fonts, and so an application with a GUI; it
// never shows a window.
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "show") == 0) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            return std::make_unique<QGuiApplication>(argc, argv);
        }
        if (argv[i][0] != '-')
            break;
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

int main(int argc, char *argv[])
{
    ignoreFileSizeSignal();
    qInstallMessageHandler(printMessage);
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("typeloom-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TYPELOOM_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(description));
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("build, verify, inspect or show"),
                                 QStringLiteral("build|verify|inspect|show"));
    parser.addPositionalArgument(QStringLiteral("path"), QStringLiteral("inspect and show: images or folders"),
                                 QStringLiteral("[PATH...]"));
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
                                        QStringLiteral("Print the results on stdout as one JSON object "
                                                       "(build, verify, inspect)."));
    const QCommandLineOption allowMissingOption(
            QStringLiteral("allow-missing"),
            QStringLiteral("Succeed although font files are missing; their slots keep the base "
                           "image's bytes."));
    const QCommandLineOption verboseOption(QStringLiteral("verbose"),
                                           QStringLiteral("Print the build's trace lines on stderr."));
    const QCommandLineOption groupOption(QStringLiteral("group"),
                                         QStringLiteral("inspect, show: the group of images not named "
                                                        "ziku.bin or ziku48.bin."),
                                         QStringLiteral("small|large"));
    const QCommandLineOption textOption(QStringLiteral("text"), QStringLiteral("show: the text to draw."),
                                        QStringLiteral("text"));
    const QCommandLineOption fontOption(QStringLiteral("font"),
                                        QStringLiteral("show: draw only in this font (e.g. c16.DZK); repeatable."),
                                        QStringLiteral("name"));
    const QCommandLineOption pngOption(QStringLiteral("png"), QStringLiteral("show: write a PNG picture instead."),
                                       QStringLiteral("file"));
    const QCommandLineOption scaleOption(QStringLiteral("scale"),
                                         QStringLiteral("show --png: pixels per glyph pixel (default 4)."),
                                         QStringLiteral("n"));
    parser.addOptions({ smallOption, largeOption, baseOption, outputOption, jsonOption, allowMissingOption,
                        verboseOption, groupOption, textOption, fontOption, pngOption, scaleOption });
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();

    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(helpOption))
        parser.showHelp(ExitOk);
    if (parser.isSet(versionOption))
        parser.showVersion();

    // An option given twice would leave one of its values unused.
    for (const QCommandLineOption &option : { smallOption, largeOption, baseOption, outputOption, groupOption,
                                              textOption, pngOption, scaleOption }) {
        if (parser.values(option).size() > 1)
            return usageError(QStringLiteral("--%1 given more than once").arg(option.names().last()));
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(QStringLiteral("no command given: use build, verify, inspect or show"));
    const QString command = positional.first();
    const QStringList paths = positional.mid(1);
    const bool imageCommand = command == QLatin1String("build") || command == QLatin1String("verify");
    const bool glyphCommand = command == QLatin1String("inspect") || command == QLatin1String("show");
    if (!imageCommand && !glyphCommand)
        return usageError(QStringLiteral("unknown command '%1': use build, verify, inspect or show").arg(command));

    // Options that belong to other commands are mistakes, not to be ignored.
    const struct {
        const QCommandLineOption &option;
        QStringList commands;
    } owners[] = { { smallOption, { "build", "verify" } },      { largeOption, { "build", "verify" } },
                   { baseOption, { "build", "verify" } },       { outputOption, { "build", "verify" } },
                   { allowMissingOption, { "build", "verify" } }, { verboseOption, { "build" } },
                   { jsonOption, { "build", "verify", "inspect" } }, { groupOption, { "inspect", "show" } },
                   { textOption, { "show" } },                  { fontOption, { "show" } },
                   { pngOption, { "show" } },                   { scaleOption, { "show" } } };
    for (const auto &owner : owners) {
        if (parser.isSet(owner.option) && !owner.commands.contains(command)) {
            return usageError(QStringLiteral("--%1 applies to %2 only")
                                      .arg(owner.option.names().last(), owner.commands.join(QLatin1String(" and "))));
        }
    }

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (glyphCommand) {
        GlyphRequest request;
        request.paths = paths;
        request.group = parser.value(groupOption);
        request.json = parser.isSet(jsonOption);
        request.text = parser.value(textOption);
        request.fonts = parser.values(fontOption);
        request.png = parser.value(pngOption);
        if (paths.isEmpty())
            return usageError(QStringLiteral("%1 needs a path: an image or a folder of font files").arg(command));
        if (!request.group.isEmpty() && request.group != QLatin1String("small")
            && request.group != QLatin1String("large"))
            return usageError(QStringLiteral("--group: use small or large"));
        if (command == QLatin1String("inspect"))
            return runInspect(request, out, err);
        if (paths.size() > 1)
            return usageError(QStringLiteral("unexpected argument '%1': show takes one path").arg(paths.at(1)));
        if (!parser.isSet(textOption) || request.text.isEmpty())
            return usageError(QStringLiteral("show needs --text"));
        if (parser.isSet(scaleOption)) {
            bool number = false;
            request.scale = parser.value(scaleOption).toInt(&number);
            if (!number || request.scale < 1 || request.scale > 64)
                return usageError(QStringLiteral("--scale: use a whole number from 1 to 64"));
            if (request.png.isEmpty())
                return usageError(QStringLiteral("--scale applies to --png only"));
        }
        return runShow(request, out, err);
    }

    if (!paths.isEmpty())
        return usageError(QStringLiteral("unexpected argument '%1'").arg(paths.first()));
    ImageRequest request;
    request.smallDir = parser.value(smallOption);
    request.largeDir = parser.value(largeOption);
    request.baseDir = parser.isSet(baseOption) ? parser.value(baseOption)
                                               : QDir::currentPath() + QLatin1Char('/') + smallGroup().baseFolderName();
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
    return command == QLatin1String("build") ? runBuild(request, out, err) : runVerify(request, out, err);
}
