#include "cli/imagecommands.h"

#include "actions/files/fileprobe.h"
#include "actions/glyphs/charactermap.h"
#include "actions/images/fontfiles.h"
#include "actions/images/fontimagebuilder.h"
#include "actions/images/imageverifier.h"
#include "model/fontslots.h"
#include "model/glyphlayout.h"

#include <QCommandLineParser>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTextStream>

namespace {

// One group's inputs as found on disk: the same search for build and verify.
struct FoundGroup
{
    const FontGroup *group;
    QString dir;
    QVector<QString> files;
    QString base;
    QString imageDir;

    GroupJob job() const { return { group, dir, files.constData(), base, imageDir }; }
};

QVector<FoundGroup> findGroups(const ImageRequest &request, QTextStream &err)
{
    QVector<FoundGroup> groups;
    const struct
    {
        const FontGroup &group;
        const QString &dir;
    } asked[] = { { largeGroup(), request.largeDir }, { smallGroup(), request.smallDir } };
    for (const auto &entry : asked) {
        FoundGroup found { &entry.group, entry.dir, QVector<QString>(entry.group.slotCount),
                           baseImageIn(request.baseDir, entry.group), request.outputDir };
        QStringList notRegular;
        if (!entry.dir.isEmpty())
            findFontFiles(entry.group, entry.dir, found.files.data(), &notRegular);
        for (const QString &path : qAsConst(notRegular))
            err << "warning: " << path << " is not a regular file; counted as missing\n";
        groups << found;
    }
    return groups;
}

// Why a group cannot be built, in the same words for build and verify.
QString problemText(const GroupResult &result)
{
    const QString &file = result.problemFile;
    switch (result.outcome) {
    case GroupResult::BaseMissing:
        return QStringLiteral("base image %1 not found").arg(file);
    case GroupResult::BaseNotRegular:
        return QStringLiteral("base image %1 is not a regular file").arg(file);
    case GroupResult::BaseTooShort:
        return QStringLiteral("base image %1 is %2 bytes, shorter than the %3 bytes of the font slots")
                .arg(file)
                .arg(result.baseSize)
                .arg(result.group->extent);
    case GroupResult::FolderUnreadable:
        return QStringLiteral("the folder %1 cannot be searched: %2").arg(file, result.reason);
    case GroupResult::ImageUnreachable:
        return QStringLiteral("the image cannot be written there: %1").arg(result.reason);
    case GroupResult::ImageIsOtherImage:
        return QStringLiteral("the image is the same file as the other group's image %1").arg(file);
    case GroupResult::ImageNotRegular:
        return QStringLiteral("%1 is not a regular file").arg(file);
    case GroupResult::ImageIsInput:
        return QStringLiteral("the image is the same file as its input %1").arg(file);
    case GroupResult::NoFonts:
        return QStringLiteral("none of the group's font files is in %1").arg(file);
    case GroupResult::ReadFailed:
        return QStringLiteral("reading %1 failed: %2").arg(file, result.reason);
    case GroupResult::WriteFailed:
        return QStringLiteral("writing %1 failed: %2").arg(file, result.reason);
    case GroupResult::NotSelected:
    case GroupResult::Ready:
    case GroupResult::Built:
        break;
    }
    return QString();
}

// Stable names of the outcomes a build reports, for JSON.
QString outcomeKey(GroupResult::Outcome outcome)
{
    switch (outcome) {
    case GroupResult::NotSelected: // not reported
    case GroupResult::Ready:       // never the end of a build
        break;
    case GroupResult::Built:
        return QStringLiteral("built");
    case GroupResult::BaseMissing:
        return QStringLiteral("base-missing");
    case GroupResult::BaseNotRegular:
        return QStringLiteral("base-not-regular");
    case GroupResult::BaseTooShort:
        return QStringLiteral("base-too-short");
    case GroupResult::FolderUnreadable:
        return QStringLiteral("folder-unreadable");
    case GroupResult::ImageUnreachable:
        return QStringLiteral("image-unreachable");
    case GroupResult::ImageIsOtherImage:
        return QStringLiteral("image-is-other-image");
    case GroupResult::ImageNotRegular:
        return QStringLiteral("image-not-regular");
    case GroupResult::ImageIsInput:
        return QStringLiteral("image-is-input");
    case GroupResult::NoFonts:
        return QStringLiteral("no-fonts");
    case GroupResult::ReadFailed:
        return QStringLiteral("read-failed");
    case GroupResult::WriteFailed:
        return QStringLiteral("write-failed");
    }
    return QString();
}

// The fonts a build leaves out or cuts short, e.g. "missing: e96.DZK".
QStringList fontProblems(const GroupResult &result)
{
    QStringList parts;
    const QStringList missing = result.missingFontNames();
    if (!missing.isEmpty())
        parts << QStringLiteral("missing: %1").arg(missing.join(QLatin1Char(' ')));
    const QStringList shortFonts = result.fontNames(GroupResult::SlotShort);
    if (!shortFonts.isEmpty())
        parts << QStringLiteral("short: %1").arg(shortFonts.join(QLatin1Char(' ')));
    return parts;
}

QStringList oversizedNames(const GroupResult &result)
{
    QStringList names;
    for (int slot : result.oversizedFonts())
        names << result.group->fontNames[slot];
    return names;
}

void warnOversized(const GroupResult &result, QTextStream &err)
{
    for (int slot : result.oversizedFonts())
        err << oversizedWarning(result.fontFiles.at(slot), result.fontSizes.at(slot), *result.group, slot) << '\n';
}

QJsonObject fontsJson(const GroupResult &result)
{
    return { { QStringLiteral("written"), QJsonArray::fromStringList(result.fontNames(GroupResult::SlotWritten)) },
             { QStringLiteral("missing"), QJsonArray::fromStringList(result.missingFontNames()) },
             { QStringLiteral("short"), QJsonArray::fromStringList(result.fontNames(GroupResult::SlotShort)) },
             { QStringLiteral("oversized"), QJsonArray::fromStringList(oversizedNames(result)) } };
}

QJsonObject groupJson(const GroupResult &result)
{
    return { { QStringLiteral("group"), QLatin1String(result.group->name) },
             { QStringLiteral("image"), result.imagePath },
             { QStringLiteral("base"), result.baseImagePath },
             { QStringLiteral("fonts"), fontsJson(result) } };
}

// Whether the fonts are as the run asked: all there and in full, or, with
// --allow-missing, those that are there in full.
bool fontsAcceptable(const GroupResult &result, const ImageRequest &request)
{
    return !result.slotOutcomes.contains(GroupResult::SlotShort)
            && (request.allowMissing || result.missingFontNames().isEmpty());
}

// Why a group's fonts fail the run, for stderr: "missing: e96.DZK; short:
// e72.DZK", with what --allow-missing lets through left out.
QString unacceptedFonts(const GroupResult &result, const ImageRequest &request)
{
    QStringList parts;
    const QStringList missing = result.missingFontNames();
    if (!missing.isEmpty() && !request.allowMissing)
        parts << QStringLiteral("missing: %1").arg(missing.join(QLatin1Char(' ')));
    const QStringList shortFonts = result.fontNames(GroupResult::SlotShort);
    if (!shortFonts.isEmpty())
        parts << QStringLiteral("short: %1").arg(shortFonts.join(QLatin1Char(' ')));
    return parts.join(QStringLiteral("; "));
}

QString builtText(const GroupResult &result)
{
    QString built = QStringLiteral("built from %1 of %2 fonts").arg(result.fontsWritten()).arg(result.group->slotCount);
    // Every font that went in, in full or in part, in slot order.
    QStringList written;
    for (int i = 0; i < result.slotOutcomes.size(); ++i) {
        const GroupResult::SlotOutcome slot = result.slotOutcomes.at(i);
        if (slot == GroupResult::SlotWritten || slot == GroupResult::SlotShort)
            written << result.group->fontNames[i];
    }
    if (!written.isEmpty())
        built += QStringLiteral(": ") + written.join(QLatin1Char(' '));
    return (QStringList { built } + fontProblems(result)).join(QStringLiteral("; "));
}

// Offsets as flash tools print them.
QString hex(qint64 offset)
{
    return QStringLiteral("0x") + QString::number(offset, 16);
}

// The SHA-256 of a file as written on disk, in hexadecimal; false, with the
// reason, when it cannot be read back.
bool sha256(const QString &path, QString *hex, QString *error)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
        *error = fileError(path, file.errorString());
        return false;
    }
    *hex = QString::fromLatin1(hash.result().toHex());
    return true;
}

void printJson(QTextStream &out, const QString &command, bool ok, const QJsonArray &groups)
{
    const QJsonObject report { { QStringLiteral("command"), command },
                               { QStringLiteral("ok"), ok },
                               { QStringLiteral("groups"), groups } };
    out << QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Indented));
}

} // namespace

QString oversizedWarning(const QString &path, qint64 size, const FontGroup &group, int slot)
{
    const GlyphLayout &layout = glyphLayout(group, slot);
    return QStringLiteral("warning: %1 is %2 bytes, more than the %3 bytes of a whole %4x%5 font for %6: "
                          "is it another slot's file?")
            .arg(path)
            .arg(size)
            .arg(layout.largestFontFile())
            .arg(layout.width)
            .arg(layout.height)
            .arg(group.fontNames[slot]);
}

int runBuild(const ImageRequest &request, QTextStream &out, QTextStream &err)
{
    const QVector<FoundGroup> groups = findGroups(request, err);
    FontImageBuilder builder;
    const QVector<GroupResult> results = builder.run(groups.at(0).job(), groups.at(1).job());

    int exitCode = ExitOk;
    QJsonArray json;
    for (const GroupResult &result : results) {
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
            if (request.json && !sha256(result.imagePath, &hash, &error)) {
                err << result.imagePath << ": built, but reading it back failed: " << error << '\n';
                exitCode = ExitFailed;
            }
            entry.insert(QStringLiteral("size"), QFileInfo(result.imagePath).size());
            entry.insert(QStringLiteral("sha256"), hash.isEmpty() ? QJsonValue() : QJsonValue(hash));
            if (!fontsAcceptable(result, request)) {
                err << result.imagePath
                    << ": built, but not from complete font files: " << unacceptedFonts(result, request) << '\n';
                exitCode = ExitFailed;
            }
        }
        json << entry;
    }
    if (request.json)
        printJson(out, QStringLiteral("build"), exitCode == ExitOk, json);
    return exitCode;
}

int runVerify(const ImageRequest &request, QTextStream &out, QTextStream &err)
{
    int exitCode = ExitOk;
    QJsonArray json;
    const QVector<FoundGroup> groups = findGroups(request, err);
    const QVector<VerifyResult> results = verifyRun({ groups.at(0).job(), groups.at(1).job() });
    for (const VerifyResult &result : results) {
        const GroupResult &inputs = result.inputs;
        if (inputs.outcome == GroupResult::NotSelected)
            continue;
        warnOversized(inputs, err);
        const QString &image = inputs.imagePath;
        QJsonObject entry = groupJson(inputs);

        QString problem;
        switch (result.problem) {
        case VerifyResult::InputsRefused:
            problem = QStringLiteral("cannot check: ") + problemText(inputs);
            break;
        case VerifyResult::ImageMissing:
            problem = QStringLiteral("no image to check");
            break;
        case VerifyResult::Unreadable:
            problem = QStringLiteral("cannot check: reading %1 failed: %2").arg(result.failedFile, result.reason);
            break;
        case VerifyResult::None:
            break;
        }
        if (!problem.isEmpty()) {
            err << image << ": " << problem << '\n';
            entry.insert(QStringLiteral("outcome"),
                         result.problem == VerifyResult::ImageMissing ? QStringLiteral("no-image")
                                                                      : QStringLiteral("cannot-check"));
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
            if (at < 0)
                continue;
            QString line = QStringLiteral("slot %1 (%2) differs at offset %3").arg(i).arg(group.fontNames[i], hex(at));
            QJsonObject difference { { QStringLiteral("offset"), at },
                                     { QStringLiteral("slot"), i },
                                     { QStringLiteral("font"), group.fontNames[i] } };
            // Which characters differ: what an engineer would see on the device.
            const int first = result.firstGlyph.at(i), count = result.glyphsDiffering.at(i);
            if (first >= 0) {
                const QString label = glyphLabel(glyphLayout(group, i), first);
                line += QStringLiteral(": ") + label;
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
        if (result.outsideMismatch >= 0) {
            lines << QStringLiteral("differs from the base image at offset %1").arg(hex(result.outsideMismatch));
            differences << QJsonObject { { QStringLiteral("offset"), result.outsideMismatch },
                                         { QStringLiteral("slot"), QJsonValue() },
                                         { QStringLiteral("font"), QJsonValue() } };
        }
        if (result.imageSize != inputs.baseSize) {
            lines << QStringLiteral("%1 bytes long, the base image %2").arg(result.imageSize).arg(inputs.baseSize);
        }
        // The inputs themselves, in the words a build uses for them.
        const QStringList fonts = fontProblems(inputs);
        if (!fonts.isEmpty())
            lines << fonts.join(QStringLiteral("; "));

        const bool ok = result.matches() && fontsAcceptable(inputs, request);
        if (ok) {
            lines << QStringLiteral("OK");
        } else {
            exitCode = ExitFailed;
            // The details are on stdout; why the check fails, on stderr.
            if (!result.matches())
                err << image << ": differs from what a build from these inputs writes\n";
            else
                err << image << ": matches, but not complete font files: " << unacceptedFonts(inputs, request) << '\n';
        }
        if (!request.json) {
            for (const QString &line : qAsConst(lines))
                out << image << ": " << line << '\n';
        }
        entry.insert(QStringLiteral("outcome"),
                     !result.matches() ? QStringLiteral("differs")
                             : ok      ? QStringLiteral("ok")
                                       : QStringLiteral("incomplete"));
        entry.insert(QStringLiteral("differences"), differences);
        entry.insert(QStringLiteral("size"), result.imageSize);
        entry.insert(QStringLiteral("baseSize"), inputs.baseSize);
        json << entry;
    }
    if (request.json)
        printJson(out, QStringLiteral("verify"), exitCode == ExitOk, json);
    return exitCode;
}

namespace {

// What build and verify share: the groups' folders, where base images and
// images are, and how strict to be.
class ImageCommand : public Command
{
public:
    void addOptions(QCommandLineParser &parser) override
    {
        parser.addOptions({ m_small, m_large, m_base, m_output, m_json, m_allowMissing });
    }

protected:
    // The request, or the exit status of a usage error.
    bool request(const QCommandLineParser &parser, const QStringList &paths, ImageRequest *request, QTextStream &err,
                 int *exitCode) const
    {
        const QString repeated = repeatedOption(parser, { m_small, m_large, m_base, m_output });
        if (!repeated.isEmpty()) {
            *exitCode = usageError(err, repeated);
            return false;
        }
        if (!paths.isEmpty()) {
            *exitCode = usageError(err, QStringLiteral("unexpected argument '%1'").arg(paths.first()));
            return false;
        }
        request->smallDir = parser.value(m_small);
        request->largeDir = parser.value(m_large);
        request->baseDir = parser.isSet(m_base)
                ? parser.value(m_base)
                : QDir::currentPath() + QLatin1Char('/') + smallGroup().baseFolderName();
        if (request->smallDir.isEmpty() && request->largeDir.isEmpty()) {
            *exitCode = usageError(err, QStringLiteral("no group given: use --small DIR, --large DIR or both"));
            return false;
        }
        for (const QCommandLineOption *option : { &m_small, &m_large, &m_base, &m_output }) {
            const QString dir = parser.value(*option);
            if (parser.isSet(*option) && !QFileInfo(dir).isDir()) {
                *exitCode = usageError(err,
                                       QStringLiteral("--%1: '%2' is not a folder").arg(option->names().last(), dir));
                return false;
            }
        }
        request->outputDir = parser.value(m_output);
        request->allowMissing = parser.isSet(m_allowMissing);
        request->json = parser.isSet(m_json);
        return true;
    }

private:
    const QCommandLineOption m_small {
        QStringLiteral("small"), QStringLiteral("Folder of the small fonts (c16.DZK ... e16.DZK); holds ziku.bin."),
        QStringLiteral("dir")
    };
    const QCommandLineOption m_large { QStringLiteral("large"),
                                       QStringLiteral("Folder of the large fonts (e48.DZK ... e96.DZK); holds "
                                                      "ziku48.bin."),
                                       QStringLiteral("dir") };
    const QCommandLineOption m_base { QStringLiteral("base-dir"),
                                      QStringLiteral("Folder holding the base images T2M.bin and B3M.bin "
                                                     "(default: ./basefile)."),
                                      QStringLiteral("dir") };
    const QCommandLineOption m_output { { QStringLiteral("o"), QStringLiteral("output-dir") },
                                        QStringLiteral("Folder the images are written into (build) or read from "
                                                       "(verify); the font folders are then only read."),
                                        QStringLiteral("dir") };
    const QCommandLineOption m_json { QStringLiteral("json"),
                                      QStringLiteral("Print the results on stdout as one JSON object.") };
    const QCommandLineOption m_allowMissing {
        QStringLiteral("allow-missing"),
        QStringLiteral("Succeed although font files are missing; their slots keep the base image's bytes.")
    };
};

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
                              "folder (or into --output-dir), each from its base image. An image is replaced\n"
                              "only by a complete new one.\n"
                              "\n"
                              "Example: typeloom-cli build --small small --large large");
    }
    void addOptions(QCommandLineParser &parser) override
    {
        ImageCommand::addOptions(parser);
        parser.addOption(m_verbose);
    }
    bool verbose(const QCommandLineParser &parser) const override { return parser.isSet(m_verbose); }
    int run(const QCommandLineParser &parser, const QStringList &paths, QTextStream &out, QTextStream &err) override
    {
        ImageRequest asked;
        int exitCode = ExitOk;
        return request(parser, paths, &asked, err, &exitCode) ? runBuild(asked, out, err) : exitCode;
    }

private:
    const QCommandLineOption m_verbose { QStringLiteral("verbose"),
                                         QStringLiteral("Print the build's trace lines, and Qt's messages, on "
                                                        "stderr.") };
};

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
        return QStringLiteral("Checks ziku48.bin and ziku.bin in the font folders (or in --output-dir): OK when\n"
                              "an image is byte for byte what a complete build from these inputs writes,\n"
                              "otherwise where and in which glyphs it differs.\n"
                              "\n"
                              "Example: typeloom-cli verify --small small --large large");
    }
    int run(const QCommandLineParser &parser, const QStringList &paths, QTextStream &out, QTextStream &err) override
    {
        ImageRequest asked;
        int exitCode = ExitOk;
        return request(parser, paths, &asked, err, &exitCode) ? runVerify(asked, out, err) : exitCode;
    }
};

} // namespace

std::unique_ptr<Command> makeBuildCommand()
{
    return std::make_unique<BuildCommand>();
}

std::unique_ptr<Command> makeVerifyCommand()
{
    return std::make_unique<VerifyCommand>();
}
