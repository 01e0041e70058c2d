#ifndef FONTSELECTION_H
#define FONTSELECTION_H

#include <QStringList>

struct FontGroup;

// The path of the font file `name` in `directory`: the exact name when
// something has it, otherwise a file whose name differs only in letter case
// (e16.dzk for e16.DZK), otherwise empty.
QString fontFileIn(const QString &directory, const QString &name);

// Records which of a group's font files are in `directory` and open for
// reading: files[i] becomes the path of slot i's file where there is one, and
// empty where there is not. Something other than a regular file under a font
// file's name is not opened and not recorded; its path is added to
// `notRegular` when given. An empty directory means none was chosen: every
// entry becomes empty and nothing is probed. Returns the number of files found.
int findFontFiles(const FontGroup &group, const QString &directory, QString *files,
                  QStringList *notRegular = nullptr);

// The window's list of found files: "[i] name" for each recorded slot, with
// the slot's own name.
QStringList foundFontLines(const FontGroup &group, const QString *files);

#endif // FONTSELECTION_H
