#ifndef FONTSELECTION_H
#define FONTSELECTION_H

#include <QStringList>

struct FontGroup;

// Records which of a group's font files open for reading in `directory`:
// files[i] becomes directory + "/" + name of slot i where it does, and empty
// where it does not. An empty directory means none was chosen: every entry
// becomes empty and nothing is probed. Returns the number of files found.
int findFontFiles(const FontGroup &group, const QString &directory, QString *files);

// The window's list of found files: "[i] name" for each recorded slot.
QStringList foundFontLines(const FontGroup &group, const QString *files);

#endif // FONTSELECTION_H
