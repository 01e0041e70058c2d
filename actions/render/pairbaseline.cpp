/*
 * Scores a row by the smaller of the two slots' scales and keeps the row that scores highest.
 */
#include "actions/render/pairbaseline.h"

#include <QtGlobal>

#include <algorithm>

double scaleAtBaseline(const PairSlotFit &fit, int baseline, int height)
{
    double scale = 1;
    // No ink on a side sets no limit there, and the test keeps the division from zero.
    if (fit.ascent > 0)
        scale = std::min(scale, double(baseline) / fit.ascent);
    if (fit.descent > 0)
        scale = std::min(scale, double(height - baseline) / fit.descent);
    return std::max(scale, 0.0);
}

int sharedBaseline(const PairSlotFit &chinese, const PairSlotFit &latin, int height)
{
    if (!chinese.movable && !latin.movable)
        return -1;
    if (!chinese.movable)
        return chinese.baseline;
    if (!latin.movable)
        return latin.baseline;
    int best = chinese.baseline;
    double bestScale = -1;
    for (int baseline = 0; baseline <= height; ++baseline) {
        const double scale = std::min(scaleAtBaseline(chinese, baseline, height),
                                      scaleAtBaseline(latin, baseline, height));
        const bool nearer = qAbs(baseline - chinese.baseline) < qAbs(best - chinese.baseline);
        // With 14 rows of ink above and 4 below in a 16-row cell, row 12 gives 12/14 and row 13
        // only 3/4, so 12 wins.
        if (scale > bestScale + 1e-9 || (scale > bestScale - 1e-9 && nearer)) {
            best = baseline;
            bestScale = scale;
        }
    }
    return best;
}
