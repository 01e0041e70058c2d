#ifndef DESKTOPINTEGRATION_H
#define DESKTOPINTEGRATION_H

class QApplication;
class QString;

// What a desktop expects of a well-behaved program, none of which changes the
// window itself: the application icon on every window, the name of the
// desktop entry (so that docks match running windows to it), and Qt's own
// translations for the user's language, so that standard dialogs speak it.
void integrateWithDesktop(QApplication &application, const QString &desktopFileName);

#endif // DESKTOPINTEGRATION_H
