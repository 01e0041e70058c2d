/*
 * Keeps the list as one string list under a single settings key, which each call reads or writes
 * through a fresh ViewerSettings.
 */
#include "viewer/recentfiles.h"

#include "viewer/viewersettings.h"

#include <QFileInfo>

namespace {

const char recentKey[] = "recentFiles";

} // namespace

QStringList RecentFiles::list()
{
    return ViewerSettings().value(QLatin1String(recentKey)).toStringList().mid(0, kept);
}

void RecentFiles::add(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList paths = list();
    // Removing before prepending moves a path already listed to the front instead of doubling it.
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
