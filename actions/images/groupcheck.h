#ifndef GROUPCHECK_H
#define GROUPCHECK_H

#include "actions/images/groupresult.h"

#include <QString>
#include <QStringList>
#include <QVector>

struct FontGroup;

// What one group of a generate run is built from.
struct GroupJob
{
    const FontGroup *group;
    QString directory;        // the chosen folder; empty means not chosen
    const QString *fontFiles; // one recorded path per slot, empty where none
    QString baseImagePath;
    QString imageDirectory = QString(); // where the image goes, when not `directory`
};

// The job of one group, as the window and the command line make it: its
// chosen folder and found font files (one path per slot), the base image in
// the folder `baseDir`, and the image in `imageDirectory`, or in the chosen
// folder when that is empty.
GroupJob groupJob(const FontGroup &group, const QString &directory, const QString *fontFiles, const QString &baseDir,
                  const QString &imageDirectory = QString());

// Checks a group's inputs without writing anything and without opening
// anything but regular files: the base image, the image's path and the font
// files. The result is NotSelected, Ready or a refusal, with each slot's
// expected outcome. A file that is there but cannot be read fails the group
// (ReadFailed) here already. A build and a check of an existing image both
// start here, so that they judge the inputs alike.
GroupResult checkGroup(const GroupJob &job);

// Checks the groups of one run together: each as checkGroup does, and then
// refuses a group whose image is the same file as any input of the run
// (every group's base image and font files) or as another group's image.
// Nothing is written by a run until all of its groups are checked.
QVector<GroupResult> checkRun(const QVector<GroupJob> &jobs);

#endif // GROUPCHECK_H
