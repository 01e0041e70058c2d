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
// A slot for which a bitmap font below `bitmapFolder` (PCF, BDF, OpenType
// bitmap) has a strike as tall as the slot's cell and no wider, and every
// character the slot needs (a code slot's printable ASCII, a Chinese
// slot's first level of ideographs), gets a table of its own, commented,
// naming the first such font by path before the chain.
QByteArray starterRecipe(QStringList *missing, const QString &bitmapFolder = QStringLiteral("/usr/share/fonts"));

// Writes starterRecipe() to `path`, which must not be there yet, through
// the checked, whole-or-nothing replacement. False with the reason.
bool writeStarterRecipe(const QString &path, QStringList *missing, QString *error,
                        const QString &bitmapFolder = QStringLiteral("/usr/share/fonts"));

#endif // RECIPEINIT_H
