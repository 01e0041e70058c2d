#ifndef FILEPROBE_H
#define FILEPROBE_H

#include <QString>

// What stands at a path, following symbolic links. Only regular files are
// ever opened: opening a pipe or a device can block, or read forever.
enum class FileKind {
    Missing, // nothing there, or a link that leads nowhere
    Regular,
    Other,   // a folder, device, pipe or socket
};

FileKind fileKind(const QString &path);

// Whether two existing paths name the same file, through symbolic links and
// hard links alike.
bool sameFile(const QString &a, const QString &b);

#endif // FILEPROBE_H
