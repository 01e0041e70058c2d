#ifndef FONTFILES_H
#define FONTFILES_H

#include <QStringList>

struct FontGroup;

// The path of the file `name` in `directory`: the exact name when something
// has it, otherwise a file whose name differs only in letter case (e16.dzk
// for e16.DZK), otherwise the exact name.
QString fileIn(const QString &directory, const QString &name);

// Records which of a group's font files are in `directory`, found by name
// as fileIn() finds them: files[i] becomes the path of slot i's file where
// there is one, and empty where there is not. A file that is there but
// cannot be read is recorded, so that a build names it instead of leaving it
// out. Something other than a regular file under a font file's name is not
// opened and not recorded; its path is added to `notRegular` when given. An
// empty directory means none was chosen: every entry becomes empty and
// nothing is probed. Returns the number of files found.
int findFontFiles(const FontGroup &group, const QString &directory, QString *files, QStringList *notRegular = nullptr);

// The base image of `group` in `baseDir` (the folder named "basefile"),
// found regardless of letter case as font files are.
QString baseImageIn(const QString &baseDir, const FontGroup &group);

#endif // FONTFILES_H
