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
    return baseDir + QLatin1Char('/') + QFileInfo(QLatin1String(group.basePath)).fileName();
}

QString describe(const GroupResult &result)
{
    switch (result.outcome) {
    case GroupResult::NotSelected:
        return QString();
    case GroupResult::BaseMissing:
        return QStringLiteral("not built: base image %1 cannot be read").arg(result.baseImagePath);
    case GroupResult::WriteFailed:
        return QStringLiteral("not built: writing the image failed");
    case GroupResult::Built:
        break;
    }
    QString built = QStringLiteral("built from %1 of %2 fonts")
                            .arg(result.fontsWritten())
                            .arg(result.group->slotCount);
    const QStringList written = result.fontNames(GroupResult::SlotWritten);
    if (!written.isEmpty())
        built += QStringLiteral(": ") + written.join(QLatin1Char(' '));
    QStringList parts { built };
    const QStringList missing = result.fontNames(GroupResult::SlotMissing);
    if (!missing.isEmpty())
        parts << QStringLiteral("missing: %1").arg(missing.join(QLatin1Char(' ')));
    const QStringList shortFonts = result.fontNames(GroupResult::SlotShort);
    if (!shortFonts.isEmpty())
        parts << QStringLiteral("short: %1").arg(shortFonts.join(QLatin1Char(' ')));
    return parts.join(QStringLiteral("; "));
}

} // namespace

int runBuild(const CliRequest &request, QTextStream &out)
{
    QString largeFiles[largeSlotCount], smallFiles[smallSlotCount];
    findFontFiles(largeGroup(), request.largeDir, largeFiles);
    findFontFiles(smallGroup(), request.smallDir, smallFiles);

    FontImageBuilder builder;
    const QVector<GroupResult> results = builder.run(
            { &largeGroup(), request.largeDir, largeFiles, basePathIn(request.baseDir, largeGroup()) },
            { &smallGroup(), request.smallDir, smallFiles, basePathIn(request.baseDir, smallGroup()) });

    int exitCode = ExitOk;
    for (const GroupResult &result : results) {
        if (result.outcome == GroupResult::NotSelected)
            continue;
        out << result.imagePath << ": " << describe(result) << '\n';
        if (!result.complete())
            exitCode = ExitFailed;
    }
    return exitCode;
}

int runVerify(const CliRequest &request, QTextStream &out)
{
    int exitCode = ExitOk;
    const struct {
        const FontGroup &group;
        const QString &dir;
    } groups[] = { { largeGroup(), request.largeDir }, { smallGroup(), request.smallDir } };

    for (const auto &entry : groups) {
        if (entry.dir.isEmpty())
            continue;
        const FontGroup &group = entry.group;
        QVector<QString> files(group.slotCount);
        findFontFiles(group, entry.dir, files.data());
        const QString image = entry.dir + QLatin1Char('/') + QLatin1String(group.imageName);
        const QString base = basePathIn(request.baseDir, group);
        const VerifyResult result = verifyImage(group, image, base, files.constData());
        if (result.ok()) {
            out << image << ": OK\n";
            continue;
        }
        exitCode = ExitFailed;
        switch (result.problem) {
        case VerifyResult::ImageMissing:
            out << image << ": no image to check\n";
            continue;
        case VerifyResult::BaseMissing:
            out << image << ": cannot check: base image " << base << " not found\n";
            continue;
        case VerifyResult::Unreadable:
            out << image << ": cannot check: reading the image or its base image failed\n";
            continue;
        case VerifyResult::None:
            break;
        }
        for (int i = 0; i < group.slotCount; ++i) {
            if (result.slotMismatch.at(i) >= 0) {
                out << image << ": slot " << i << " (" << group.fontNames[i] << ") differs at offset "
                    << result.slotMismatch.at(i) << '\n';
            }
        }
        if (result.outsideMismatch >= 0)
            out << image << ": differs from the base image at offset " << result.outsideMismatch << '\n';
        if (result.imageSize != result.baseSize) {
            out << image << ": " << result.imageSize << " bytes long, the base image " << result.baseSize
                << '\n';
        }
    }
    return exitCode;
}
