#ifndef VIEWERSETTINGS_H
#define VIEWERSETTINGS_H

#include <QSettings>

// The viewer's own settings, kept from one session to the next. Named
// here, not by the application, so that tests read what the program writes
// (in test mode, under the test's own settings).
class ViewerSettings : public QSettings
{
public:
    ViewerSettings()
        : QSettings(QStringLiteral("Typeloom"), QStringLiteral("typeloom-view"))
    {
    }
};

#endif // VIEWERSETTINGS_H
