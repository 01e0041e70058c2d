#ifndef WINDOWTEXT_H
#define WINDOWTEXT_H

#include <QCoreApplication>
#include <QString>

class QLocale;
class QTranslator;

// The builder window's texts: WindowText::tr() translates in the window's
// context, "MainWindow", wherever the text is made (form, status bar,
// dialogs), and Qt's lupdate finds every one of them.
class WindowText
{
    Q_DECLARE_TR_FUNCTIONS(MainWindow)
};

// Loads the window's translation for `locale`'s UI languages, where there
// is one (English), and returns it; without one, the texts stay as written,
// in Chinese, and it returns null.
QTranslator *installWindowTranslation(QCoreApplication &application, const QLocale &locale);

#endif // WINDOWTEXT_H
