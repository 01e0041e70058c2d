#ifndef RECENTFILES_H
#define RECENTFILES_H

#include <QString>
#include <QStringList>

// The images, folders and font files the viewer opened last, newest first,
// kept in the user's settings for File → Open Recent.
class RecentFiles
{
public:
    static constexpr int kept = 8;

    static QStringList list();
    // `path` to the front of the list, once, as an absolute path; the
    // oldest beyond `kept` go.
    static void add(const QString &path);
    static void clear();
    // Where the list is kept.
    static QString settingsFile();
};

#endif // RECENTFILES_H
