#include "desktopintegration.h"
#include "filesizelimit.h"
#include "mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    ignoreFileSizeSignal();
    QApplication application(argc, argv);
    integrateWithDesktop(application, QStringLiteral("typeloom"));
    MainWindow window;
    window.show();
    window.setWindowTitle(QStringLiteral("Typeloom"));
    return application.exec();
}
