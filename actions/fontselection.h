#ifndef FONTSELECTION_H
#define FONTSELECTION_H

#include <QStringList>

struct FontGroup;

// Records which of a group's font files are in `directory`, found by name
// as fileIn() finds them: files[i] becomes the path of slot i's file where
// there is one, and empty where there is not. A file that is there but
// cannot be read is recorded, so that a build names it instead of leaving it
// out. Something other than a regular file under a font file's name is not
// opened and not recorded; its path is added to `notRegular` when given. An empty directory means none was chosen: every
// entry becomes empty and nothing is probed. Returns the number of files found.
int findFontFiles(const FontGroup &group, const QString &directory, QString *files,
                  QStringList *notRegular = nullptr);

// The base image of `group` in `baseDir` (the folder named "basefile"),
// found regardless of letter case as font files are.
QString baseImageIn(const QString &baseDir, const FontGroup &group);

// The window's list of found files: "[i] name" for each recorded slot, with
// the slot's own name.
QStringList foundFontLines(const FontGroup &group, const QString *files);

#endif // FONTSELECTION_H
