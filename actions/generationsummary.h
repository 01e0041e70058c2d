#ifndef GENERATIONSUMMARY_H
#define GENERATIONSUMMARY_H

#include "groupresult.h"

// One line telling the user what a generate run did, a part per group in run
// order, joined by "；". Translated in the "MainWindow" context.
QString generationSummary(const QVector<GroupResult> &results);

QString groupSummary(const GroupResult &result);

#endif // GENERATIONSUMMARY_H
