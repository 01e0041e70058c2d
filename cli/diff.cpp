/*
 * Compares two paths glyph by glyph and reports where they differ. run checks the options, lets
 * diffPaths fill one PathDiff and hands it to printText or printJson, which just read it. The
 * report goes to out first; run then asks the same PathDiff for the exit status and, unless the
 * two are equal, writes one sentence to err. That split keeps the list usable in a pipe while the
 * verdict still reaches the terminal.
 */
#include "cli/diff.h"

#include "actions/glyphs/charactermap.h"
#include "actions/glyphs/glyphdiff.h"
#include "model/fontslots.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

class DiffCommand : public Command
{
public:
    QString name() const override { return QStringLiteral("diff"); }
    QString summary() const override
    {
        return QStringLiteral("The glyphs in which two images, font folders or font files differ.");
    }
    QString description() const override
    {
        return QStringLiteral("Compares two images, folders of font files or font files glyph by glyph, between\n"
                              "the slots of the same font file, and lists each glyph that differs: its slot,\n"
                              "its character and its offset in A. Of two folders, the images they hold\n"
                              "(ziku.bin, ziku48.bin) are compared too, slot by slot; a folder's images are\n"
                              "not compared with an image or a font file, and are named as not compared.\n"
                              "\n"
                              "Example: typeloom-cli diff small/ziku.bin old/ziku.bin --json");
    }
    QString arguments() const override { return QStringLiteral("A B"); }
    QString exitStatus() const override
    {
        return QStringLiteral("  0  the two are equal\n"
                              "  1  the two differ, have nothing in common, or one cannot be read\n"
                              "  2  usage error, such as a --group or --slot that names no group or slot\n");
    }
    void addOptions(QCommandLineParser &parser) override { parser.addOptions({ groupOption, slotOption, m_json }); }
    QStringList pathArguments() const override { return { QStringLiteral("A"), QStringLiteral("B") }; }
    int run(const QCommandLineParser &parser, const QStringList &paths, QTextStream &out, QTextStream &err) override
    {
        // --json is not in this list: run asks of it just whether it is set, so giving it twice
        // contradicts nothing, while two values for --group or --slot would.
        const QString repeated = repeatedOption(parser, { groupOption, slotOption });
        if (!repeated.isEmpty())
            return usageError(err, repeated);
        if (paths.size() != 2)
            return usageError(err, QStringLiteral("diff compares two paths: A and B"));
        QString group;
        // A start value for the success path. When groupGiven or slotGiven returns false, run
        // returns exitCode as they left it, so they have to set it before refusing.
        int exitCode = ExitOk;
        if (!groupGiven(parser, &group, err, &exitCode))
            return exitCode;
        QString slot;
        if (!slotGiven(parser, slotOption, &slot, err, &exitCode))
            return exitCode;
        PathDiff diff;
        QString error;
        // On failure nothing has gone to out, not even with --json: a reader of the JSON has to
        // check the exit status before parsing.
        if (!diffPaths(paths.at(0), paths.at(1), group, slot, &diff, &error)) {
            err << "typeloom-cli: " << error << '\n';
            return ExitFailed;
        }
        // Printed before the checks below, so that two paths with nothing in common still give a
        // report, in JSON one whose inCommon is false.
        if (parser.isSet(m_json))
            printJson(diff, out);
        else
            printText(diff, out);
        const QString a = paths.at(0), b = paths.at(1);
        // Asked before equal(), so that two paths without a common slot end in status 1 whatever
        // equal() says of an empty comparison.
        if (!diff.inCommon()) {
            err << "typeloom-cli: " << nothingInCommon(a, b) << '\n';
            return ExitFailed;
        }
        if (diff.equal())
            return ExitOk;
        // The phrases of the closing sentence, joined by "and". With 3 differing glyphs and a font
        // file that just one side holds, it reads "differ in 3 glyphs and the font files they
        // hold".
        QStringList parts;
        const int glyphs = diff.differingGlyphs();
        if (glyphs > 0)
            parts << (glyphs == 1 ? QStringLiteral("1 glyph") : QStringLiteral("%1 glyphs").arg(glyphs));
        // Which side lacks a name does not matter for the sentence, so both lists are taken
        // together. groupOfImage tells the two kinds apart: a name for which it gives a group is
        // an image, one for which it gives null is a font file.
        const QStringList onlyInOne = diff.onlyInA + diff.onlyInB;
        const bool fonts = std::any_of(onlyInOne.begin(), onlyInOne.end(),
                                       [](const QString &name) { return !groupOfImage(name); });
        const bool images = std::any_of(onlyInOne.begin(), onlyInOne.end(),
                                        [](const QString &name) { return groupOfImage(name) != nullptr; });
        if (fonts || images) {
            parts << (fonts && images ? QStringLiteral("the font files and images they hold")
                              : fonts ? QStringLiteral("the font files they hold")
                                      : QStringLiteral("the images they hold"));
        }
        err << "typeloom-cli: " << a << " and " << b << " differ in " << parts.join(QStringLiteral(" and ")) << '\n';
        return ExitFailed;
    }

private:
    // sourceA is an index into the sources of the same part's a, so a difference must be looked up
    // in the part it came from. Offsets are those in A, in lower-case hexadecimal: 496 is printed
    // as 0x1f0.
    static void printText(const PathDiff &diff, QTextStream &out)
    {
        for (const PathDiff::Part &part : diff.parts) {
            for (const GlyphDifference &difference : part.diff.glyphs) {
                const SlotSource &source = part.a.sources().at(difference.sourceA);
                // The same slot can turn up in more than one part; the image's name in front tells
                // those lines apart.
                if (!part.image.isEmpty())
                    out << part.image << ": ";
                out << "slot " << source.slot << " (" << source.fontName() << ") "
                    << glyphLabel(source.layout(), difference.index) << " at 0x"
                    << QString::number(source.glyphOffset(difference.index), 16) << '\n';
            }
        }
        for (const QString &name : diff.onlyInA)
            out << "only in A: " << name << '\n';
        for (const QString &name : diff.onlyInB)
            out << "only in B: " << name << '\n';
        for (const QString &path : diff.notCompared)
            out << "not compared: " << path << " (a folder's images are compared only with another folder's)\n";
        if (diff.equal())
            out << "equal\n";
    }

    // Unlike the text, this gives the offsets of both sides, as decimal numbers. The glyph's index
    // is the same in A and B, but its slot may lie elsewhere, so offsetB goes through sourceB and
    // the part's b. QJsonObject sorts its keys, so the order written here does not show in the
    // output.
    static void printJson(const PathDiff &diff, QTextStream &out)
    {
        QJsonArray glyphs;
        for (const PathDiff::Part &part : diff.parts) {
            for (const GlyphDifference &difference : part.diff.glyphs) {
                const SlotSource &source = part.a.sources().at(difference.sourceA);
                QJsonObject glyph { { QStringLiteral("group"), QLatin1String(source.group->name) },
                                    { QStringLiteral("slot"), source.slot },
                                    { QStringLiteral("font"), source.fontName() },
                                    { QStringLiteral("index"), difference.index },
                                    { QStringLiteral("glyph"), glyphLabel(source.layout(), difference.index) },
                                    { QStringLiteral("offset"), source.glyphOffset(difference.index) },
                                    { QStringLiteral("offsetB"),
                                      part.b.sources().at(difference.sourceB).glyphOffset(difference.index) } };
                // The key is absent, not empty, for a part without an image name, so a reader has
                // to test for it.
                if (!part.image.isEmpty())
                    glyph.insert(QStringLiteral("image"), part.image);
                glyphs << glyph;
            }
        }
        // All six keys are written even when their lists are empty, so that a script can read them
        // without testing for each.
        const QJsonObject report { { QStringLiteral("equal"), diff.equal() },
                                   { QStringLiteral("inCommon"), diff.inCommon() },
                                   { QStringLiteral("differences"), glyphs },
                                   { QStringLiteral("onlyInA"), QJsonArray::fromStringList(diff.onlyInA) },
                                   { QStringLiteral("onlyInB"), QJsonArray::fromStringList(diff.onlyInB) },
                                   { QStringLiteral("notCompared"), QJsonArray::fromStringList(diff.notCompared) } };
        // toJson returns UTF-8 bytes; they are decoded here because the stream does its own
        // encoding on the way out.
        out << QString::fromUtf8(QJsonDocument(report).toJson());
    }

    const QCommandLineOption m_json = jsonOption(QStringLiteral("the list"));
};

} // namespace

// The class is local to this file, so callers get it just as a Command, which they own.
std::unique_ptr<Command> makeDiffCommand()
{
    return std::make_unique<DiffCommand>();
}
