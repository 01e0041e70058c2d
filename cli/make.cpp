/*
 * Runs a recipe from the command line and tells what came of it. MakeCommand::run either writes a
 * starter recipe or reads the recipe, hands it to makeRecipe, and passes the finished MakeReport
 * to printText or printJson. The printers only read the report, so the exit status follows from
 * its outcome and not from what is printed. Text output splits good news (out) from trouble (err),
 * while the JSON report goes whole to out.
 */
#include "cli/make.h"

#include "actions/files/fileprobe.h"
#include "actions/recipe/recipe.h"
#include "actions/recipe/recipeinit.h"
#include "actions/recipe/recipemake.h"
#include "cli/groupwords.h"
#include "model/fontslots.h"

#include <QCommandLineParser>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

// The words for "state" in the JSON report, so changing one changes what scripts read. Unchanged
// leaves the switch for the last return, which also gives every path through the function a value.
// With no `default`, a compiler can still warn when a new state is not handled.
const char *slotStateKey(MadeSlot::State state)
{
    switch (state) {
    case MadeSlot::Drawn:
        return "drawn";
    case MadeSlot::Failed:
        return "failed";
    case MadeSlot::Exact:
        return "exact";
    case MadeSlot::Differs:
        return "differs";
    case MadeSlot::Unchanged:
        break;
    }
    return "unchanged";
}

// Works as slotStateKey does, for images. "kept" and "unchanged" must stay apart: a kept image was
// not built for the reasons in its `why` and is reported as trouble, an unchanged one is good
// news.
const char *imageStateKey(MadeImage::State state)
{
    switch (state) {
    case MadeImage::Built:
        return "built";
    case MadeImage::Kept:
        return "kept";
    case MadeImage::Failed:
        return "failed";
    case MadeImage::Exact:
        return "exact";
    case MadeImage::Differs:
        return "differs";
    case MadeImage::Unchanged:
        break;
    }
    return "unchanged";
}

// "啊 (B0A1) at 0x5f40", "A (0x41) at 0x820".
QString differenceText(const RecipeGlyphDifference &difference)
{
    // Base 16 without padding: offset 24384 becomes "at 0x5f40".
    const QString at = QStringLiteral("at 0x%1").arg(difference.offset, 0, 16);
    // trimmed() makes a space count as no character, as it would be invisible in the message; such
    // a glyph goes by its code alone. The texts go in with one arg() call, which does not look for
    // place markers inside text already put in.
    return difference.character.trimmed().isEmpty()
            ? QStringLiteral("%1 %2").arg(difference.code, at)
            : QStringLiteral("%1 (%2) %3").arg(difference.character, difference.code, at);
}

// The result brings its own leading space, so callers append it straight after a word: two reasons
// "a" and "b" give " (a; b)", and no reasons add nothing at all.
QString because(const QStringList &why)
{
    return why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why.join(QStringLiteral("; ")));
}

class MakeCommand : public Command
{
public:
    QString name() const override { return QStringLiteral("make"); }
    QString summary() const override { return makeCommandSummary(); }
    QString description() const override
    {
        return QStringLiteral("Reads RECIPE (default: typeloom.toml here), draws the font files it names,\n"
                              "builds both images from them and their base images, verifies the images, and\n"
                              "writes typeloom.lock beside the recipe (other.lock for other.toml): the\n"
                              "versions of the tool and of FreeType, every font with its size and SHA-256,\n"
                              "every file written with its size and SHA-256, and each slot's options. The\n"
                              "next make draws only the slots whose fonts, options or tool changed, and\n"
                              "builds only the images whose font files or base image changed; with nothing\n"
                              "changed it writes nothing. An image is built only from the font files of the\n"
                              "run: when one of its group's font files cannot be written, the image stays as\n"
                              "it was.\n"
                              "\n"
                              "--check writes nothing: it draws every slot in memory and compares the font\n"
                              "files and images on disk with it, naming each glyph that differs and why, as\n"
                              "far as the manifest tells (a font changed, an option changed, a file edited\n"
                              "by hand, another version of the tool or of FreeType).\n"
                              "\n"
                              "With texts = [...] (UTF-8 files), make and --check also exit 1 naming each\n"
                              "character of those files that the images do not hold.\n"
                              "\n"
                              "Hand fixes survive a redraw: rules in a slot's table ([slot.c16.rules],\n"
                              "\"A-Z\" = { font = \"...\", size = 15, shift = [0, -1], bold = 1 }) and in\n"
                              "overrides/c16.toml, then the glyphs of overrides/c16.bdf (a BDF font of the\n"
                              "mended glyphs, encodings as export writes them, ENCODING -1 and the code for\n"
                              "a glyph of no character) are put over each slot after it is drawn, in that\n"
                              "order. An override that no longer applies refuses the make; --check names it.\n"
                              "\n"
                              "--init writes a first recipe instead, naming fonts installed here, for a\n"
                              "folder that holds basefile/: typeloom-cli make --init && typeloom-cli make.\n"
                              "\n"
                              "Example: typeloom-cli make && typeloom-cli make --check");
    }
    QString arguments() const override { return QStringLiteral("[RECIPE]"); }
    QList<QCommandLineOption> pathOptions() const override { return {}; }
    QStringList pathArguments() const override { return { QStringLiteral("RECIPE") }; }
    QString exitStatus() const override
    {
        return QStringLiteral("  0  everything was made (or, with --check, is exactly what the recipe makes)\n"
                              "  1  a file was not written or not verified (with --check: a file differs)\n"
                              "  2  usage error, or the recipe cannot be made: nothing written\n");
    }
    void addOptions(QCommandLineParser &parser) override { parser.addOptions({ m_check, m_init, m_json }); }
    int run(const QCommandLineParser &parser, const QStringList &paths, QTextStream &out, QTextStream &err) override
    {
        // Names the first argument too many: with "a b c" the message is about b.
        if (paths.size() > 1)
            return usageError(err, QStringLiteral("unexpected argument '%1'").arg(paths.at(1)));
        const QString file = paths.isEmpty() ? defaultRecipeName() : paths.first();
        // Handled before the recipe is read, since with --init the file must not exist yet.
        if (parser.isSet(m_init)) {
            if (parser.isSet(m_check) || parser.isSet(m_json))
                return usageError(err, QStringLiteral("--init writes a recipe and nothing else: give it alone"));
            return init(file, out, err);
        }
        Recipe recipe;
        QString error;
        // The error may hold several lines; each gets the program's name in front. A recipe that
        // cannot be read ends in 2, the status that promises nothing was written.
        if (!readRecipe(file, &recipe, &error)) {
            for (const QString &line : error.split(QLatin1Char('\n')))
                err << "typeloom-cli: " << line << '\n';
            return ExitUsage;
        }
        const MakeReport report = makeRecipe(recipe, parser.isSet(m_check));
        // Returns before either printer runs, so a refusal leaves out empty even with --json. A
        // script has to look at the exit status before it parses the output.
        if (report.outcome == MakeReport::Refused) {
            for (const QString &line : report.problem.split(QLatin1Char('\n')))
                err << "typeloom-cli: " << line << '\n';
            return ExitUsage;
        }
        // Warnings go to err in both forms; with --json they are also in the report, and out still
        // holds nothing but JSON.
        for (const QString &warning : report.warnings)
            err << "warning: " << warning << '\n';
        // Paths are shown relative to the recipe's folder, not to the working directory: for a
        // recipe in /a, the file /a/large/x is printed as large/x even when the command runs
        // elsewhere.
        const QDir folder(recipe.folder);
        if (parser.isSet(m_json))
            printJson(report, folder, out);
        else
            printText(report, folder, out, err);
        // Refused has returned 2 above, so here Done gives 0 and any other outcome gives 1.
        return report.outcome == MakeReport::Done ? ExitOk : ExitFailed;
    }

private:
    static int init(const QString &file, QTextStream &out, QTextStream &err)
    {
        // Anything but Missing stops here, whatever kind of thing has that name, so that a recipe
        // edited by hand is not replaced by a starter.
        if (fileKind(file) != FileKind::Missing) {
            err << "typeloom-cli: " << file << " is there already; edit it, or name another file\n";
            return ExitUsage;
        }
        QStringList missing;
        QString error;
        if (!writeStarterRecipe(file, &missing, &error)) {
            err << "typeloom-cli: " << error << '\n';
            return ExitFailed;
        }
        // What the writer lists in `missing` does not undo the success: the recipe has been
        // written, so these are warnings and the status is 0.
        for (const QString &line : qAsConst(missing))
            err << "warning: " << line << '\n';
        out << file << ": written\n";
        return ExitOk;
    }

    // Lines come in the order folders, slots, images, missing characters, manifest. States that
    // are in order go to out; Failed, Differs and Kept go to err, so sending out elsewhere leaves
    // just the trouble in view.
    static void printText(const MakeReport &report, const QDir &folder, QTextStream &out, QTextStream &err)
    {
        for (const QString &created : report.createdFolders)
            out << folder.relativeFilePath(created) << "/: made\n";
        for (const MadeSlot &slot : report.slotFiles) {
            const QString path = folder.relativeFilePath(slot.path);
            switch (slot.state) {
            case MadeSlot::Drawn:
                // Built up in pieces that end in one newline. With 93 of 94 characters drawn, one
                // lacking and one override, the line reads "x: drawn: 93 of 94 characters, 1 in no
                // font; 1 glyph overridden", with any reasons in brackets after "drawn".
                out << path << ": drawn" << because(slot.why) << ": " << slot.report.drawn << " of "
                    << slot.report.characters << " characters";
                if (slot.report.lacking > 0)
                    out << ", " << slot.report.lacking << " in no font";
                if (!slot.overrides.isEmpty())
                    out << "; " << slot.overrides.size()
                        << (slot.overrides.size() == 1 ? " glyph overridden" : " glyphs overridden");
                out << '\n';
                break;
            case MadeSlot::Unchanged:
                out << path << ": unchanged\n";
                break;
            case MadeSlot::Exact:
                out << path << ": exact\n";
                break;
            case MadeSlot::Failed:
                err << path << ": not written: " << slot.error << '\n';
                break;
            case MadeSlot::Differs: {
                QStringList glyphs;
                for (const RecipeGlyphDifference &difference : slot.firstDiffering)
                    glyphs << differenceText(difference);
                // firstDiffering lists only the first glyphs while `differing` counts them all:
                // with 12 differing and 8 listed, the list ends in "..." to show that it is cut
                // short.
                if (slot.differing > slot.firstDiffering.size())
                    glyphs << QStringLiteral("...");
                for (const QString &problem : slot.overrideProblems)
                    err << problem << '\n';
                // A slot can be in this state through its overrides alone. "differs in 0 glyphs"
                // would say nothing then, so it gets a line of its own; the `break` leaves the
                // switch, and the loop goes on with the next slot.
                if (slot.differing == 0 && !slot.overrideProblems.isEmpty()) {
                    err << path << ": its overrides no longer apply\n";
                    break;
                }
                // For one glyph the line reads, for example, "x: differs in 1 glyph: A (0x41) at
                // 0x820". The colon is added only when there are glyphs to list.
                err << path << ": differs in " << slot.differing << (slot.differing == 1 ? " glyph" : " glyphs")
                    << because(slot.why)
                    << (glyphs.isEmpty() ? QString() : QStringLiteral(": ") + glyphs.join(QStringLiteral(", ")))
                    << '\n';
                break;
            }
            }
        }
        for (const MadeImage &image : report.images) {
            const QString path = folder.relativeFilePath(image.path);
            switch (image.state) {
            case MadeImage::Built:
                out << path << ": built and verified" << because(image.why) << '\n';
                break;
            case MadeImage::Unchanged:
                out << path << ": unchanged\n";
                break;
            case MadeImage::Exact:
                out << path << ": exact\n";
                break;
            case MadeImage::Kept:
                // A kept image explains itself through `why`; `error` is not looked at for this
                // state.
                err << path << ": not built, kept as it was: " << image.why.join(QStringLiteral("; ")) << '\n';
                break;
            case MadeImage::Failed:
                // An empty `error` means the cause is in `result`, which problemText puts into
                // words. printJson falls back in the same way; change both together.
                err << path << ": not built: " << (image.error.isEmpty() ? problemText(image.result) : image.error)
                    << '\n';
                break;
            case MadeImage::Differs:
                err << path << ": differs";
                // A negative value means that there is no offset to name, whereas 0 is a real one,
                // the first byte; hence >= and not >. An offset of 2080 prints as 0x820.
                if (image.firstDifference >= 0)
                    err << " from offset 0x" << QString::number(image.firstDifference, 16);
                err << because(image.why) << (image.error.isEmpty() ? QString() : QStringLiteral(": ") + image.error)
                    << '\n';
                break;
            }
        }
        for (const QString &missing : report.missingCharacters)
            err << missing << '\n';
        // An error takes the place of the "written" line. With neither an error nor a written
        // manifest, nothing is said of it.
        if (!report.manifestError.isEmpty())
            err << report.manifestError << '\n';
        else if (report.manifestWritten)
            out << folder.relativeFilePath(report.manifestPath) << ": written\n";
        // Left out with --check, which is not meant to write: there the line would suggest that a
        // make had found nothing to do.
        if (!report.check && !report.wroteAnything())
            out << "nothing changed; nothing written\n";
    }

    // Puts the whole report, failures included, into one object on out. Keys that apply only to
    // some states are left out elsewhere, so a reader must test for them; "state" and "why" are
    // there for every slot and image.
    static void printJson(const MakeReport &report, const QDir &folder, QTextStream &out)
    {
        QJsonArray slotArray;
        for (const MadeSlot &slot : report.slotFiles) {
            QJsonObject object { { QStringLiteral("slot"), slot.name },
                                 { QStringLiteral("path"), folder.relativeFilePath(slot.path) },
                                 { QStringLiteral("state"), QLatin1String(slotStateKey(slot.state)) },
                                 { QStringLiteral("why"), QJsonArray::fromStringList(slot.why) } };
            if (!slot.error.isEmpty())
                object.insert(QStringLiteral("error"), slot.error);
            // The counts are given for a drawn slot alone, as in printText.
            if (slot.state == MadeSlot::Drawn) {
                object.insert(QStringLiteral("characters"), slot.report.characters);
                object.insert(QStringLiteral("drawn"), slot.report.drawn);
                object.insert(QStringLiteral("lacking"), slot.report.lacking);
            }
            if (!slot.overrides.isEmpty()) {
                QJsonArray overrides;
                for (const AppliedOverride &applied : slot.overrides)
                    overrides << QJsonObject { { QStringLiteral("index"), applied.index },
                                               { QStringLiteral("source"), applied.source },
                                               { QStringLiteral("pixels"), applied.pixels } };
                object.insert(QStringLiteral("overrides"), overrides);
            }
            if (!slot.overrideProblems.isEmpty())
                object.insert(QStringLiteral("overrideProblems"), QJsonArray::fromStringList(slot.overrideProblems));
            // "differing" is the full count and "firstDiffering" may be shorter; a reader compares
            // the two to see whether the list is complete. Offsets are plain numbers here, 24384
            // where the text form prints 0x5f40.
            if (slot.state == MadeSlot::Differs) {
                QJsonArray glyphs;
                for (const RecipeGlyphDifference &difference : slot.firstDiffering) {
                    glyphs << QJsonObject { { QStringLiteral("character"), difference.character },
                                            { QStringLiteral("code"), difference.code },
                                            { QStringLiteral("offset"), difference.offset } };
                }
                object.insert(QStringLiteral("differing"), slot.differing);
                object.insert(QStringLiteral("firstDiffering"), glyphs);
            }
            slotArray << object;
        }
        QJsonArray imageArray;
        for (const MadeImage &image : report.images) {
            QJsonObject object { { QStringLiteral("group"), QLatin1String(image.group->name) },
                                 { QStringLiteral("path"), folder.relativeFilePath(image.path) },
                                 { QStringLiteral("state"), QLatin1String(imageStateKey(image.state)) },
                                 { QStringLiteral("why"), QJsonArray::fromStringList(image.why) } };
            if (image.state == MadeImage::Failed)
                object.insert(QStringLiteral("error"), image.error.isEmpty() ? problemText(image.result) : image.error);
            // With no offset to give, the key is left out, so a reader never meets a negative one.
            if (image.state == MadeImage::Differs && image.firstDifference >= 0)
                object.insert(QStringLiteral("firstDifference"), image.firstDifference);
            imageArray << object;
        }
        // "path" and "written" are present in every report, also when no manifest was written;
        // "error" joins them only if there is one.
        QJsonObject manifest { { QStringLiteral("path"), folder.relativeFilePath(report.manifestPath) },
                               { QStringLiteral("written"), report.manifestWritten } };
        if (!report.manifestError.isEmpty())
            manifest.insert(QStringLiteral("error"), report.manifestError);
        QStringList created;
        for (const QString &path : report.createdFolders)
            created << folder.relativeFilePath(path);
        // "ok" is true exactly when run returns 0, and "changed" tells apart a make that wrote
        // something from one that had nothing to do. QJsonObject sorts its keys, so the order here
        // is not that of the output, which starts with "changed".
        const QJsonObject json { { QStringLiteral("command"), QStringLiteral("make") },
                                 { QStringLiteral("check"), report.check },
                                 { QStringLiteral("ok"), report.outcome == MakeReport::Done },
                                 { QStringLiteral("changed"), report.wroteAnything() },
                                 { QStringLiteral("createdFolders"), QJsonArray::fromStringList(created) },
                                 { QStringLiteral("slots"), slotArray },
                                 { QStringLiteral("images"), imageArray },
                                 { QStringLiteral("manifest"), manifest },
                                 { QStringLiteral("missingCharacters"),
                                   QJsonArray::fromStringList(report.missingCharacters) },
                                 { QStringLiteral("warnings"), QJsonArray::fromStringList(report.warnings) } };
        out << QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Indented));
    }

    // The three options are members because addOptions registers them and run later asks the
    // parser about the same objects.
    const QCommandLineOption m_check { QStringLiteral("check"),
                                       QStringLiteral("Write nothing; compare the files on disk with what the "
                                                      "recipe makes.") };
    const QCommandLineOption m_init { QStringLiteral("init"),
                                      QStringLiteral("Write a first recipe, with fonts installed here, and "
                                                     "nothing else.") };
    const QCommandLineOption m_json = jsonOption(QStringLiteral("the report"));
};

} // namespace

// The class is local to this file, so this function is how the rest of the program gets one; the
// caller owns it.
std::unique_ptr<Command> makeMakeCommand()
{
    return std::make_unique<MakeCommand>();
}
