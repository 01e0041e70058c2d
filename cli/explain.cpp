/*
 * Tells where glyphs came from, by the records that findSources finds for the slots of a path. run
 * narrows the slots to those of --slots, fetches one FoundSources for each, and then goes one of
 * two ways: with --flagged slot by slot through the glyphs the record marks, with --text character
 * by character through the slots that have it. glyphJson and glyphLine word one glyph for either
 * way. A record with a non-empty missing text has no sources to read, so that text is tested
 * before the sources are used. Gaps do not stop the run; they are collected and turn the exit
 * status to 1 at the end.
 */
#include "cli/explain.h"

#include "actions/glyphs/charactermap.h"
#include "actions/glyphs/slotsource.h"
#include "actions/provenance/glyphsources.h"
#include "actions/provenance/sourcesrecord.h"
#include "actions/provenance/sourcetext.h"
#include "model/fontslots.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

// Gives one of two shapes. Without a record, "record" is false and "text" says why; with one,
// "record" is true and "flagged" and "source" are added. The index must be one of the slot's
// layout, as glyphIndex or the record's own flagged list gives it.
QJsonObject glyphJson(const FoundSources &record, int index)
{
    // Here "slot" holds the name of the font file, not the slot's number.
    QJsonObject object { { QStringLiteral("glyph"), glyphLabel(record.source.layout(), index) },
                         { QStringLiteral("slot"), record.source.fontName() },
                         { QStringLiteral("index"), index } };
    if (!record.missing.isEmpty()) {
        object.insert(QStringLiteral("record"), false);
        object.insert(QStringLiteral("text"), record.missing);
        // Leaves before the sources are indexed, as a missing record has none for this glyph.
        return object;
    }
    const GlyphSource source = record.sources.at(index);
    object.insert(QStringLiteral("record"), true);
    object.insert(QStringLiteral("text"), sourceText(record.sources, source));
    object.insert(QStringLiteral("flagged"), source.flagged());
    object.insert(QStringLiteral("source"), record.sources.glyphJson(index));
    return object;
}

// The text counterpart of glyphJson, with the same split: the reason when there is no record, else
// the line made from it. The three strings go into one call of arg, which fills the places in a
// single pass, so a percent sign in one of them is not taken for a place.
QString glyphLine(const FoundSources &record, int index)
{
    const QString label = glyphLabel(record.source.layout(), index);
    if (!record.missing.isEmpty())
        return QStringLiteral("%1 %2: %3").arg(label, slotShortName(record.source.fontName()), record.missing);
    return sourceLine(label, record.sources, index);
}

// The slots of --slots: "c16,e16.DZK", "small", "large".
bool slotsChosen(const QString &list, QVector<QPair<const FontGroup *, int>> *chosen, QString *unknown)
{
    // Names are trimmed, so "c16, e16" works. A group's name is tried first and stands for each of
    // its slots, from 0 to slotCount - 1. "small,c16" may add a slot twice, which does no harm:
    // run just asks whether a slot is in the list. At the first unknown name the loop stops with
    // that name in unknown, and chosen keeps what came before it.
    for (const QString &name : list.split(QLatin1Char(','))) {
        if (const FontGroup *group = groupNamed(name.trimmed())) {
            for (int slot = 0; slot < group->slotCount; ++slot)
                *chosen << qMakePair(group, slot);
            continue;
        }
        const FontGroup *group = nullptr;
        int slot = 0;
        if (!slotNamed(name.trimmed(), &group, &slot)) {
            *unknown = name;
            return false;
        }
        *chosen << qMakePair(group, slot);
    }
    return true;
}

class ExplainCommand : public Command
{
public:
    QString name() const override { return QStringLiteral("explain"); }
    QString summary() const override
    {
        return QStringLiteral("Say where each glyph of a text came from, as its render recorded it.");
    }
    QString description() const override
    {
        return QStringLiteral("Says for each character of --text, in each slot of an image, a folder of font\n"
                              "files or a font file that has it, where its glyph came from: the font, size,\n"
                              "strike or outline and hinting it was drawn with, whether it was drawn smaller\n"
                              "or clipped, and the fonts before it that lacked it or drew it blank. The\n"
                              "record is that of the make whose manifest (a .lock in the folder or above)\n"
                              "names the file, else the one render wrote beside each font file\n"
                              "(c16.DZK.sources.json); a file changed since has none. --flagged lists, per\n"
                              "slot, the glyphs worth a look: drawn smaller, clipped, drawn blank, from a\n"
                              "fallback font after another drew them blank or failed, lacking, or\n"
                              "overridden.\n"
                              "\n"
                              "Example: typeloom-cli explain fonts --text '啊A'\n"
                              "         typeloom-cli explain fonts/c16.DZK --flagged");
    }
    QString arguments() const override { return QStringLiteral("PATH"); }
    QString exitStatus() const override
    {
        return QStringLiteral("  0  every glyph asked for has a record\n"
                              "  1  the path could not be read, a character is in none of its slots, or a\n"
                              "     slot has no record (a file not made by a render, or changed since)\n"
                              "  2  usage error, such as no --text or --flagged, or a --slots that names no\n"
                              "     slot of the path\n");
    }
    void addOptions(QCommandLineParser &parser) override
    {
        // --slot and --slots do different work: the first goes to slotsOf along with the path, to
        // settle what the path holds; the second then picks among the slots found.
        parser.addOptions({ groupOption, slotOption, m_text, m_slots, m_flagged, m_json });
    }
    QStringList pathArguments() const override { return { QStringLiteral("PATH") }; }
    int run(const QCommandLineParser &parser, const QStringList &paths, QTextStream &out, QTextStream &err) override
    {
        // The two flags are left out, since repeating one does not give it a second value.
        const QString repeated = repeatedOption(parser, { groupOption, slotOption, m_text, m_slots });
        if (!repeated.isEmpty())
            return usageError(err, repeated);
        if (paths.isEmpty())
            return usageError(err,
                              QStringLiteral("explain needs a path: an image, a folder of font files or a font file"));
        if (paths.size() > 1)
            return usageError(err, QStringLiteral("unexpected argument '%1': explain takes one path").arg(paths.at(1)));
        // Exactly one of --text and --flagged must be given, because they choose between the two
        // branches below and also the key of the JSON object.
        const bool flagged = parser.isSet(m_flagged);
        if (!parser.isSet(m_text) && !flagged)
            return usageError(err, QStringLiteral("explain needs --text or --flagged"));
        if (parser.isSet(m_text) && flagged)
            return usageError(err, QStringLiteral("explain takes --text or --flagged, not both"));
        const QString text = parser.value(m_text);
        // An empty text would ask for no character at all, and the run would end with status 0
        // without having explained anything.
        if (parser.isSet(m_text) && text.isEmpty())
            return usageError(err, QStringLiteral("--text is empty"));
        // Stays empty without --slots, and the filter below reads an empty list as every slot.
        // Names are resolved before the path is read, so a misspelt one is reported first.
        QVector<QPair<const FontGroup *, int>> chosen;
        if (parser.isSet(m_slots)) {
            QString unknown;
            if (!slotsChosen(parser.value(m_slots), &chosen, &unknown))
                return usageError(err,
                                  QStringLiteral("--slots: %1 is no slot%2")
                                          .arg(unknown, didYouMean(nearestSlotName(unknown, true))));
        }
        QString group, slot;
        int exitCode = ExitOk;
        if (!groupGiven(parser, &group, err, &exitCode) || !slotGiven(parser, slotOption, &slot, err, &exitCode))
            return exitCode;
        QVector<SlotSource> sources;
        if (!slotsOf(paths.first(), group, slot, &sources, err, &exitCode))
            return exitCode;
        QVector<FoundSources> records;
        // Records are looked up just for the chosen slots. qAsConst keeps the loop from detaching,
        // and so copying, the shared vector.
        for (const SlotSource &source : qAsConst(sources)) {
            if (chosen.isEmpty() || chosen.contains(qMakePair(source.group, source.slot)))
                records << findSources(source);
        }
        // The names in --slots exist but the path has none of them: a usage error, unlike a slot
        // that is there without a record.
        if (records.isEmpty())
            return usageError(err,
                              QStringLiteral("--slots: %1 holds none of %2").arg(paths.first(), parser.value(m_slots)));
        const bool json = parser.isSet(m_json);
        QJsonArray entries;
        // Starts true and is just ever turned to false, by a slot without a record or a character
        // without a glyph, so that one gap decides the exit status however many glyphs were
        // explained.
        bool recorded = true;
        QStringList usedSlots; // the slots explained
        if (flagged) {
            for (const FoundSources &record : qAsConst(records)) {
                const QString name = slotShortName(record.source.fontName());
                usedSlots << record.source.fontName();
                if (!record.missing.isEmpty()) {
                    recorded = false;
                    if (json)
                        entries << QJsonObject { { QStringLiteral("slot"), record.source.fontName() },
                                                 { QStringLiteral("record"), false },
                                                 { QStringLiteral("text"), record.missing } };
                    else
                        out << name << ": " << record.missing << '\n';
                    // Without a record there is no list of flagged glyphs, so the slot's entry is
                    // the reason alone.
                    continue;
                }
                const QVector<int> glyphs = record.sources.flagged();
                QJsonArray flaggedGlyphs;
                // Printed for zero glyphs too, as "0 glyphs flagged", so that a slot with nothing
                // to look at is told apart from one that was skipped.
                if (!json)
                    out << name << ": " << glyphs.size() << (glyphs.size() == 1 ? " glyph" : " glyphs") << " flagged\n";
                for (int index : glyphs) {
                    if (json)
                        flaggedGlyphs << glyphJson(record, index);
                    else
                        out << "  " << glyphLine(record, index) << '\n';
                }
                // Built after the loop because the object takes a copy of the array; glyphs added
                // to it later would not show.
                if (json)
                    entries << QJsonObject { { QStringLiteral("slot"), record.source.fontName() },
                                             { QStringLiteral("record"), true },
                                             { QStringLiteral("flagged"), flaggedGlyphs } };
            }
        } else {
            QStringList nowhere;
            // Characters are the outer loop, so the output keeps the order of the text: for "啊A",
            // the lines of 啊 in each slot that has it, then those of A.
            for (const GlyphKey &key : glyphKeys(text)) {
                bool found = false;
                for (const FoundSources &record : qAsConst(records)) {
                    const int index = glyphIndex(record.source.layout(), key);
                    // A slot that lacks the character is passed over silently; that counts as a
                    // failure just when no slot has it.
                    if (index < 0)
                        continue;
                    found = true;
                    recorded = recorded && record.missing.isEmpty();
                    usedSlots << record.source.fontName();
                    if (json)
                        entries << glyphJson(record, index);
                    else
                        out << glyphLine(record, index) << '\n';
                }
                // A character repeated in the text is named once here, though its glyphs are
                // explained each time it occurs.
                if (!found && !nowhere.contains(key.name()))
                    nowhere << key.name();
            }
            if (!nowhere.isEmpty()) {
                err << "typeloom-cli: " << paths.first() << " holds no glyph for " << nowhere.join(QLatin1Char(' '))
                    << '\n';
                recorded = false;
            }
        }
        // Each slot without a record, once, where errors go.
        for (const FoundSources &record : qAsConst(records)) {
            // Under --text, a slot that has none of the characters is not in usedSlots, and its
            // lack of a record is not reported as it did not affect the answer.
            if (!record.missing.isEmpty() && usedSlots.contains(record.source.fontName()))
                err << "typeloom-cli: " << record.source.path << ": " << record.missing << '\n';
        }
        // The JSON is printed as one object at the end, whatever the exit status, with its list
        // under "slots" for --flagged and under "glyphs" for --text.
        if (json)
            out << QString::fromUtf8(
                    QJsonDocument(
                            QJsonObject { { flagged ? QStringLiteral("slots") : QStringLiteral("glyphs"), entries } })
                            .toJson());
        return recorded ? ExitOk : ExitFailed;
    }

private:
    const QCommandLineOption m_text { QStringLiteral("text"), QStringLiteral("The characters to explain."),
                                      QStringLiteral("text") };
    const QCommandLineOption m_slots { QStringLiteral("slots"),
                                       QStringLiteral("Only these slots: small, large, or names such as c16,e16."),
                                       QStringLiteral("list") };
    const QCommandLineOption m_flagged { QStringLiteral("flagged"),
                                         QStringLiteral("List the glyphs the render flagged, per slot.") };
    const QCommandLineOption m_json = jsonOption(QStringLiteral("the glyphs"));
};

} // namespace

// Returned as a Command that the caller owns, since the class is not visible elsewhere.
std::unique_ptr<Command> makeExplainCommand()
{
    return std::make_unique<ExplainCommand>();
}
