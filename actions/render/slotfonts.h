#ifndef SLOTFONTS_H
#define SLOTFONTS_H

#include "model/fontslots.h"

#include <QString>
#include <QStringList>
#include <QVector>

// A slot to render: a group and its slot number.
struct SlotChoice
{
    const FontGroup *group = nullptr;
    int slot = 0;
};

// A chain of fonts chosen for some slots, beside the run's own chain, so
// that a whole set of font files is one run: "e16,e24,e32=Terminus".
struct SlotFonts
{
    QVector<SlotChoice> chosen;
    QStringList fonts;
};

// Reads "SLOTS=FONT[,FONT...]": the slots as --slots names them ("small",
// "c16,e16.DZK") before the first '=', the fonts after it, separated by
// commas, each trimmed. False with what is wrong.
bool parseSlotFonts(const QString &given, SlotFonts *fonts, QString *problem);

// The fonts of a run and which of them draw each slot.
struct SlotChains
{
    QStringList fonts;            // every font of the slots drawn once, in the order first named
    QVector<QVector<int>> chains; // per chosen slot, its fonts as indices into `fonts`
};

// Per chosen slot, the chain of the group that names it, else `fonts`;
// fonts of chains that draw none of the chosen slots are left out. False
// with what is wrong: a slot named by two groups, or one without fonts.
bool slotChains(const QStringList &fonts, const QVector<SlotFonts> &groups, const QVector<SlotChoice> &chosen,
                SlotChains *chains, QString *problem);

#endif // SLOTFONTS_H
