#ifndef RENDER_H
#define RENDER_H

#include "cli/command.h"

// The command render: font files drawn from desktop and bitmap fonts.
std::unique_ptr<Command> makeRenderCommand();

// Its line in the list of commands.
inline QString renderCommandSummary()
{
    return QStringLiteral("Draw font files from desktop or bitmap fonts.");
}

#endif // RENDER_H
