#include "desktopintegration.h"
#include "filesizelimit.h"
#include "mainwindow.h"
#include "windowtext.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    ignoreFileSizeSignal();
    QApplication application(argc, argv);
    integrateWithDesktop(application, QStringLiteral("typeloom"));
    installWindowTranslation(application, QLocale());
    MainWindow window;
    window.show();
    window.setWindowTitle(QStringLiteral("Typeloom"));
    return application.exec();
}
