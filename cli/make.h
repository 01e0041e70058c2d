#ifndef MAKE_H
#define MAKE_H

#include "cli/command.h"

// The command make: font files and images as a recipe (typeloom.toml) says.
std::unique_ptr<Command> makeMakeCommand();

// Its line in the list of commands.
inline QString makeCommandSummary()
{
    return QStringLiteral("Make the font files and both images a recipe (typeloom.toml) describes.");
}

#endif // MAKE_H
