/*
 * Finds the font files and base image of both groups, then builds images from them or compares
 * existing images with them, reporting in plain text. findGroups() gathers the inputs for
 * runBuild() and runVerify() alike, and both describe problems and judge the fonts through the
 * same helpers, so their reports agree. Each run goes on to the next group after a failure and
 * returns ExitFailed if any selected group fell short.
 */
#include "commands.h"

#include "fontimagebuilder.h"
#include "fontselection.h"
#include "fontslots.h"
#include "imageverifier.h"

#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

namespace {

// The base image's own name, as in "/basefile/T2M.bin".
QString basePathIn(const QString &baseDir, const FontGroup &group)
{
    // Only the file name of the group's base path is used: with the folder "base",
    // "/basefile/T2M.bin" becomes "base/T2M.bin".
    return baseDir + QLatin1Char('/') + QFileInfo(QLatin1String(group.basePath)).fileName();
}

// One group's inputs as found on disk: the same search for build and verify.
struct FoundGroup
{
    const FontGroup *group;
    QString dir;
    QVector<QString> files;
    QString base;

    // The job points into `files` instead of owning the paths, so this object must outlive the job
    // and its list must not change meanwhile.
    GroupJob job() const { return { group, dir, files.constData(), base }; }
};

QVector<FoundGroup> findGroups(const CliRequest &request, QTextStream &err)
{
    QVector<FoundGroup> groups;
    // The large group comes first, and runBuild() passes the entries on by position, so the order
    // here matters to it.
    const struct {
        const FontGroup &group;
        const QString &dir;
    } asked[] = { { largeGroup(), request.largeDir }, { smallGroup(), request.smallDir } };
    for (const auto &entry : asked) {
        // One entry per slot is made up front, because findFontFiles() writes through a bare
        // pointer and cannot make the list grow.
        FoundGroup found { &entry.group, entry.dir, QVector<QString>(entry.group.slotCount),
                           basePathIn(request.baseDir, entry.group) };
        QStringList notRegular;
        // An empty folder means the group was not asked for. It is not searched but still joins
        // the list, which keeps both positions filled for runBuild().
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
    case GroupResult::ImageNotRegular:
        return QStringLiteral("%1 is not a regular file").arg(file);
    case GroupResult::ImageIsInput:
        return QStringLiteral("the image is the same file as its input %1").arg(file);
    case GroupResult::NoFonts:
        return QStringLiteral("none of the group's font files is in %1").arg(file);
    // Both texts go in with a single arg() call, so a "%2" inside the file's name is not taken for
    // a marker.
    case GroupResult::ReadFailed:
        return QStringLiteral("reading %1 failed: %2").arg(file, result.reason);
    case GroupResult::WriteFailed:
        return QStringLiteral("writing %1 failed: %2").arg(file, result.reason);
    // These outcomes are no problem and give an empty text. They are listed instead of caught by a
    // default, which lets a compiler warn when a new outcome has no case.
    case GroupResult::NotSelected:
    case GroupResult::Ready:
    case GroupResult::Built:
        break;
    }
    return QString();
}

// The fonts a build leaves out or cuts short, e.g. "missing: e96.DZK".
QStringList fontProblems(const GroupResult &result)
{
    // Stays empty when nothing is missing or short, so callers can join or append it without a
    // special case.
    QStringList parts;
    const QStringList missing = result.missingFontNames();
    if (!missing.isEmpty())
        parts << QStringLiteral("missing: %1").arg(missing.join(QLatin1Char(' ')));
    const QStringList shortFonts = result.fontNames(GroupResult::SlotShort);
    if (!shortFonts.isEmpty())
        parts << QStringLiteral("short: %1").arg(shortFonts.join(QLatin1Char(' ')));
    return parts;
}

// Whether the fonts are as the run asked: all there and in full, or, with
// --allow-missing, those that are there in full.
bool fontsAcceptable(const GroupResult &result, const CliRequest &request)
{
    // A short font is refused even with --allow-missing, which excuses absent files only. With one
    // font missing and the others complete, the result is true only if that option was given.
    return !result.slotOutcomes.contains(GroupResult::SlotShort)
        && (request.allowMissing || result.missingFontNames().isEmpty());
}

QString builtText(const GroupResult &result)
{
    QString built = QStringLiteral("built from %1 of %2 fonts")
                            .arg(result.fontsWritten())
                            .arg(result.group->slotCount);
    // Only fonts that went in completely are named here; short ones appear among the problems
    // instead. With A complete and B missing, the line reads "built from 1 of 2 fonts: A; missing:
    // B".
    const QStringList written = result.fontNames(GroupResult::SlotWritten);
    if (!written.isEmpty())
        built += QStringLiteral(": ") + written.join(QLatin1Char(' '));
    return (QStringList { built } + fontProblems(result)).join(QStringLiteral("; "));
}

} // namespace

int runBuild(const CliRequest &request, QTextStream &out, QTextStream &err)
{
    const QVector<FoundGroup> groups = findGroups(request, err);
    FontImageBuilder builder;
    const QVector<GroupResult> results = builder.run(groups.at(0).job(), groups.at(1).job());

    int exitCode = ExitOk;
    for (const GroupResult &result : results) {
        if (result.outcome == GroupResult::NotSelected)
            continue;
        if (result.outcome != GroupResult::Built) {
            err << result.imagePath << ": not built: " << problemText(result) << '\n';
            exitCode = ExitFailed;
            continue;
        }
        out << result.imagePath << ": " << builtText(result) << '\n';
        // The image has been built and reported by now; unacceptable fonts change only the exit
        // status.
        if (!fontsAcceptable(result, request))
            exitCode = ExitFailed;
    }
    return exitCode;
}

int runVerify(const CliRequest &request, QTextStream &out, QTextStream &err)
{
    int exitCode = ExitOk;
    // The loop keeps the returned list alive to its end, so the paths each job points to remain
    // valid during the check.
    for (const FoundGroup &found : findGroups(request, err)) {
        // Skips a group that was not asked for, as runBuild() does by its NotSelected outcome.
        if (found.dir.isEmpty())
            continue;
        const VerifyResult result = verifyImage(found.job());
        const GroupResult &inputs = result.inputs;
        const QString &image = inputs.imagePath;
        // Inside the cases `continue` moves on to the next group, while `break` leaves only the
        // switch and goes on to the comparisons.
        switch (result.problem) {
        case VerifyResult::InputsRefused:
            err << image << ": cannot check: " << problemText(inputs) << '\n';
            exitCode = ExitFailed;
            continue;
        case VerifyResult::ImageMissing:
            err << image << ": no image to check\n";
            exitCode = ExitFailed;
            continue;
        case VerifyResult::Unreadable:
            err << image << ": cannot check: reading " << result.failedFile << " failed: " << result.reason
                << '\n';
            exitCode = ExitFailed;
            continue;
        case VerifyResult::None:
            break;
        }

        const FontGroup &group = *inputs.group;
        for (int i = 0; i < group.slotCount; ++i) {
            // A negative value stands for no difference, since offset 0 is a real place to differ.
            // The loop runs through all slots, so each differing one gets its own line.
            if (result.slotMismatch.at(i) >= 0) {
                out << image << ": slot " << i << " (" << group.fontNames[i] << ") differs at offset "
                    << result.slotMismatch.at(i) << '\n';
            }
        }
        if (result.outsideMismatch >= 0)
            out << image << ": differs from the base image at offset " << result.outsideMismatch << '\n';
        // The length is held against the base image and reported on its own, beside any differing
        // offsets.
        if (result.imageSize != inputs.baseSize) {
            out << image << ": " << result.imageSize << " bytes long, the base image " << inputs.baseSize
                << '\n';
        }
        // The inputs themselves, in the words a build uses for them.
        const QStringList fonts = fontProblems(inputs);
        if (!fonts.isEmpty())
            out << image << ": " << fonts.join(QStringLiteral("; ")) << '\n';

        // Both the image and its inputs must pass: an exact image still fails when a font is
        // missing and --allow-missing was not given. With that option, the missing fonts are
        // listed above and OK follows.
        if (!result.matches() || !fontsAcceptable(inputs, request))
            exitCode = ExitFailed;
        else
            out << image << ": OK\n";
    }
    return exitCode;
}
