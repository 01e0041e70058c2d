#include "viewer/recentfiles.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const char recentKey[] = "recentFiles";

// Named here, not by the application, so that tests read what the program
// writes (in test mode, under the test's own settings).
class ViewerSettings : public QSettings
{
public:
    ViewerSettings()
        : QSettings(QStringLiteral("Typeloom"), QStringLiteral("typeloom-view"))
    {
    }
};

} // namespace

QStringList RecentFiles::list()
{
    return ViewerSettings().value(QLatin1String(recentKey)).toStringList().mid(0, kept);
}

void RecentFiles::add(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList paths = list();
    paths.removeAll(absolute);
    paths.prepend(absolute);
    ViewerSettings().setValue(QLatin1String(recentKey), QVariant(paths.mid(0, kept)));
}

void RecentFiles::clear()
{
    ViewerSettings().remove(QLatin1String(recentKey));
}

QString RecentFiles::settingsFile()
{
    return ViewerSettings().fileName();
}
