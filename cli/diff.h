#ifndef DIFF_H
#define DIFF_H

#include "cli/command.h"

// The command diff: the glyphs in which two images, folders or font files
// differ.
std::unique_ptr<Command> makeDiffCommand();

#endif // DIFF_H
