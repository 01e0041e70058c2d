#ifndef WINDOWTEXT_H
#define WINDOWTEXT_H

#include <QString>

// A text of the builder window, translated in the window's context
// "MainWindow": the Chinese source text unless a translation is installed.
QString windowText(const char *text);

#endif // WINDOWTEXT_H
