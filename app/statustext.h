#ifndef STATUSTEXT_H
#define STATUSTEXT_H

#include "actions/images/groupcheck.h"

#include <QStringList>
#include <QTime>

// One line telling the user what a generate run did, a part per group in run
// order, joined by "；". Translated in the "MainWindow" context.
QString generationSummary(const QVector<GroupResult> &results);

QString groupSummary(const GroupResult &result);

// What the window says when it starts in `folder`: where the base images
// should be, when they are not there; empty when they are.
QString startStatus(const QString &folder);

// A status with the time it was made in front, "20:15:03 ziku.bin 已生成…",
// so that a second run visibly did something.
QString timedStatus(const QString &status, const QTime &time);

// The window's list of found files: "[i] name" for each recorded slot, with
// the slot's own name.
QStringList foundFontLines(const FontGroup &group, const QString *files);

#endif // STATUSTEXT_H
