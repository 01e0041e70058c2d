/*
 * Sets up the process and installs both translations before building the window, which looks up
 * its texts in its constructor, then runs the event loop.
 */
#include "app/mainwindow.h"
#include "app/windowtext.h"
#include "desktop/desktopintegration.h"
#include "program/filenames.h"
#include "program/programsetup.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    prepareProgram();
    QApplication application(argc, argv);
    // Folders whose names are not valid UTF-8 are used as chosen.
    keepFileNameBytes();
    integrateWithDesktop(application, QStringLiteral("typeloom"));
    installQtTranslation(application, QLocale());
    installWindowTranslation(application, QLocale());
    MainWindow window;
    window.show();
    // Replaces the title that Form::setTexts() gave the window.
    window.setWindowTitle(QStringLiteral("Typeloom"));
    return application.exec();
}
