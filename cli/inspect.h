#ifndef INSPECT_H
#define INSPECT_H

#include "cli/command.h"

#include <QStringList>

class QTextStream;

// Reports on every slot of each path, an image, a folder of font files or a
// font file: cell, glyphs, empty glyphs, ink box. `group` and `slot` are the
// --group and --slot given; `json` prints the report as one JSON object.
int runInspect(const QStringList &paths, const QString &group, const QString &slot, bool json, QTextStream &out,
               QTextStream &err);

// The command inspect, with its options.
std::unique_ptr<Command> makeInspectCommand();

#endif // INSPECT_H
