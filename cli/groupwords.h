#ifndef GROUPWORDS_H
#define GROUPWORDS_H

#include "actions/images/groupresult.h"
#include "actions/images/imageverifier.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class QTextStream;

// The words typeloom-cli uses about a group of fonts and its image, the
// same in build, verify and inspect: why a group cannot be built, the
// outcomes' names in JSON, and what is wrong with its font files.

// Why a group cannot be built, e.g. "base image basefile/T2M.bin not found".
QString problemText(const GroupResult &result);

// The stable name of an outcome in JSON, e.g. "base-missing"; empty for
// those never reported.
QString outcomeKey(GroupResult::Outcome outcome);

// Why an image cannot be checked, e.g. "no image to check"; empty when it
// was checked.
QString checkProblemText(const VerifyResult &result);

// The stable name of a check's outcome in JSON, e.g. "differs"; `ok` says
// whether an image that matches passes.
QString checkOutcomeKey(const VerifyResult &result, bool ok);

// The fonts a build leaves out or cuts short, e.g. "missing: e96.DZK".
QStringList fontProblems(const GroupResult &result);

// Why a group's fonts fail the run: "missing: e96.DZK; short: e72.DZK", with
// the missing ones left out when `allowMissing`.
QString unacceptedFonts(const GroupResult &result, bool allowMissing);

// A font file too large for its slot is most likely another slot's file,
// which would put garbage in the slot: "warning: <path> is <size> bytes, ...".
QString oversizedWarning(const QString &path, qint64 size, const FontGroup &group, int slot);

// oversizedWarning() on `err`, a line for each such font file of the group.
void warnOversized(const GroupResult &result, QTextStream &err);

// A group in JSON: its name, image, base image and fonts.
QJsonObject groupJson(const GroupResult &result);

// The JSON report of build and verify on `out`.
void printGroupsJson(QTextStream &out, const QString &command, bool ok, const QJsonArray &groups);

#endif // GROUPWORDS_H
