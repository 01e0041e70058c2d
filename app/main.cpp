#include "desktopintegration.h"
#include "mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    integrateWithDesktop(application, QStringLiteral("typeloom"));
    MainWindow window;
    window.show();
    window.setWindowTitle(QStringLiteral("Typeloom"));
    return application.exec();
}
