/*
 * Turns a parsed request into one font image per selected group and reports each outcome as text
 * or as JSON. BuildCommand's run() has request() fill an ImageRequest, then runBuild() hands both
 * groups' jobs to FontImageBuilder and walks the results. Success lines go to `out` in text mode
 * only, while problems go to `err` in both modes. The exit code moves only from ExitOk to
 * ExitFailed, so one bad group fails the run without silencing the report on the other.
 */
#include "cli/build.h"

#include "actions/files/fileprobe.h"
#include "cli/groupwords.h"
#include "cli/imagecommand.h"
#include "model/fontslots.h"

#include <QCommandLineParser>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QTextStream>

namespace {

// The count, the names and the problems are joined with "; ", so a build without problems gives a
// single part and no semicolon.
QString builtText(const GroupResult &result)
{
    QString built = QStringLiteral("built from %1 of %2 fonts").arg(result.fontsWritten()).arg(result.group->slotCount);
    // Every font that went in, in full or in part, in slot order.
    QStringList written;
    // The index serves both lists: outcome i belongs to slot i of the group, so the two must stay
    // parallel.
    for (int i = 0; i < result.slotOutcomes.size(); ++i) {
        const GroupResult::SlotOutcome slot = result.slotOutcomes.at(i);
        if (slot == GroupResult::SlotWritten || slot == GroupResult::SlotShort)
            written << result.group->slot(i).fontName();
    }
    if (!written.isEmpty())
        built += QStringLiteral(": ") + written.join(QLatin1Char(' '));
    return (QStringList { built } + fontProblems(result)).join(QStringLiteral("; "));
}

// The SHA-256 of a file as written on disk, in hexadecimal; false, with the
// reason, when it cannot be read back.
bool sha256(const QString &path, QString *hex, QString *error)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The open is tested first, so addData() never reads from an unopened file, and either failure
    // ends in the same branch.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
        *error = fileError(path, file.errorString());
        // `hex` is left untouched here; runBuild() relies on that to find its string still empty
        // and report no hash.
        return false;
    }
    *hex = QString::fromLatin1(hash.result().toHex());
    return true;
}

} // namespace

int runBuild(const ImageRequest &request, QTextStream &out, QTextStream &err)
{
    // The builder takes the groups by position below, so the list must hold at least two, in the
    // order run() expects.
    const QVector<FoundGroup> groups = findGroups(request, err);
    FontImageBuilder builder;
    const QVector<GroupResult> results = builder.run(groups.at(0).job(), groups.at(1).job());

    int exitCode = ExitOk;
    QJsonArray json;
    for (const GroupResult &result : results) {
        // A group that was not asked for gets neither a line nor a JSON entry, so the array can be
        // shorter than the results.
        if (result.outcome == GroupResult::NotSelected)
            continue;
        QJsonObject entry = groupJson(result);
        entry.insert(QStringLiteral("outcome"), outcomeKey(result.outcome));
        warnOversized(result, err);
        if (result.outcome != GroupResult::Built) {
            const QString problem = problemText(result);
            err << result.imagePath << ": not built: " << problem << '\n';
            entry.insert(QStringLiteral("message"), problem);
            exitCode = ExitFailed;
        } else {
            if (!request.json)
                out << result.imagePath << ": " << builtText(result) << '\n';
            // Hashing reads the whole image again: only when the report asks.
            QString hash, error;
            // A failed read-back fails the run although the image was written: the entry keeps its
            // outcome and the run's success flag turns false.
            if (request.json && !sha256(result.imagePath, &hash, &error)) {
                err << result.imagePath << ": built, but reading it back failed: " << error << '\n';
                exitCode = ExitFailed;
            }
            // Said on the error output as it happened; the file was replaced.
            if (!result.warning.isEmpty())
                entry.insert(QStringLiteral("warning"), result.warning);
            entry.insert(QStringLiteral("size"), QFileInfo(result.imagePath).size());
            // A default QJsonValue is null, which no real hash can be confused with, as a computed
            // one has 64 hexadecimal digits.
            entry.insert(QStringLiteral("sha256"), hash.isEmpty() ? QJsonValue() : QJsonValue(hash));
            if (!fontsAcceptable(result, request)) {
                err << result.imagePath
                    << ": built, but not from complete font files: " << unacceptedFonts(result, request.allowMissing)
                    << '\n';
                exitCode = ExitFailed;
            }
        }
        json << entry;
    }
    // Printed only after the loop, because the success flag covers all groups together.
    if (request.json)
        printGroupsJson(out, QStringLiteral("build"), exitCode == ExitOk, json);
    return exitCode;
}

namespace {

class BuildCommand : public ImageCommand
{
public:
    QString name() const override { return QStringLiteral("build"); }
    QString summary() const override
    {
        return QStringLiteral("Write ziku48.bin and ziku.bin from the font folders and base images.");
    }
    QString description() const override
    {
        return QStringLiteral("Writes ziku48.bin into the large fonts' folder and ziku.bin into the small fonts'\n"
                              "folder (or into --output), each from its base image. An image is replaced\n"
                              "only by a complete new one.\n"
                              "\n"
                              "Example: typeloom-cli build --small small --large large");
    }
    QString exitStatus() const override
    {
        return QStringLiteral("  0  everything asked for was built, from complete font files\n"
                              "  1  a group was not built, or a font file is short, cannot be read or is\n"
                              "     missing (unless --allow-missing)\n"
                              "  2  usage error\n");
    }
    void addOptions(QCommandLineParser &parser) override
    {
        // The base class adds its own options; without this call the parser would refuse them as
        // unknown.
        ImageCommand::addOptions(parser);
        parser.addOption(m_verbose);
    }
    bool verbose(const QCommandLineParser &parser) const override { return parser.isSet(m_verbose); }
    int run(const QCommandLineParser &parser, const QStringList &paths, QTextStream &out, QTextStream &err) override
    {
        ImageRequest asked;
        int exitCode = ExitOk;
        // When request() returns false nothing is built, and the exit code it was handed becomes
        // the command's status.
        return request(parser, paths, &asked, err, &exitCode) ? runBuild(asked, out, err) : exitCode;
    }

private:
    // Kept as a member so that addOptions() and verbose() use the same option.
    const QCommandLineOption m_verbose { QStringLiteral("verbose"),
                                         QStringLiteral("Print the build's trace lines, and Qt's messages, on "
                                                        "stderr.") };
};

} // namespace

std::unique_ptr<Command> makeBuildCommand()
{
    return std::make_unique<BuildCommand>();
}
