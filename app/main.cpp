#include "mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    MainWindow window;
    window.show();
    window.setWindowTitle(QStringLiteral("Typeloom"));
    return application.exec();
}
