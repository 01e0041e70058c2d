// typeloom-view: looks inside a font image, a folder of font files or a
// font file, and mends its glyphs.
#include "desktop/desktopintegration.h"
#include "program/filenames.h"
#include "program/programsetup.h"
#include "program/standardoptions.h"
#include "viewer/viewertranslation.h"
#include "viewer/viewerwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>

// Sets up the application, reads the command line, then shows the window and opens what was asked
// for. A path that fails to open does not end the program: the user gets a warning and keeps the
// window.
int main(int argc, char *argv[])
{
    prepareProgram();
    QApplication application(argc, argv);
    identifyProgram(QStringLiteral("typeloom-view"));
    integrateWithDesktop(application, QStringLiteral("typeloom-view"));
    // Comes before the window is constructed, so that texts its constructor translates are already
    // looked up in the user's language.
    installViewerTranslation(application, QLocale());

    QCommandLineParser parser;
    parser.setApplicationDescription(
            QStringLiteral("Shows and mends the glyphs of ziku.bin or ziku48.bin, a folder of font files, a "
                           ".DZK font file, or the images a recipe (typeloom.toml) makes."));
    parser.addPositionalArgument(QStringLiteral("path"),
                                 QStringLiteral("The image, folder, font file or recipe to open."),
                                 QStringLiteral("[PATH]"));
    const QCommandLineOption groupOption(
            QStringLiteral("group"),
            QStringLiteral(
                    "The group of an image not named ziku.bin or ziku48.bin, or of the recipe's image to show first."),
            QStringLiteral("small|large"));
    const QCommandLineOption slotOption(QStringLiteral("slot"),
                                        QStringLiteral("The slot of a font file not named as one (e.g. c16)."),
                                        QStringLiteral("name"));
    const QCommandLineOption compareOption(QStringLiteral("compare"),
                                           QStringLiteral("Compare with this image, folder or font file."),
                                           QStringLiteral("path"));
    parser.addOptions({ groupOption, slotOption, compareOption });
    StandardOptions options(parser);
    options.setPaths({ compareOption }, { QStringLiteral("PATH") });
    // A result of zero or more is the exit code of a run that ends here, before any window is
    // made; a negative one means go on.
    const int done = options.parse(QCoreApplication::arguments());
    if (done >= 0)
        return done;

    ViewerWindow window;
    // Shown before anything is opened, so the warnings below have a visible window as their
    // parent.
    window.show();
    // Compares the raw argv with Qt's decoded arguments. If one was not kept, nothing is opened,
    // since the decoded path might name another file.
    const QString notKept = argumentNotKept(argc, argv, QCoreApplication::arguments());
    if (!notKept.isEmpty()) {
        QMessageBox::warning(&window, window.windowTitle(),
                             ViewerWindow::tr("The argument %1 is not valid UTF-8, and this build cannot name files "
                                              "that way.")
                                     .arg(notKept));
    } else if (!parser.positionalArguments().isEmpty()) {
        // One error text serves both steps: the comparison is tried only after the first path has
        // opened, so at most one warning appears.
        QString error;
        if (!window.openOffered(parser.positionalArguments().first(), parser.value(groupOption),
                                parser.value(slotOption), &error))
            QMessageBox::warning(&window, window.windowTitle(), error);
        else if (parser.isSet(compareOption) && !window.compareWith(parser.value(compareOption), &error))
            QMessageBox::warning(&window, window.windowTitle(), error);
    }
    return application.exec();
}
