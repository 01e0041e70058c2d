/*
 * Turns one command line into a RenderRequest, hands it to renderFontFiles() and reports what came
 * back. RenderCommand::run() checks the fonts, slots, settings and jobs first, so that a usage
 * error it finds ends the run before any drawing starts. Its private helpers fill the request
 * through pointers and leave a sentence in problem when they return false. After drawing, the list
 * of RenderedFile and the FontChain feed either the text report or printJson(), and one failed
 * file is enough to change the exit code.
 */
#include "cli/render.h"

#include "actions/glyphs/charactermap.h"
#include "actions/recipe/renderrecipe.h"
#include "actions/render/fontchain.h"
#include "actions/render/fontrender.h"
#include "actions/render/renderoptions.h"
#include "actions/render/renderreport.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// One entry of the files array, in one of two shapes. A failed file carries only path, replaced
// (false) and error, while a written one carries the full report, so a reader should test replaced
// before looking for the other keys.
QJsonObject fileJson(const RenderedFile &file)
{
    const SlotRenderReport &report = file.report;
    QJsonObject object { { QStringLiteral("path"), file.path }, { QStringLiteral("replaced"), file.error.isEmpty() } };
    // This return has to come before report.group is dereferenced below: the rest of the entry
    // relies on a filled report, which a file with an error is not assumed to have.
    if (!file.error.isEmpty()) {
        object.insert(QStringLiteral("error"), file.error);
        return object;
    }
    const GlyphLayout &layout = glyphLayout(*report.group, report.slot);
    QJsonArray sources;
    // Size and strike are kept per font, not per file, because a chain may serve one slot from
    // several fonts.
    for (const FontUse &use : report.fonts) {
        sources << QJsonObject { { QStringLiteral("font"), use.font },
                                 { QStringLiteral("size"), use.pixels },
                                 { QStringLiteral("strike"), use.strike },
                                 { QStringLiteral("glyphs"), use.glyphs } };
    }
    object.insert(QStringLiteral("group"), QLatin1String(report.group->name));
    object.insert(QStringLiteral("font"), report.group->slot(report.slot).fontName());
    object.insert(QStringLiteral("width"), layout.width);
    object.insert(QStringLiteral("height"), layout.height);
    object.insert(QStringLiteral("characters"), report.characters);
    object.insert(QStringLiteral("drawn"), report.drawn);
    object.insert(QStringLiteral("lacking"), report.lacking);
    object.insert(QStringLiteral("firstLacking"), QJsonArray::fromStringList(report.firstLacking));
    object.insert(QStringLiteral("extraPositions"), report.extraPositions);
    object.insert(QStringLiteral("extraDrawn"), report.extraDrawn);
    object.insert(QStringLiteral("firstExtraLacking"), QJsonArray::fromStringList(report.firstExtraLacking));
    object.insert(QStringLiteral("clipped"), report.clipped);
    object.insert(QStringLiteral("firstClipped"), QJsonArray::fromStringList(report.firstClipped));
    QJsonArray failures;
    // The number under failed is the report's own count, not the length of this array, so the two
    // need not agree.
    for (const GlyphFailure &failure : report.firstFailed) {
        failures << QJsonObject { { QStringLiteral("glyph"), failure.glyph },
                                  { QStringLiteral("font"), failure.font },
                                  { QStringLiteral("error"), failure.reason } };
    }
    object.insert(QStringLiteral("failed"), report.failed);
    object.insert(QStringLiteral("firstFailed"), failures);
    object.insert(QStringLiteral("smaller"), report.smaller);
    object.insert(QStringLiteral("firstSmaller"), QJsonArray::fromStringList(report.firstSmaller));
    object.insert(QStringLiteral("blank"), report.blank);
    object.insert(QStringLiteral("firstBlank"), QJsonArray::fromStringList(report.firstBlank));
    object.insert(QStringLiteral("bold"), report.bold);
    object.insert(QStringLiteral("baseline"), report.baseline);
    object.insert(QStringLiteral("shift"),
                  QJsonObject { { QStringLiteral("x"), report.shift.x() }, { QStringLiteral("y"), report.shift.y() } });
    object.insert(QStringLiteral("sources"), sources);
    // Where each glyph came from, its fonts numbered as the slot's chain.
    object.insert(QStringLiteral("glyphSources"), report.sources.toJson());
    // The key is present only when there is something to say. A file can have it and still have
    // replaced true, because replaced looks at file.error alone; run() exits with a failure all
    // the same.
    if (!file.sourcesError.isEmpty())
        object.insert(QStringLiteral("sourcesError"), file.sourcesError);
    return object;
}

// Writes the whole report as one JSON object. QJsonObject keeps its keys sorted, so the order of
// the insertions here and in fileJson() does not show in the output: files comes before fonts. The
// arrays do keep their order, that of the two containers passed in.
void printJson(const QVector<RenderedFile> &files, const std::vector<ChainFont> &fonts, QTextStream &out)
{
    QJsonArray fontArray;
    for (const ChainFont &font : fonts) {
        fontArray << QJsonObject { { QStringLiteral("asked"), font.asked },
                                   { QStringLiteral("file"), font.file },
                                   { QStringLiteral("face"), font.faceIndex },
                                   { QStringLiteral("family"), font.family },
                                   { QStringLiteral("lookedUp"), font.lookedUp } };
    }
    QJsonArray fileArray;
    for (const RenderedFile &file : files)
        fileArray << fileJson(file);
    // toJson() returns UTF-8 bytes, which are turned into a QString because the text stream does
    // its own encoding on the way out. The indented form already ends with a newline, so none is
    // added, unlike after the text report in run().
    out << QString::fromUtf8(QJsonDocument(QJsonObject { { QStringLiteral("fonts"), fontArray },
                                                         { QStringLiteral("files"), fileArray } })
                                     .toJson());
}

// The options are const members, so that the objects registered in addOptions() are the very ones
// that run() and the helpers ask the parser about. The class keeps nothing of a run: what a run
// gathers lives in locals of run().
class RenderCommand : public Command
{
public:
    QString name() const override { return QStringLiteral("render"); }
    QString summary() const override { return renderCommandSummary(); }
    QString description() const override
    {
        return QStringLiteral("Draws the font files (c16.DZK ... e96.DZK) from TrueType, OpenType, PCF or BDF\n"
                              "fonts into DIR. Each character comes from the first FONT that has it and can\n"
                              "load it; a FONT that is no file is looked up among the installed fonts (as\n"
                              "fc-match does, but a name no installed family matches is refused), and\n"
                              "file.ttc:N takes face N of a collection. Codes 0x80-0xFF of e48 and e72 stay\n"
                              "empty unless --upper-codes names a single-byte codec for them. --fonts gives\n"
                              "some slots fonts of their own, so that one run draws a whole set.\n"
                              "\n"
                              "Reports per file the fonts and sizes used, the characters no font has, the\n"
                              "glyphs clipped to the cell and those that failed to load, and which files were\n"
                              "replaced and which were not. A file is only replaced by a whole new one, and\n"
                              "never when it is one of the FONTs, another file of the run, or (through links)\n"
                              "a file of another name or larger than a whole font file of its slot: then\n"
                              "nothing is written. Beside each font file, c16.DZK.sources.json says where\n"
                              "each of its glyphs came from (see explain).\n"
                              "\n"
                              "Example: typeloom-cli render DejaVuSansMono.ttf 'WenQuanYi Micro Hei' -o fonts");
    }
    QString arguments() const override { return QStringLiteral("[FONT...]"); }
    QList<QCommandLineOption> pathOptions() const override { return { m_saveRecipe }; }
    QString exitStatus() const override
    {
        return QStringLiteral("  0  every file was written\n"
                              "  1  a font cannot be read or a font file was not written\n"
                              "  2  usage error\n");
    }
    void addOptions(QCommandLineParser &parser) override
    {
        parser.addOptions({ m_output, m_slots, m_fonts, m_size, m_shift, m_bold, m_hinting, m_noBitmaps, m_threshold,
                            m_upper, m_jobs, m_saveRecipe, m_json, m_listFonts });
    }
    // The steps depend on each other: the fonts per slot must be read before the slots are
    // narrowed, and the slots must be final before slotChains() matches fonts to them. The first
    // problem found ends the run with its message, and later ones are not looked for.
    int run(const QCommandLineParser &parser, const QStringList &fonts, QTextStream &out, QTextStream &err) override
    {
        // Answered ahead of the checks below, so that listing needs neither a FONT nor -o. Other
        // options given along with it have no effect.
        if (parser.isSet(m_listFonts)) {
            // The names that FONT takes, as the lookup finds them.
            for (const QString &family : installedFamilies(QString()))
                out << family << '\n';
            return ExitOk;
        }
        // Options that take one value are listed here. parser.value() gives the last of several,
        // so "-o a -o b" would otherwise drop a without a word. --fonts, --size, --shift and
        // --bold are left out because they are read with values() and may repeat.
        const QString repeated = repeatedOption(
                parser, { m_output, m_slots, m_hinting, m_threshold, m_upper, m_jobs, m_saveRecipe });
        if (!repeated.isEmpty())
            return usageError(err, repeated);
        // Fonts from --fonts alone are enough; the slots may then shrink to the ones it names,
        // further down.
        if (fonts.isEmpty() && !parser.isSet(m_fonts))
            return usageError(err, QStringLiteral("render needs a FONT: a font file or an installed font's name"));
        RenderRequest request;
        request.fonts = fonts;
        request.outputDir = parser.value(m_output);
        // Covers both a missing -o and one with an empty value, since value() returns an empty
        // string for either.
        if (request.outputDir.isEmpty())
            return usageError(err, QStringLiteral("render needs -o DIR, the folder for the font files"));
        QString problem;
        if (!readSlotFonts(parser, &request, &problem))
            return usageError(err, problem);
        // Without a FONT for every slot, the slots are those --fonts names.
        QString unknown;
        // The default list goes through the same parsing as a typed one, so both names in it must
        // stay valid there.
        if (!parseSlotChoice(parser.isSet(m_slots) ? parser.value(m_slots) : QStringLiteral("small,large"),
                             &request.chosen, &unknown)) {
            // arg() with two strings fills both markers in one pass, so a %2 typed inside the slot
            // list is not taken for a marker.
            return usageError(err,
                              QStringLiteral("--slots %1: %2").arg(parser.value(m_slots), unknownSlotText(unknown)));
        }
        // Only the default is narrowed; an explicit --slots is kept as typed even without a FONT.
        // With --fonts e16,e24=Terminus and nothing else, small,large shrinks to e16 and e24, and
        // no other slot asks for a font.
        if (fonts.isEmpty() && !parser.isSet(m_slots))
            request.chosen = namedSlots(request.chosen, request.slotFonts);
        SlotChains chains;
        // Must follow the narrowing above, or slots that no font was given for would take part in
        // this check.
        if (!slotChains(request.fonts, request.slotFonts, request.chosen, &chains, &problem))
            return usageError(err, problem);
        if (!readSettings(parser, &request.settings, &problem))
            return usageError(err, problem);
        // Without --jobs, request.workers keeps its initial value.
        if (parser.isSet(m_jobs)) {
            bool number = false;
            request.workers = parser.value(m_jobs).toInt(&number);
            // toInt() yields 0 for text that is no number, so number is tested beside the range.
            // The message is fetched for 0 in both cases and does not depend on what was typed.
            if (!number || !RenderOptions::jobsProblem(request.workers).isEmpty())
                return usageError(err, QStringLiteral("--jobs: ") + RenderOptions::jobsProblem(0));
        }

        // Set for each drawing run of this command; no option turns it off.
        request.sourcesFiles = true;
        // Declared out here because it is read again after drawing: both kinds of report take the
        // fonts from it.
        FontChain chain;
        QVector<RenderedFile> files;
        QString error;
        bool usage = false;
        // Two levels of failure meet here. With false the run as a whole did not go through and no
        // report is printed. With true, single entries of files may still carry an error, and
        // those are collected at the end.
        if (!renderFontFiles(request, chain, &files, &error, &usage)) {
            // Some mistakes in the request only show up during the call; usage marks them, so that
            // they end like the ones found above.
            if (usage)
                return usageError(err, error);
            // The error may hold several lines, and each gets the program's name in front, so that
            // two problems read as two messages.
            for (const QString &line : error.split(QLatin1Char('\n')))
                err << "typeloom-cli: " << line << '\n';
            // This hint hangs on the wording of the error text. If the phrase is changed where the
            // message is made, the hint disappears without any compile error.
            if (error.contains(QLatin1String("no installed font of that name")))
                err << "typeloom-cli: typeloom-cli render --list-fonts lists the installed fonts by name\n";
            return ExitFailed;
        }
        if (parser.isSet(m_json))
            printJson(files, chain.fonts(), out);
        else
            out << renderReportLines(files, chain).join(QLatin1Char('\n')) << '\n';
        int exitCode = ExitOk;
        // The recipe is saved once renderFontFiles() has succeeded but before the errors of single
        // files are looked at, so it is written even when some of them failed. A failed save does
        // not return at once, because those file errors still have to be reported.
        if (parser.isSet(m_saveRecipe)) {
            if (!saveRenderRecipe(request, parser.value(m_saveRecipe), &error)) {
                err << "typeloom-cli: the recipe was not saved: " << error << '\n';
                exitCode = ExitFailed;
            } else if (!parser.isSet(m_json)) {
                // Left out under --json, where one more line after the object would make the
                // output unreadable for a JSON parser.
                out << parser.value(m_saveRecipe) << ": recipe saved\n";
            }
        }
        // These messages go to err with either kind of report. The two errors are tested
        // independently, because a sources file can fail where the font file itself was replaced,
        // and that counts as a failure too. qAsConst() keeps the loop from detaching the shared
        // vector.
        for (const RenderedFile &file : qAsConst(files)) {
            if (!file.error.isEmpty()) {
                err << "typeloom-cli: " << file.error << '\n';
                exitCode = ExitFailed;
            }
            if (!file.sourcesError.isEmpty()) {
                err << "typeloom-cli: " << file.sourcesError << '\n';
                exitCode = ExitFailed;
            }
        }
        return exitCode;
    }

private:
    // Appends one group per --fonts, in the order typed. When one cannot be parsed, the groups
    // before it are already in the request; run() then gives the whole request up.
    bool readSlotFonts(const QCommandLineParser &parser, RenderRequest *request, QString *problem) const
    {
        for (const QString &given : parser.values(m_fonts)) {
            SlotFonts group;
            if (!parseSlotFonts(given, &group, problem))
                return false;
            request->slotFonts << group;
        }
        return true;
    }

    // Of `all`, in their order, the slots that some group names.
    static QVector<SlotChoice> namedSlots(const QVector<SlotChoice> &all, const QVector<SlotFonts> &groups)
    {
        // The outer loop runs over all, so the result keeps that order whatever the order of the
        // groups, and the break adds a slot once even if two groups name it. With all being c16,
        // e16, e24 and the groups e24 and c16,e24, the result is c16, e24.
        QVector<SlotChoice> named;
        for (const SlotChoice &choice : all) {
            for (const SlotFonts &group : groups) {
                if (std::any_of(group.chosen.begin(), group.chosen.end(), [&](const SlotChoice &c) {
                        return c.group == choice.group && c.slot == choice.slot;
                    })) {
                    named << choice;
                    break;
                }
            }
        }
        return named;
    }

    // "c16=14", "e72.DZK=-2,-3": the slot's font file name and the value.
    static bool slotValue(const QString &option, const QString &given, QString *fontName, QString *value,
                          QString *problem)
    {
        // The first = splits the text and needs something before it. In c16=14 it is at 3, which
        // gives c16 and 14; in "=14" it is at 0 and in a bare c16 it is -1, and both leave the
        // name empty. An empty value, as in "c16=", passes here and is refused by the caller's own
        // check.
        const int equals = given.indexOf(QLatin1Char('='));
        *fontName = equals > 0 ? slotFontName(given.left(equals)) : QString();
        if (fontName->isEmpty()) {
            *problem = QStringLiteral("--%1 %2: start with a slot, such as c16=...").arg(option, given);
            return false;
        }
        *value = given.mid(equals + 1);
        return true;
    }

    // Fills settings option by option and stops at the first bad one. After false some fields are
    // already changed, so the object must not be used; run() returns at that point. Whether a slot
    // named here is among the chosen ones is not checked in this function.
    bool readSettings(const QCommandLineParser &parser, RenderSettings *settings, QString *problem) const
    {
        for (const QString &given : parser.values(m_size)) {
            QString fontName, value;
            if (!slotValue(QStringLiteral("size"), given, &fontName, &value, problem))
                return false;
            bool number = false;
            const int pixels = value.toInt(&number);
            if (!number || !RenderOptions::sizeProblem(pixels).isEmpty()) {
                *problem = QStringLiteral("--size %1: %2").arg(given, RenderOptions::sizeProblem(0));
                return false;
            }
            // The key is the font file name from slotValue() rather than the text typed, so that
            // c16 and c16.DZK mean the same entry. Shifts and bold are stored the same way.
            settings->sizes.insert(fontName, pixels);
        }
        // Each number is an optional sign and one to three digits, so toInt() cannot overflow on
        // the captures and the range is -999 to 999. Spaces are refused. For e72=-2,-3 the value
        // "-2,-3" becomes QPoint(-2, -3): two pixels left, three up. Being static, the pattern is
        // built once.
        static const QRegularExpression shiftPattern(QStringLiteral("^([+-]?\\d{1,3}),([+-]?\\d{1,3})$"));
        for (const QString &given : parser.values(m_shift)) {
            QString fontName, value;
            if (!slotValue(QStringLiteral("shift"), given, &fontName, &value, problem))
                return false;
            const QRegularExpressionMatch match = shiftPattern.match(value);
            if (!match.hasMatch()) {
                *problem = QStringLiteral("--shift %1: give the move in whole pixels as DX,DY, such as c16=-1,2")
                                   .arg(given);
                return false;
            }
            settings->shifts.insert(fontName, QPoint(match.captured(1).toInt(), match.captured(2).toInt()));
        }
        for (const QString &given : parser.values(m_bold)) {
            QString fontName, value;
            if (!slotValue(QStringLiteral("bold"), given, &fontName, &value, problem))
                return false;
            bool number = false;
            const int pixels = value.toInt(&number);
            // The message is fetched with -1 here, where size, jobs and threshold use 0. The
            // argument has to be a value that the rule refuses, or the message would end after the
            // colon.
            if (!number || !RenderOptions::boldProblem(pixels).isEmpty()) {
                *problem = QStringLiteral("--bold %1: %2").arg(given, RenderOptions::boldProblem(-1));
                return false;
            }
            settings->bold.insert(fontName, pixels);
        }
        // Giving --hinting or --threshold at all switches this off, whatever value follows, so
        // "--hinting native" is not the same as leaving the option out.
        settings->legible = !parser.isSet(m_hinting) && !parser.isSet(m_threshold);
        if (parser.isSet(m_hinting)) {
            if (!RenderOptions::hintingNamed(parser.value(m_hinting), &settings->hinting)) {
                *problem = QStringLiteral("--hinting: ") + RenderOptions::hintingRule();
                return false;
            }
        }
        settings->bitmaps = !parser.isSet(m_noBitmaps);
        if (parser.isSet(m_threshold)) {
            bool number = false;
            settings->threshold = parser.value(m_threshold).toInt(&number);
            if (!number || !RenderOptions::thresholdProblem(settings->threshold).isEmpty()) {
                *problem = QStringLiteral("--threshold: ") + RenderOptions::thresholdProblem(0);
                return false;
            }
        }
        // The codec's name is stored in any case, and is empty without the option. The codes are
        // filled only when the option is given, and a refused codec makes the whole function
        // return false.
        settings->upperCodec = parser.value(m_upper);
        // Decoded once, for every slot of the run.
        return !parser.isSet(m_upper) || upperCodesOption(settings->upperCodec, &settings->upperCodes, problem);
    }

    const QCommandLineOption m_output { { QStringLiteral("o"), QStringLiteral("output") },
                                        QStringLiteral("The folder the font files go into."),
                                        QStringLiteral("DIR") };
    // No default value is registered with the parser: run() supplies the list itself and uses
    // isSet() to tell a typed list from the default.
    const QCommandLineOption m_slots { QStringLiteral("slots"),
                                       QStringLiteral("small, large, or font files such as c16,e16 (default: all)."),
                                       QStringLiteral("list") };
    const QCommandLineOption m_fonts { QStringLiteral("fonts"),
                                       QStringLiteral("Fonts for some slots instead of FONT..., e.g. "
                                                      "e16,e24,e32=Terminus or large=A,B; repeatable."),
                                       QStringLiteral("SLOTS=FONT,...") };
    const QCommandLineOption m_jobs { QStringLiteral("jobs"),
                                      QStringLiteral("Slots drawn at once (default: one per core)."),
                                      QStringLiteral("N") };
    const QCommandLineOption m_size { QStringLiteral("size"),
                                      QStringLiteral("Pixel size for a slot, e.g. c16=15; repeatable."),
                                      QStringLiteral("SLOT=PX") };
    const QCommandLineOption m_shift { QStringLiteral("shift"),
                                       QStringLiteral("Move every glyph of a slot, e.g. e72=-2,-3 (left, up); "
                                                      "repeatable."),
                                       QStringLiteral("SLOT=DX,DY") };
    const QCommandLineOption m_bold { QStringLiteral("bold"),
                                      QStringLiteral("Make every stroke of a slot N pixels thicker, e.g. c16=1; "
                                                     "repeatable."),
                                      QStringLiteral("SLOT=N") };
    const QCommandLineOption m_hinting { QStringLiteral("hinting"),
                                         QStringLiteral("native (the font's own), auto or none; by default, glyphs "
                                                        "without instructions are drawn larger and reduced."),
                                         QStringLiteral("mode") };
    const QCommandLineOption m_noBitmaps { QStringLiteral("no-bitmaps"),
                                           QStringLiteral("Draw outlines even where the font has a bitmap strike.") };
    const QCommandLineOption m_threshold { QStringLiteral("threshold"),
                                           QStringLiteral("Render grey and set ink from this coverage (1-255)."),
                                           QStringLiteral("N") };
    const QCommandLineOption m_upper { QStringLiteral("upper-codes"),
                                       QStringLiteral("What codes 0x80-0xFF stand for: a single-byte codec (latin1)."),
                                       QStringLiteral("codec") };
    const QCommandLineOption m_saveRecipe { QStringLiteral("save-recipe"),
                                            QStringLiteral("Also write the recipe of this command line, for "
                                                           "typeloom-cli make."),
                                            QStringLiteral("FILE") };
    const QCommandLineOption m_json = jsonOption(QStringLiteral("the report"));
    const QCommandLineOption m_listFonts { QStringLiteral("list-fonts"),
                                           QStringLiteral("List the installed fonts that FONT takes by name, and "
                                                          "exit.") };
};

} // namespace

// RenderCommand is local to this file, so other code gets the command through this function and
// sees it only as a Command.
std::unique_ptr<Command> makeRenderCommand()
{
    return std::make_unique<RenderCommand>();
}
