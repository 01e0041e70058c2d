#ifndef PROGRAMSETUP_H
#define PROGRAMSETUP_H

#include <QString>

// What every program of Typeloom does first, in one place.
//
// Before the application object: a write past the process's file size limit
// (ulimit -f) fails with "File too large" instead of killing the process.
void prepareProgram();

// With the application object made: the program's name (as messages name
// it) and version, and file names that are not valid UTF-8 opened and named
// as given.
void identifyProgram(const QString &name);

// Qt's own messages and trace lines are dropped but for fatal ones, which go
// to stderr: for programs whose stderr carries only their own failures.
void showOnlyFatalMessages();

#endif // PROGRAMSETUP_H
