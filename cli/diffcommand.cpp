/*
 * Compares two fonts glyph by glyph and lists the differences. run opens both paths as a
 * FontDocument, with the same group and slot for each, and diffDocuments fills a DocumentDiff from
 * the pair. The differences hold indexes into the sources of the two documents, so both must stay
 * open, and be passed in the same order, until the report is printed. The report goes to out and
 * the closing summary to err, and the exit status follows from diff.equal().
 */
#include "diffcommand.h"

#include "charactermap.h"
#include "glyphdiff.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

// Glyphs of a slot lie one after another at one size, so the place follows from the index: with a
// slot at 1000 and 32 bytes a glyph, glyph 3 is at 1000 + 3 * 32 = 1096. The index is widened
// before the multiplication so that the product is computed in 64 bits. It is not checked against
// the layout; callers pass indexes that diffDocuments gave.
qint64 glyphOffset(const SlotSource &source, int index)
{
    return source.offset + qint64(index) * source.layout().bytesPerGlyph();
}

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
                              "its character and its offset in A. Exit status 0 when they are equal, 1 when\n"
                              "they differ or one cannot be read, 2 on usage errors.\n"
                              "\n"
                              "Example: typeloom-cli diff small/ziku.bin old/ziku.bin --json");
    }
    QString arguments() const override { return QStringLiteral("A B"); }
    void addOptions(QCommandLineParser &parser) override { parser.addOptions({ m_group, m_slot, m_json }); }
    int run(const QCommandLineParser &parser, const QStringList &paths, QTextStream &out, QTextStream &err) override
    {
        // Just the options with a value are checked; --json is a plain flag, and setting it twice
        // changes nothing.
        const QString repeated = repeatedOption(parser, { m_group, m_slot });
        if (!repeated.isEmpty())
            return usageError(err, repeated);
        if (paths.size() != 2)
            return usageError(err, QStringLiteral("diff compares two paths: A and B"));
        // Without --group the value is empty and the test is skipped. A wrong name is caught here,
        // before a file is opened, so that it ends as a usage error and not as a failure to read.
        const QString group = parser.value(m_group);
        if (!group.isEmpty() && !groupNamed(group))
            return usageError(err, QStringLiteral("--group: use small or large"));
        FontDocument a, b;
        QString error;
        // The second path is not opened when the first fails, so error holds the message of the
        // first path that could not be read.
        if (!a.open(paths.at(0), group, parser.value(m_slot), &error)
            || !b.open(paths.at(1), group, parser.value(m_slot), &error)) {
            err << "typeloom-cli: " << error << '\n';
            return ExitFailed;
        }
        DocumentDiff diff;
        // Two documents that both opened can still fail to compare; that ends in status 1 too,
        // with nothing printed to out.
        if (!diffDocuments(a, b, &diff, &error)) {
            err << "typeloom-cli: " << error << '\n';
            return ExitFailed;
        }
        if (parser.isSet(m_json))
            printJson(a, b, diff, out);
        else
            printText(a, diff, out);
        if (diff.equal())
            return ExitOk;
        // Comes after the report and goes to err, so a redirected list or JSON object is not mixed
        // with it.
        err << "typeloom-cli: " << diffSummary(diff, paths.at(0), paths.at(1)) << '\n';
        return ExitFailed;
    }

private:
    // Takes just the first document because the text gives offsets in A alone; printJson needs
    // both.
    static void printText(const FontDocument &a, const DocumentDiff &diff, QTextStream &out)
    {
        for (const GlyphDifference &difference : diff.glyphs) {
            const SlotSource &source = a.sources().at(difference.sourceA);
            out << "slot " << source.slot << " (" << source.fontName() << ") "
                << glyphLabel(source.layout(), difference.index) << " at 0x"
                << QString::number(glyphOffset(source, difference.index), 16) << '\n';
        }
        // The names that one side lacks follow the glyphs. They come as finished lines, while
        // printJson gives the two lists raw.
        for (const QString &line : diffOnlyLines(diff))
            out << line << '\n';
        if (diff.equal())
            out << "equal\n";
    }

    // Each difference is looked up twice: sourceA in a, sourceB in b. The two indexes may differ,
    // as the documents need not hold their slots in the same order, while the glyph's index within
    // the slot is shared. Offsets are decimal numbers here, hexadecimal in the text.
    static void printJson(const FontDocument &a, const FontDocument &b, const DocumentDiff &diff, QTextStream &out)
    {
        QJsonArray glyphs;
        for (const GlyphDifference &difference : diff.glyphs) {
            const SlotSource &source = a.sources().at(difference.sourceA);
            glyphs << QJsonObject { { QStringLiteral("group"), QLatin1String(source.group->name) },
                                    { QStringLiteral("slot"), source.slot },
                                    { QStringLiteral("font"), source.fontName() },
                                    { QStringLiteral("index"), difference.index },
                                    { QStringLiteral("glyph"), glyphLabel(source.layout(), difference.index) },
                                    { QStringLiteral("offset"), glyphOffset(source, difference.index) },
                                    { QStringLiteral("offsetB"),
                                      glyphOffset(b.sources().at(difference.sourceB), difference.index) } };
        }
        // The lists are written even when empty, so the report has the same four keys whether or
        // not the two are equal.
        const QJsonObject report { { QStringLiteral("equal"), diff.equal() },
                                   { QStringLiteral("differences"), glyphs },
                                   { QStringLiteral("onlyInA"), QJsonArray::fromStringList(diff.onlyInA) },
                                   { QStringLiteral("onlyInB"), QJsonArray::fromStringList(diff.onlyInB) } };
        out << QString::fromUtf8(QJsonDocument(report).toJson());
    }

    // Neither this option nor --slot has a default value, so parser.value gives an empty string
    // when it is not set, and that is what open receives.
    const QCommandLineOption m_group { QStringLiteral("group"),
                                       QStringLiteral("The group of images not named ziku.bin or ziku48.bin."),
                                       QStringLiteral("small|large") };
    const QCommandLineOption m_slot { QStringLiteral("slot"),
                                      QStringLiteral("The slot of font files not named as one (e.g. c16)."),
                                      QStringLiteral("name") };
    const QCommandLineOption m_json { QStringLiteral("json"), QStringLiteral("Print the list as one JSON object.") };
};

} // namespace

// Hands the new command to the caller as a Command; the class itself cannot be named outside this
// file.
std::unique_ptr<Command> makeDiffCommand()
{
    return std::make_unique<DiffCommand>();
}
