#include "desktopintegration.h"
#include "filenames.h"
#include "filesizelimit.h"
#include "mainwindow.h"
#include "windowtext.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    ignoreFileSizeSignal();
    QApplication application(argc, argv);
    // Folders whose names are not valid UTF-8 are used as chosen.
    keepFileNameBytes();
    integrateWithDesktop(application, QStringLiteral("typeloom"));
    installWindowTranslation(application, QLocale());
    MainWindow window;
    window.show();
    window.setWindowTitle(QStringLiteral("Typeloom"));
    return application.exec();
}
