// typeloom-view: looks inside a built font image.
#include "desktopintegration.h"
#include "standardoptions.h"
#include "viewerwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("typeloom-view"));
    QApplication::setApplicationVersion(QStringLiteral(TYPELOOM_VERSION));
    integrateWithDesktop(application, QStringLiteral("typeloom-view"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows the glyphs inside ziku.bin or ziku48.bin."));
    parser.addPositionalArgument(QStringLiteral("image"), QStringLiteral("The image to open."),
                                 QStringLiteral("[IMAGE]"));
    StandardOptions options(parser);
    const int done = options.parse(QCoreApplication::arguments());
    if (done >= 0)
        return done;

    ViewerWindow window;
    window.show();
    if (!parser.positionalArguments().isEmpty()) {
        QString error;
        if (!window.openImage(parser.positionalArguments().first(), &error))
            QMessageBox::warning(&window, window.windowTitle(), error);
    }
    return application.exec();
}
