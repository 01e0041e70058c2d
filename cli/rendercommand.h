#ifndef RENDERCOMMAND_H
#define RENDERCOMMAND_H

#include "command.h"

// The command render: font files drawn from desktop and bitmap fonts.
std::unique_ptr<Command> makeRenderCommand();

#endif // RENDERCOMMAND_H
