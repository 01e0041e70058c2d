/*
 * Writes one slot of an image, folder or font file to a file in one of the formats of
 * exportFormats. run first settles everything that can be a usage error: format, target, codec,
 * and the slot, which chooseSlot finds at the path. Only then does readSlot fetch the glyph bytes
 * and the format's write put them into the target, so a wrong command line leaves the target
 * alone. A slot cut short by the end of its file is still exported, but the exit status says so.
 */
#include "cli/export.h"

#include "actions/export/bdfexport.h"
#include "actions/export/exportformats.h"
#include "actions/glyphs/charactermap.h"
#include "actions/glyphs/fontdocument.h"
#include "actions/glyphs/pathslots.h"
#include "actions/glyphs/targetnames.h"
#include "model/fontslots.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace {

// Lists the fonts a path holds for the two messages of chooseSlot, in the order of the sources.
QString fontNames(const QVector<SlotSource> &sources)
{
    QStringList names;
    for (const SlotSource &source : sources)
        names << source.fontName();
    return names.join(QStringLiteral(", "));
}

class ExportCommand : public Command
{
public:
    QString name() const override { return QStringLiteral("export"); }
    QString summary() const override { return QStringLiteral("Write one slot as a BDF font."); }
    QString description() const override
    {
        return QStringLiteral("Writes one slot of an image, a folder of font files or a font file as a BDF 2.1\n"
                              "font, with Unicode encodings: the cell is the font's bounding box and every\n"
                              "glyph's width, so that render draws the same font file back from it. Glyphs\n"
                              "without ink are left out unless --keep-empty; codes 0x80 to 0xFF of a code\n"
                              "slot have a character only through --upper-codes, as in render.\n"
                              "\n"
                              "Example: typeloom-cli export small/ziku.bin --slot c16 -o c16.bdf");
    }
    QString arguments() const override { return QStringLiteral("PATH"); }
    QString exitStatus() const override
    {
        return QStringLiteral("  0  the font was written\n"
                              "  1  the path could not be read or ends before its slot does, or the font\n"
                              "     was not written\n"
                              "  2  usage error, such as an image or folder of several slots without\n"
                              "     --slot, a --slot that it does not hold, or an unusable --upper-codes\n");
    }
    void addOptions(QCommandLineParser &parser) override
    {
        parser.addOptions({ m_output, m_format, m_slot, groupOption, m_keepEmpty, m_upper });
    }
    QList<QCommandLineOption> pathOptions() const override { return { m_output }; }
    QStringList pathArguments() const override { return { QStringLiteral("PATH") }; }
    int run(const QCommandLineParser &parser, const QStringList &paths, QTextStream &out, QTextStream &err) override
    {
        // The options that take a value; --keep-empty is a flag and may be repeated.
        const QString repeated = repeatedOption(parser, { m_output, m_format, m_slot, groupOption, m_upper });
        if (!repeated.isEmpty())
            return usageError(err, repeated);
        if (paths.isEmpty())
            return usageError(err, QStringLiteral("export needs a path: an image, a folder or a font file"));
        if (paths.size() > 1)
            return usageError(err, QStringLiteral("unexpected argument '%1': export takes one path").arg(paths.at(1)));
        const QString path = paths.first();
        // Without --format the first entry of the table is used, and formatHelp names the same
        // entry as the default, so reordering the table changes both. With --format, an unknown
        // name gives null, which is refused just below.
        const ExportFormat *format = parser.isSet(m_format) ? exportFormatNamed(parser.value(m_format))
                                                            : &exportFormats().first();
        if (!format)
            return usageError(err,
                              QStringLiteral("--format: %1; use %2")
                                      .arg(parser.value(m_format).isEmpty()
                                                   ? QStringLiteral("the name is empty")
                                                   : QStringLiteral("%1 is no format").arg(parser.value(m_format)),
                                           exportFormatNames()));
        // Empty both when -o is missing and when it was given an empty name, so one test covers
        // the two.
        const QString target = parser.value(m_output);
        if (target.isEmpty())
            return usageError(err, QStringLiteral("export needs -o FILE, the %1 file to write").arg(format->title));
        QString group;
        // The helpers below change this when they refuse. If none does, it is still ExitOk when
        // the slot is read, and just a short file alters it after that.
        int exitCode = ExitOk;
        if (!groupGiven(parser, &group, err, &exitCode))
            return exitCode;
        QString slot;
        if (!slotGiven(parser, m_slot, &slot, err, &exitCode))
            return exitCode;
        ExportOptions options;
        options.keepEmpty = parser.isSet(m_keepEmpty);
        QString problem;
        // upperCodesOption is called just when the option is set. Otherwise upperCodes keeps its
        // initial state, which the hint at the end of run looks at.
        if (parser.isSet(m_upper) && !upperCodesOption(parser.value(m_upper), &options.upperCodes, &problem))
            return usageError(err, problem);

        SlotSource source;
        if (!chooseSlot(path, group, slot, &source, err, &exitCode))
            return exitCode;
        // A name that says another kind of file or another slot is a usage
        // error; one reached through links is refused when written.
        const QString named = format->targetProblem(target, QString(), source.fontName());
        // Tested before the slot is read, so a target that does not fit costs no work and ends in
        // status 2.
        if (!named.isEmpty())
            return usageError(err, QStringLiteral("--output: ") + named);
        // A codec that gives two codes one character would leave one of
        // their glyphs out of the font, which has one glyph per character.
        QString twice;
        if (!format->charactersOwn(SlotCharacters(source.layout(), options.upperCodes), &twice))
            return usageError(err,
                              QStringLiteral("--upper-codes %1: %2; use a codec that gives each code a character of "
                                             "its own, such as latin1")
                                      .arg(parser.value(m_upper), twice));
        // Reading has three outcomes: it fails and nothing is written; it succeeds in full; or it
        // succeeds with glyphs missing at the end, which report counts.
        QByteArray glyphs;
        SlotReport report;
        QString error;
        if (!readSlot(source, &glyphs, &report, &error)) {
            err << "typeloom-cli: " << error << '\n';
            return ExitFailed;
        }
        // What the file holds is written; where it ends is said.
        if (report.missing > 0) {
            err << "typeloom-cli: " << source.path << ": " << report.missingText() << '\n';
            // Goes on without returning: the glyphs that are there are exported, and the status is
            // kept for the end of run.
            exitCode = ExitFailed;
        }
        ExportSummary summary;
        // report.present() tells the writer how many glyphs were really read, so that those past
        // the end of the file are not taken for glyphs of the slot.
        if (!format->write(SlotGlyphs(source, glyphs, report.present()), options, target, &summary, &error)) {
            err << "typeloom-cli: " << error << '\n';
            return ExitFailed;
        }
        out << bdfSummaryText(target, source, summary) << '\n';
        // Glyphs left out are mentioned on err but do not change the exit status.
        const QString leftOut = bdfLeftOutText(source, summary);
        if (!leftOut.isEmpty()) {
            err << leftOut;
            // The hint is added just where a codec could help: the slot is laid out by codes,
            // reaches above 0x7F, and no codec was given. A slot of codes that ends at 0xFF gets
            // it, one that ends at 0x7E does not.
            if (source.layout().charset == GlyphLayout::Codes && source.layout().last > 0x7F
                && options.upperCodes.isEmpty())
                err << " (--upper-codes says what codes 0x80-0xFF stand for)";
            err << '\n';
        }
        // ExitOk, or ExitFailed when the slot was cut short although the font was written.
        return exitCode;
    }

private:
    // The formats' names and what each is, from the table.
    static QString formatHelp()
    {
        // Static and built from the table alone, because it runs while the members are being
        // initialised, for m_format. A format added to the table shows up in the help without a
        // change here.
        QStringList rows;
        for (const ExportFormat &format : exportFormats())
            rows << QStringLiteral("%1 (%2)").arg(format.name, format.description);
        return QStringLiteral("The format to write: %1; default %2.")
                .arg(rows.join(QStringLiteral(", ")), exportFormats().first().name);
    }

    // The slot asked for: the one slot of a font file, or the --slot of an
    // image or a folder.
    static bool chooseSlot(const QString &path, const QString &group, const QString &slot, SlotSource *source,
                           QTextStream &err, int *exitCode)
    {
        // Each way out that returns false has written its message and set exitCode; source is set
        // just when the result is true.
        const PathSlots found = slotsAtPath(path, group, slot);
        if (!found.found()) {
            pathSlotsRefused(found, err, exitCode);
            return false;
        }
        // A font file is one slot, so its source is taken as it is. Here --slot has already done
        // its work in slotsAtPath, and is not compared again.
        if (found.kind == PathKind::FontFile) {
            *source = found.sources.first();
            return true;
        }
        // No slot is picked by default; the message lists the fonts found so that one can be
        // named.
        if (slot.isEmpty()) {
            *exitCode = usageError(
                    err, QStringLiteral("export needs --slot: %1 holds %2").arg(path, fontNames(found.sources)));
            return false;
        }
        const FontGroup *slotGroup = nullptr;
        int slotIndex = 0;
        // slot must be a name that slotNamed knows, which is why run passes it through slotGiven
        // first: slotGroup starts as null and is dereferenced in the message after the loop.
        slotNamed(slot, &slotGroup, &slotIndex);
        for (const SlotSource &candidate : qAsConst(found.sources)) {
            // Both are compared because slots are numbered from 0 within each group, so the number
            // alone could match a slot of the other size.
            if (candidate.group == slotGroup && candidate.slot == slotIndex) {
                *source = candidate;
                return true;
            }
        }
        *exitCode = usageError(err,
                               QStringLiteral("--slot: %1 holds no font %2; it holds %3")
                                       .arg(path, slotGroup->slot(slotIndex).fontName(), fontNames(found.sources)));
        return false;
    }

    const QCommandLineOption m_output { { QStringLiteral("o"), QStringLiteral("output") },
                                        QStringLiteral("The BDF file to write."),
                                        QStringLiteral("FILE") };
    // formatHelp is called once here, when the command is constructed.
    const QCommandLineOption m_format { QStringLiteral("format"), formatHelp(), QStringLiteral("name") };
    const QCommandLineOption m_slot { QStringLiteral("slot"),
                                      QStringLiteral("The slot to write (e.g. c16), and that of a font file not "
                                                     "named as one."),
                                      QStringLiteral("name") };
    const QCommandLineOption m_keepEmpty { QStringLiteral("keep-empty"),
                                           QStringLiteral("Write glyphs without ink too.") };
    const QCommandLineOption m_upper { QStringLiteral("upper-codes"),
                                       QStringLiteral("What codes 0x80-0xFF stand for: a single-byte codec (latin1)."),
                                       QStringLiteral("codec") };
};

} // namespace

// Gives the caller a new command to own, as the class is local to this file.
std::unique_ptr<Command> makeExportCommand()
{
    return std::make_unique<ExportCommand>();
}
