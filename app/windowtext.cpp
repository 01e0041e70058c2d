#include "windowtext.h"

#include <QCoreApplication>

QString windowText(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}
