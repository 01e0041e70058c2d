#ifndef EXPORT_H
#define EXPORT_H

#include "cli/command.h"

// The command export: one slot of an image, a folder or a font file as a
// BDF font.
std::unique_ptr<Command> makeExportCommand();

#endif // EXPORT_H
