#ifndef STATUSTEXT_H
#define STATUSTEXT_H

#include "groupcheck.h"

#include <QStringList>

// One line telling the user what a generate run did, a part per group in run
// order, joined by "；". Translated in the "MainWindow" context.
QString generationSummary(const QVector<GroupResult> &results);

QString groupSummary(const GroupResult &result);

// The window's list of found files: "[i] name" for each recorded slot, with
// the slot's own name.
QStringList foundFontLines(const FontGroup &group, const QString *files);

#endif // STATUSTEXT_H
