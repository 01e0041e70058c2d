// Writes a sample set of base images and font files for trying Typeloom.
#include "sampleset.h"
#include "standardoptions.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

namespace {

// The messages of a GUI application without a display are no news here.
void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg || type == QtCriticalMsg)
        QTextStream(stderr) << message << '\n';
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(quiet);
    // Glyphs are drawn with fonts, which need a GUI application; it never
    // shows a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("typeloom-sample"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TYPELOOM_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
            QStringLiteral("Writes basefile/, small/ and large/ below FOLDER: base images and every font file.\n"
                           "The font files hold real glyphs, drawn from a system font; with --pattern they hold\n"
                           "16-byte records naming the file and the offset instead."));
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("Where the set goes."));
    const QCommandLineOption patternOption(QStringLiteral("pattern"),
                                           QStringLiteral("Position-labelled font files instead of glyphs."));
    const QCommandLineOption familyOption(QStringLiteral("font-family"),
                                          QStringLiteral("The system font to draw with."), QStringLiteral("family"),
                                          QStringLiteral("WenQuanYi Micro Hei"));
    const QCommandLineOption forceOption(QStringLiteral("force"),
                                         QStringLiteral("Write over base images and font files already there."));
    parser.addOptions({ patternOption, familyOption, forceOption });
    StandardOptions options(parser);
    const int done = options.parse(QCoreApplication::arguments());
    if (done >= 0)
        return done;

    QTextStream err(stderr);
    if (parser.positionalArguments().size() != 1) {
        err << "typeloom-sample: give one FOLDER (see typeloom-sample --help)\n";
        return 2;
    }
    const QString folder = parser.positionalArguments().first();
    // A user's own fonts and base images are never replaced by samples
    // unless asked.
    const QStringList existing = SampleSet::existingFiles(folder);
    if (!existing.isEmpty() && !parser.isSet(forceOption)) {
        err << "typeloom-sample: " << folder << " already holds " << existing.join(QStringLiteral(", "))
            << "; nothing written (--force writes over them)\n";
        return 1;
    }
    const QString error = parser.isSet(patternOption) ? SampleSet::write(folder)
                                                      : SampleSet::writeWithGlyphs(folder, parser.value(familyOption));
    if (!error.isEmpty()) {
        err << "typeloom-sample: " << error << '\n';
        return 1;
    }
    return 0;
}
