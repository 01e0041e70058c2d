/*
 * Static accessors that show tests a window's private form, folders and file lists. The form comes
 * as a const reference, which must not outlive the window; the rest are copies.
 */
#ifndef MAINWINDOWACCESS_H
#define MAINWINDOWACCESS_H

#include "app/form.h"
#include "app/mainwindow.h"

#include <QStringList>

// Read access to the window's private run state, for the tests only.
struct MainWindowAccess
{
    static const Form &ui(const MainWindow &window) { return *window.ui; }
    static QString largeDir(const MainWindow &window) { return window.largeDir; }
    static QString smallDir(const MainWindow &window) { return window.smallDir; }
    static QStringList largeFiles(const MainWindow &window)
    {
        // Copies the elements in order, so indexes match the window's own.
        return QStringList(std::begin(window.largeFiles), std::end(window.largeFiles));
    }
    static QStringList smallFiles(const MainWindow &window)
    {
        return QStringList(std::begin(window.smallFiles), std::end(window.smallFiles));
    }
};

#endif // MAINWINDOWACCESS_H
