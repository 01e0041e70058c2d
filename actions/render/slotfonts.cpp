#include "actions/render/slotfonts.h"

#include "actions/render/fontrender.h"

namespace {

bool sameSlot(const SlotChoice &a, const SlotChoice &b)
{
    return a.group == b.group && a.slot == b.slot;
}

QString slotName(const SlotChoice &choice)
{
    return choice.group->slot(choice.slot).fontName();
}

} // namespace

bool parseSlotFonts(const QString &given, SlotFonts *fonts, QString *problem)
{
    const int equals = given.indexOf(QLatin1Char('='));
    if (equals <= 0) {
        *problem = QStringLiteral("--fonts %1: give slots and their fonts, such as e16,e24=Terminus").arg(given);
        return false;
    }
    QString unknown;
    if (!parseSlotChoice(given.left(equals), &fonts->chosen, &unknown)) {
        *problem = QStringLiteral("--fonts %1: %2").arg(given, unknownSlotText(unknown));
        return false;
    }
    fonts->fonts.clear();
    for (const QString &font : given.mid(equals + 1).split(QLatin1Char(','))) {
        // An empty name, as an unset variable in a script gives, is no font.
        if (font.trimmed().isEmpty()) {
            *problem = QStringLiteral("--fonts %1: a font name is empty").arg(given);
            return false;
        }
        fonts->fonts << font.trimmed();
    }
    return true;
}

bool slotChains(const QStringList &fonts, const QVector<SlotFonts> &groups, const QVector<SlotChoice> &chosen,
                SlotChains *chains, QString *problem)
{
    chains->fonts.clear();
    chains->chains.clear();
    for (int g = 0; g < groups.size(); ++g) {
        for (int other = 0; other < g; ++other) {
            for (const SlotChoice &choice : groups.at(g).chosen) {
                const QVector<SlotChoice> &before = groups.at(other).chosen;
                if (std::any_of(before.begin(), before.end(),
                                [&](const SlotChoice &c) { return sameSlot(c, choice); })) {
                    *problem = QStringLiteral("--fonts: %1 is named by two groups").arg(slotName(choice));
                    return false;
                }
            }
        }
    }
    // Per chosen slot, the group whose chain draws it; -1 for the run's own.
    QVector<int> drawnBy;
    for (const SlotChoice &choice : chosen) {
        int by = -1;
        for (int g = 0; g < groups.size(); ++g) {
            const QVector<SlotChoice> &named = groups.at(g).chosen;
            if (std::any_of(named.begin(), named.end(), [&](const SlotChoice &c) { return sameSlot(c, choice); }))
                by = g;
        }
        if ((by < 0 ? fonts : groups.at(by).fonts).isEmpty()) {
            *problem = QStringLiteral("%1 has no fonts: give them as FONT arguments or with --fonts %2=FONT")
                               .arg(slotName(choice), slotName(choice).section(QLatin1Char('.'), 0, 0));
            return false;
        }
        drawnBy << by;
    }
    // Only the fonts of the slots drawn are looked up and opened, numbered
    // in the order they are first named: a --fonts for a slot that --slots
    // leaves out costs nothing, and a font missing on this machine for
    // such a slot does not stop the run.
    auto indices = [&](const QStringList &chain) {
        QVector<int> found;
        for (const QString &font : chain) {
            if (!chains->fonts.contains(font))
                chains->fonts << font;
            found << int(chains->fonts.indexOf(font));
        }
        return found;
    };
    QVector<QVector<int>> byChain(groups.size() + 1);
    for (int by = -1; by < groups.size(); ++by) {
        if (drawnBy.contains(by))
            byChain[by + 1] = indices(by < 0 ? fonts : groups.at(by).fonts);
    }
    for (const int by : qAsConst(drawnBy))
        chains->chains << byChain.at(by + 1);
    return true;
}
