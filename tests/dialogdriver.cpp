/*
 * Polls for a modal file dialog, notes its title and starting folder, then accepts or rejects it.
 * The timers fire in the dialog's own event loop, so the driver must be created before the call
 * that opens the dialog.
 */
#include "tests/dialogdriver.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

DialogDriver::DialogDriver(const QString &directory, bool accept)
    : m_directory(directory),
      m_accept(accept)
{
    QTimer::singleShot(0, this, &DialogDriver::poll);
}

DialogDriver *DialogDriver::choose(const QString &directory)
{
    return new DialogDriver(directory, true);
}

DialogDriver *DialogDriver::cancel()
{
    return new DialogDriver(QString(), false);
}

void DialogDriver::poll()
{
    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    if (!dialog) {
        // Give up after a few seconds rather than hang the test run.
        if (++m_polls < 500)
            QTimer::singleShot(10, this, &DialogDriver::poll);
        return;
    }
    m_seen = true;
    m_caption = dialog->windowTitle();
    // Read before setDirectory() below changes it.
    m_startDirectory = dialog->directory().absolutePath();
    if (m_accept) {
        dialog->setDirectory(m_directory);
        // Invoked by name because accept() is protected in QFileDialog.
        QMetaObject::invokeMethod(dialog, "accept");
    } else {
        dialog->reject();
    }
}
