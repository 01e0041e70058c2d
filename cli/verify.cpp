/*
 * Checks both groups' images in one verifyRun() and reports each selected group in up to three
 * ways: text lines on stdout or a JSON entry instead, the reason for a failure on stderr, and the
 * exit code. For each group a problem that prevented the check is handled first and ends its turn;
 * otherwise the slots, the bytes outside them, the size and the font files are reported in that
 * order. The verdict comes last because it needs both the comparison and the state of the font
 * files. The command object only turns the parsed options into a request and passes it on.
 */
#include "cli/verify.h"

#include "actions/glyphs/charactermap.h"
#include "actions/images/imageverifier.h"
#include "cli/groupwords.h"
#include "cli/imagecommand.h"
#include "model/fontslots.h"
#include "model/glyphlayout.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QTextStream>

namespace {

// Offsets as flash tools print them.
QString hex(qint64 offset)
{
    // The digits come out in lower case: 261696, where c24.DZK starts in the small image, is
    // printed as 0x3fe40.
    return QStringLiteral("0x") + QString::number(offset, 16);
}

} // namespace

// Returns ExitOk unless a selected group fails; one failing group does not keep the other from
// being reported. When no result is selected the loop adds nothing and the code stays ExitOk.
int runVerify(const ImageRequest &request, QTextStream &out, QTextStream &err)
{
    int exitCode = ExitOk;
    QJsonArray json;
    const QVector<FoundGroup> groups = findGroups(request, err);
    // Reads entries 0 and 1 without a size check, so findGroups() has to return both groups even
    // when only one was asked for.
    const QVector<VerifyResult> results = verifyRun({ groups.at(0).job(), groups.at(1).job() });
    for (const VerifyResult &result : results) {
        const GroupResult &inputs = result.inputs;
        // A group nobody asked for leaves no line, no JSON entry and no mark on the exit code.
        if (inputs.outcome == GroupResult::NotSelected)
            continue;
        warnOversized(inputs, err);
        const QString &image = inputs.imagePath;
        QJsonObject entry = groupJson(inputs);

        const QString problem = checkProblemText(result);
        // Nothing was compared here, so the mismatch fields below are not read. The message goes
        // to stderr even with JSON output, and the entry carries it too, without differences or
        // sizes.
        if (!problem.isEmpty()) {
            err << image << ": " << problem << '\n';
            entry.insert(QStringLiteral("outcome"), checkOutcomeKey(result, false));
            entry.insert(QStringLiteral("message"), problem);
            json << entry;
            exitCode = ExitFailed;
            continue;
        }

        QStringList lines;
        QJsonArray differences;
        const FontGroup &group = *inputs.group;
        for (int i = 0; i < group.slotCount; ++i) {
            const qint64 at = result.slotMismatch.at(i);
            // Negative means the slot matches. Offset 0 is a real difference, in the first byte of
            // the image.
            if (at < 0)
                continue;
            QString line
                    = QStringLiteral("slot %1 (%2) differs at offset %3").arg(i).arg(group.slot(i).fontName(), hex(at));
            QJsonObject difference { { QStringLiteral("offset"), at },
                                     { QStringLiteral("slot"), i },
                                     { QStringLiteral("font"), group.slot(i).fontName() } };
            // Which characters differ: what an engineer would see on the device.
            const int first = result.firstGlyph.at(i), count = result.glyphsDiffering.at(i);
            // Without a first glyph the difference is still reported by its offset, and its JSON
            // object simply lacks the glyph and glyphs keys.
            if (first >= 0) {
                const QString label = glyphLabel(glyphLayout(group, i), first);
                line += QStringLiteral(": ") + label;
                // The count includes the glyph already named: 1 adds nothing, 2 gives "and 1 more
                // glyph", 5 gives "and 4 more glyphs".
                if (count == 2)
                    line += QStringLiteral(" and 1 more glyph");
                else if (count > 2)
                    line += QStringLiteral(" and %1 more glyphs").arg(count - 1);
                difference.insert(QStringLiteral("glyph"), label);
                difference.insert(QStringLiteral("glyphs"), count);
            }
            lines << line;
            differences << difference;
        }
        // Bytes that belong to no slot. Slot and font are written as JSON null, so a reader can
        // tell this entry from a slot's and still finds the same keys.
        if (result.outsideMismatch >= 0) {
            lines << QStringLiteral("differs from the base image at offset %1").arg(hex(result.outsideMismatch));
            differences << QJsonObject { { QStringLiteral("offset"), result.outsideMismatch },
                                         { QStringLiteral("slot"), QJsonValue() },
                                         { QStringLiteral("font"), QJsonValue() } };
        }
        // Only the text needs this line; the JSON entry carries both sizes whether or not they
        // differ.
        if (result.imageSize != inputs.baseSize) {
            lines << QStringLiteral("%1 bytes long, the base image %2").arg(result.imageSize).arg(inputs.baseSize);
        }
        // The inputs themselves, in the words a build uses for them.
        const QStringList fonts = fontProblems(inputs);
        if (!fonts.isEmpty())
            lines << fonts.join(QStringLiteral("; "));

        // Two separate conditions: an exact image still fails when its font files are not
        // acceptable to this request. Font lines already collected stay in front of "OK" when the
        // request accepts them.
        const bool ok = result.matches() && fontsAcceptable(inputs, request);
        if (ok) {
            lines << QStringLiteral("OK");
        } else {
            // Only ever set to failure, so a later group that matches cannot hide an earlier one
            // that did not.
            exitCode = ExitFailed;
            // The details are on stdout; why the check fails, on stderr.
            if (!result.matches())
                err << image << ": differs from what a build from these inputs writes\n";
            else
                err << image
                    << ": matches, but not complete font files: " << unacceptedFonts(inputs, request.allowMissing)
                    << '\n';
        }
        if (!request.json) {
            for (const QString &line : qAsConst(lines))
                out << image << ": " << line << '\n';
        }
        entry.insert(QStringLiteral("outcome"), checkOutcomeKey(result, ok));
        entry.insert(QStringLiteral("differences"), differences);
        entry.insert(QStringLiteral("size"), result.imageSize);
        entry.insert(QStringLiteral("baseSize"), inputs.baseSize);
        json << entry;
    }
    // Printed once after the loop, so stdout holds a single document for both groups, and its
    // success flag agrees with the exit code.
    if (request.json)
        printGroupsJson(out, QStringLiteral("verify"), exitCode == ExitOk, json);
    return exitCode;
}

namespace {

class VerifyCommand : public ImageCommand
{
public:
    QString name() const override { return QStringLiteral("verify"); }
    QString summary() const override
    {
        return QStringLiteral("Check images built before against their base images and font files.");
    }
    QString description() const override
    {
        return QStringLiteral("Checks ziku48.bin and ziku.bin in the font folders (or in --output): OK when\n"
                              "an image is byte for byte what a complete build from these inputs writes,\n"
                              "otherwise where and in which glyphs it differs.\n"
                              "\n"
                              "Example: typeloom-cli verify --small small --large large");
    }
    QString exitStatus() const override
    {
        return QStringLiteral("  0  every image asked for was checked and found exact, from complete font\n"
                              "     files\n"
                              "  1  a group could not be checked, an image differs, or a font file is\n"
                              "     short, cannot be read or is missing (unless --allow-missing)\n"
                              "  2  usage error\n");
    }
    int run(const QCommandLineParser &parser, const QStringList &paths, QTextStream &out, QTextStream &err) override
    {
        ImageRequest asked;
        int exitCode = ExitOk;
        // When request() returns false, nothing is checked and the exit code it stored is
        // returned.
        return request(parser, paths, &asked, err, &exitCode) ? runVerify(asked, out, err) : exitCode;
    }
};

} // namespace

std::unique_ptr<Command> makeVerifyCommand()
{
    return std::make_unique<VerifyCommand>();
}
