/*
 * Inspects font slots one at a time and reports on each. runInspect expands each path into slots
 * with slotsOf, has one SlotInspector fill a SlotReport per slot, and either prints it at once as
 * a text line or gathers it into a JSON array written at the end. Failures go to err and raise the
 * exit code while the loop goes on, so one bad path does not cost the reports of the others.
 * InspectCommand checks the command line first and calls runInspect only when it holds.
 */
#include "cli/inspect.h"

#include "actions/glyphs/slotinspector.h"
#include "cli/groupwords.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

// Needs a report whose source.group is set, since the group's name is read through the pointer.
QJsonObject reportJson(const SlotReport &report)
{
    const SlotSource &source = report.source;
    // Stays a JSON null when the slot has no ink, so the key "ink" is present in every entry and a
    // reader tests its value, not its existence.
    QJsonValue ink;
    if (report.hasInk) {
        ink = QJsonObject { { QStringLiteral("left"), report.left },
                            { QStringLiteral("top"), report.top },
                            { QStringLiteral("right"), report.right },
                            { QStringLiteral("bottom"), report.bottom } };
    }
    return { { QStringLiteral("path"), source.path },
             { QStringLiteral("group"), QLatin1String(source.group->name) },
             { QStringLiteral("slot"), source.slot },
             { QStringLiteral("font"), source.fontName() },
             { QStringLiteral("width"), source.layout().width },
             { QStringLiteral("height"), source.layout().height },
             { QStringLiteral("glyphs"), report.glyphs },
             { QStringLiteral("missing"), report.missing },
             { QStringLiteral("empty"), report.empty },
             { QStringLiteral("firstEmpty"), QJsonArray::fromStringList(report.firstEmpty) },
             { QStringLiteral("ink"), ink } };
}

} // namespace

int runInspect(const QStringList &paths, const QString &group, const QString &slot, bool json, QTextStream &out,
               QTextStream &err)
{
    // Only ever rises, through qMax: a path that fails with 1 followed by one that reads well
    // still ends in 1, and a later 2 would replace the 1.
    int exitCode = ExitOk;
    QJsonArray entries;
    SlotInspector inspector;
    for (const QString &path : paths) {
        QVector<SlotSource> sources;
        int failed = ExitOk;
        // On failure the code to return comes back in `failed`; only this path is given up.
        if (!slotsOf(path, group, slot, &sources, err, &failed)) {
            exitCode = qMax(exitCode, failed);
            continue;
        }
        // One slot in memory at a time. A file that cannot be read is named
        // once, not once for each of its slots.
        QStringList unreadable;
        QString error;
        for (const SlotSource &source : qAsConst(sources)) {
            // Sources of one path may share a file, as the slots of an image do, or have one each,
            // as in a folder. Skipping by source.path drops the rest of the failed file only.
            if (unreadable.contains(source.path))
                continue;
            SlotReport report;
            if (!inspector.inspect(source, &report, &error)) {
                err << "typeloom-cli: " << error << '\n';
                unreadable << source.path;
                exitCode = qMax(exitCode, int(ExitFailed));
                continue;
            }
            // Missing glyphs make the run fail, but there is no `continue`: the slot still gets
            // its warnings and its report below.
            if (report.missing > 0) {
                err << "typeloom-cli: " << source.path << ": " << report.missingText() << '\n';
                exitCode = qMax(exitCode, int(ExitFailed));
            }
            // A warning only; the exit code stays as it is.
            if (report.oversized())
                err << oversizedWarning(source.path, report.fileSize, *source.group, source.slot) << '\n';
            if (json)
                entries << reportJson(report);
            else
                out << report.source.path << ": " << slotSummary(report) << '\n';
        }
    }
    // Written even when every path failed, as an object with an empty "slots" array, so that out
    // holds valid JSON whatever the exit code.
    if (json)
        out << QString::fromUtf8(QJsonDocument(QJsonObject { { QStringLiteral("slots"), entries } }).toJson());
    return exitCode;
}

namespace {

class InspectCommand : public Command
{
public:
    QString name() const override { return QStringLiteral("inspect"); }
    QString summary() const override
    {
        return QStringLiteral("Per slot of images, font folders or font files: cell, glyphs, empty ones, ink box.");
    }
    QString description() const override
    {
        return QStringLiteral("Per slot of an image, a folder of font files or a font file: the cell, the\n"
                              "glyphs, the empty ones, and the box that holds all ink, with the margins around\n"
                              "it.\n"
                              "\n"
                              "Example: typeloom-cli inspect small/ziku.bin large --json\n"
                              "         typeloom-cli inspect large/c48.DZK");
    }
    QString arguments() const override { return QStringLiteral("PATH..."); }
    QString exitStatus() const override
    {
        return QStringLiteral("  0  every slot of every path was inspected\n"
                              "  1  a path could not be read, is empty, or ends before its slots do\n"
                              "  2  usage error, such as a file named neither as an image nor as a font\n"
                              "     file without --group or --slot, or a --group or --slot that names none\n");
    }
    void addOptions(QCommandLineParser &parser) override { parser.addOptions({ groupOption, slotOption, m_json }); }
    QStringList pathArguments() const override { return { QStringLiteral("PATH") }; }
    int run(const QCommandLineParser &parser, const QStringList &paths, QTextStream &out, QTextStream &err) override
    {
        // Comes before the values are read, because QCommandLineParser::value() would quietly take
        // the last of several.
        const QString repeated = repeatedOption(parser, { groupOption, slotOption });
        if (!repeated.isEmpty())
            return usageError(err, repeated);
        if (paths.isEmpty())
            return usageError(err,
                              QStringLiteral("inspect needs a path: an image, a folder of font files or a font file"));
        QString group;
        int exitCode = ExitOk;
        if (!groupGiven(parser, &group, err, &exitCode))
            return exitCode;
        QString slot;
        if (!slotGiven(parser, slotOption, &slot, err, &exitCode))
            return exitCode;
        return runInspect(paths, group, slot, parser.isSet(m_json), out, err);
    }

private:
    // Both addOptions and run use this one object, so the name registered and the name looked up
    // cannot drift apart.
    const QCommandLineOption m_json = jsonOption(QStringLiteral("the report"));
};

} // namespace

std::unique_ptr<Command> makeInspectCommand()
{
    return std::make_unique<InspectCommand>();
}
