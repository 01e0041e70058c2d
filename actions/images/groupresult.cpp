/*
 * Derives counts, font names and suspicious sizes from a group's per-slot lists, using the list
 * index as the slot number.
 */
#include "actions/images/groupresult.h"

#include "model/fontslots.h"
#include "model/glyphlayout.h"

int GroupResult::fontsWritten() const
{
    return int(slotOutcomes.count(SlotWritten) + slotOutcomes.count(SlotShort));
}

QStringList GroupResult::fontNames(SlotOutcome which) const
{
    QStringList names;
    for (int i = 0; i < slotOutcomes.size(); ++i) {
        if (slotOutcomes.at(i) == which)
            names << group->slot(i).fontName();
    }
    return names;
}

QStringList GroupResult::missingFontNames() const
{
    QStringList names;
    for (int i = 0; i < slotOutcomes.size(); ++i) {
        if (slotOutcomes.at(i) == SlotMissing || slotOutcomes.at(i) == SlotNotRegular)
            names << group->slot(i).fontName();
    }
    return names;
}

QVector<int> GroupResult::oversizedFonts() const
{
    QVector<int> oversized;
    for (int i = 0; i < fontSizes.size(); ++i) {
        // Slots without a measured file hold -1 and are not reported. The list is empty when the
        // group was refused before its fonts were checked, which gives an empty answer.
        if (fontSizes.at(i) > glyphLayout(*group, i).largestFontFile())
            oversized << i;
    }
    return oversized;
}
