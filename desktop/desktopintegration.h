#ifndef DESKTOPINTEGRATION_H
#define DESKTOPINTEGRATION_H

class QApplication;
class QCoreApplication;
class QLocale;
class QString;

// What a desktop expects of a well-behaved program, none of which changes the
// window itself: the application icon on every window and the name of the
// desktop entry (so that docks match running windows to it).
void integrateWithDesktop(QApplication &application, const QString &desktopFileName);

// Qt's own translations for `locale`, where they are installed, so that
// standard dialogs and buttons speak its language. False when there are none.
bool installQtTranslation(QCoreApplication &application, const QLocale &locale);

#endif // DESKTOPINTEGRATION_H
