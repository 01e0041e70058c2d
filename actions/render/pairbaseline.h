#ifndef PAIRBASELINE_H
#define PAIRBASELINE_H

// How the main font of one slot of a pair fits its cell on its own: the
// baseline it stands on, the ink above and below it at its size, and
// whether that size was fitted to the cell (a strike or a font's line
// keeps its own box and cannot move).
struct PairSlotFit
{
    int baseline = 0;
    int ascent = 0;
    int descent = 0;
    bool movable = false;
};

// The row both slots of a pair (c16 and e16, ...) of `height` rows stand
// on, so that Latin letters and ideographs share a line on the device: a
// slot that cannot move gives its own; otherwise the row that shrinks the
// more shrunk of the two the least (ink scales with the size), the
// Chinese slot's own on a tie. -1 when neither can move.
int sharedBaseline(const PairSlotFit &chinese, const PairSlotFit &latin, int height);

// How much of its size a slot keeps when its ink must stand on `baseline`
// of a cell `height` rows tall: 1 when it fits as it is.
double scaleAtBaseline(const PairSlotFit &fit, int baseline, int height);

#endif // PAIRBASELINE_H
