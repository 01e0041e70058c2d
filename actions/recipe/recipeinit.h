#ifndef RECIPEINIT_H
#define RECIPEINIT_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// A first recipe for this machine: the fonts of its chain are installed
// fonts found by name (DejaVu Sans Mono for Latin and WenQuanYi Micro Hei
// for Chinese where installed, else the first installed font of each
// script), every other key shown in a comment with its default or an
// example. `missing` gets a line for each script no installed font writes.
QByteArray starterRecipe(QStringList *missing);

// Writes starterRecipe() to `path`, which must not be there yet, through
// the checked, whole-or-nothing replacement. False with the reason.
bool writeStarterRecipe(const QString &path, QStringList *missing, QString *error);

#endif // RECIPEINIT_H
