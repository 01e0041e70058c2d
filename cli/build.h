#ifndef IMAGECOMMANDS_H
#define IMAGECOMMANDS_H

#include "cli/command.h"

#include <QString>

class QTextStream;

// What the command line asked for, already checked.
struct ImageRequest
{
    QString smallDir; // empty: group not asked for
    QString largeDir;
    QString baseDir;           // holds T2M.bin and B3M.bin
    QString outputDir;         // where the images go; empty: each into its font folder
    bool allowMissing = false; // missing font files do not fail the run
    bool json = false;         // stdout is one JSON object
};

struct FontGroup;

// A font file too large for its slot is most likely another slot's file,
// which would put garbage in the slot: "warning: <path> is <size> bytes, ...".
QString oversizedWarning(const QString &path, qint64 size, const FontGroup &group, int slot);

// Builds the asked-for groups exactly as the window's generate does. What
// was built goes to `out`; what failed, and warnings, to `err`.
int runBuild(const ImageRequest &request, QTextStream &out, QTextStream &err);

// Checks the images against their inputs, judging the inputs as a build does.
int runVerify(const ImageRequest &request, QTextStream &out, QTextStream &err);

// The commands build and verify, with their options.
std::unique_ptr<Command> makeBuildCommand();
std::unique_ptr<Command> makeVerifyCommand();

#endif // IMAGECOMMANDS_H
