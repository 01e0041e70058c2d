// Writes a sample set of base images and font files for trying Typeloom.
#include "program/filenames.h"
#include "program/programsetup.h"
#include "program/standardoptions.h"
#include "tools/sampleset.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// Parses the command line, turns away a wrong argument or a folder already holding files of the
// set, then has SampleSet write either patterned files or real glyphs. These checks come first, so
// a run they refuse writes nothing. The status is 0 once the set is written, 2 without exactly one
// folder and 1 for the other failures reported here; errors go to stderr, the render's report to
// stdout.
int main(int argc, char *argv[])
{
    prepareProgram();
    QCoreApplication app(argc, argv);
    identifyProgram(QStringLiteral("typeloom-sample"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
            QStringLiteral("Writes basefile/, small/ and large/ below FOLDER: base images and every font file.\n"
                           "The font files hold real glyphs, drawn from fonts as typeloom-cli render draws them;\n"
                           "with --pattern they hold 16-byte records naming the file and the offset instead."));
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("Where the set goes."));
    const QCommandLineOption patternOption(QStringLiteral("pattern"),
                                           QStringLiteral("Position-labelled font files instead of glyphs."));
    const QCommandLineOption fontOption(
            QStringList { QStringLiteral("font"), QStringLiteral("font-family") },
            QStringLiteral("A font to draw with: a file or an installed font's name; repeatable, each character\n"
                           "from the first that has it (default: DejaVu Sans Mono, then WenQuanYi Micro Hei)."),
            QStringLiteral("font"));
    const QCommandLineOption forceOption(QStringLiteral("force"),
                                         QStringLiteral("Write over base images and font files already there."));
    parser.addOptions({ patternOption, fontOption, forceOption });
    StandardOptions options(parser);
    options.setPaths({}, { QStringLiteral("FOLDER") });
    const int done = options.parse(QCoreApplication::arguments());
    if (done >= 0)
        return done;

    QTextStream err(stderr);
    // Asked before the folder is used: a name changed in decoding would send the set to another
    // folder.
    const QString notKept = argumentNotKept(argc, argv, QCoreApplication::arguments());
    if (!notKept.isEmpty()) {
        err << "typeloom-sample: the argument " << notKept
            << " is not valid UTF-8, and this build cannot name files that way\n";
        return 1;
    }
    if (parser.positionalArguments().size() != 1) {
        err << "typeloom-sample: give one FOLDER (see typeloom-sample --help)\n";
        return 2;
    }
    const QString folder = parser.positionalArguments().first();
    // A user's own fonts and base images are never replaced by samples
    // unless asked.
    const QStringList existing = SampleSet::existingFiles(folder);
    // One file of the set is enough to stop either mode, and a dangling link counts as one; other
    // files in the folder do not.
    if (!existing.isEmpty() && !parser.isSet(forceOption)) {
        err << "typeloom-sample: " << folder << " already holds " << existing.join(QStringLiteral(", "))
            << "; nothing written (--force writes over them)\n";
        return 1;
    }
    // This branch returns before --font is read, so fonts named along with --pattern have no
    // effect.
    if (parser.isSet(patternOption)) {
        const QString error = SampleSet::write(folder);
        if (!error.isEmpty()) {
            err << "typeloom-sample: " << error << '\n';
            return 1;
        }
        return 0;
    }
    QStringList fonts = parser.values(fontOption);
    // The defaults stand in only when no --font is given: one --font makes a list of just that
    // font.
    if (fonts.isEmpty())
        fonts = QStringList { QStringLiteral("DejaVu Sans Mono"), QStringLiteral("WenQuanYi Micro Hei") };
    QStringList report;
    // The bases are written before any glyph is drawn, so after an error here they can already be
    // in the folder. The report is filled only after the last group.
    const QString error = SampleSet::writeWithGlyphs(folder, fonts, &report);
    if (!error.isEmpty()) {
        err << "typeloom-sample: " << error << '\n';
        return 1;
    }
    QTextStream(stdout) << report.join(QLatin1Char('\n')) << '\n';
    return 0;
}
