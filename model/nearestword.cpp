/*
 * Suggests the candidate that a mistyped word is closest to. nearestWord() measures candidates
 * with editDistance() and keeps the nearest within a limit set by the word's length.
 */
#include "model/nearestword.h"

#include <QVector>

#include <algorithm>

int editDistance(const QString &a, const QString &b)
{
    const QString x = a.toCaseFolded(), y = b.toCaseFolded();
    const int n = x.size(), m = y.size();
    // Three rows of the table: two back for a swap, the last, this one.
    QVector<int> before(m + 1), last(m + 1), row(m + 1);
    for (int j = 0; j <= m; ++j)
        last[j] = j;
    for (int i = 1; i <= n; ++i) {
        row[0] = i;
        for (int j = 1; j <= m; ++j) {
            const int change = x.at(i - 1) == y.at(j - 1) ? 0 : 1;
            row[j] = std::min({ last[j] + 1, row[j - 1] + 1, last[j - 1] + change });
            // A swap costs one edit on top of the prefixes before both letters: "ab" to "ba" is
            // before[0] + 1 = 1, not 2.
            if (i > 1 && j > 1 && x.at(i - 1) == y.at(j - 2) && x.at(i - 2) == y.at(j - 1))
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        std::swap(before, last);
        std::swap(last, row);
    }
    return last[m];
}

QString nearestWord(const QString &word, const QStringList &candidates)
{
    if (word.trimmed().isEmpty() || candidates.contains(word))
        return QString();
    // 5 letters allow 1 edit, 7 allow 2, 12 allow 3.
    const int allowed = std::min(3, std::max(1, int(word.size()) / 3));
    QString nearest;
    // Starting just above the limit lets the strict comparison reject distant words and keep the
    // first of equals.
    int best = allowed + 1;
    for (const QString &candidate : candidates) {
        const int distance = editDistance(word, candidate);
        if (distance < best) {
            best = distance;
            nearest = candidate;
        }
    }
    return nearest;
}
