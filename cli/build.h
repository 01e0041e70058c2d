#ifndef BUILD_H
#define BUILD_H

#include "cli/command.h"

class QTextStream;
struct ImageRequest;

// Builds the asked-for groups exactly as the window's generate does. What
// was built goes to `out`; what failed, and warnings, to `err`.
int runBuild(const ImageRequest &request, QTextStream &out, QTextStream &err);

// The command build, with its options.
std::unique_ptr<Command> makeBuildCommand();

#endif // BUILD_H
