#ifndef NEARESTWORD_H
#define NEARESTWORD_H

#include <QString>
#include <QStringList>

// The number of edits that turn `a` into `b`, ignoring letter case: a letter
// put in, left out, changed, or two neighbours swapped ("biuld", "build": 1).
int editDistance(const QString &a, const QString &b);

// Of `candidates`, the one `word` was most likely meant to be: the nearest
// in edits, when it is near enough for a typing error (one edit in a short
// word, up to a third of the letters in a long one, never more than three),
// the first of those equally near. Empty when none is, or when `word` is
// one of them as written.
QString nearestWord(const QString &word, const QStringList &candidates);

#endif // NEARESTWORD_H
