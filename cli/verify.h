#ifndef VERIFY_H
#define VERIFY_H

#include "cli/command.h"

class QTextStream;
struct ImageRequest;

// Checks the images against their inputs, judging the inputs as a build does.
int runVerify(const ImageRequest &request, QTextStream &out, QTextStream &err);

// The command verify, with its options.
std::unique_ptr<Command> makeVerifyCommand();

#endif // VERIFY_H
