#ifndef EXPLAIN_H
#define EXPLAIN_H

#include "cli/command.h"

#include <memory>

// The command explain: where each glyph of a text came from, as the render
// that drew the font files recorded it.
std::unique_ptr<Command> makeExplainCommand();

#endif // EXPLAIN_H
