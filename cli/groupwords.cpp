/*
 * Puts the results of building and checking a group's image into words: sentences for people, and
 * fixed keys and objects for JSON. The functions keep no state and work from a finished
 * GroupResult or VerifyResult; only the text for a folder without fonts goes back to the disk, to
 * look for the other group's files. The sentence and the key for an outcome come from separate
 * switches, problemText and outcomeKey, so a new outcome needs a case in both. Those switches have
 * no default, which lets a compiler warn about a forgotten one.
 */
#include "cli/groupwords.h"

#include "actions/files/writeset.h"
#include "actions/images/fontfiles.h"
#include "model/fontslots.h"
#include "model/glyphlayout.h"

#include <QJsonDocument>
#include <QTextStream>

namespace {

// oversizedFonts() gives slot numbers, which are turned into names through the group, so
// `result.group` must be set.
QStringList oversizedNames(const GroupResult &result)
{
    QStringList names;
    for (int slot : result.oversizedFonts())
        names << result.group->slot(slot).fontName();
    return names;
}

// All four lists are there even when empty, so a reader can take their lengths without testing for
// the keys.
QJsonObject fontsJson(const GroupResult &result)
{
    return { { QStringLiteral("written"), QJsonArray::fromStringList(result.fontNames(GroupResult::SlotWritten)) },
             { QStringLiteral("missing"), QJsonArray::fromStringList(result.missingFontNames()) },
             { QStringLiteral("short"), QJsonArray::fromStringList(result.fontNames(GroupResult::SlotShort)) },
             { QStringLiteral("oversized"), QJsonArray::fromStringList(oversizedNames(result)) } };
}

// "missing: e96.DZK", "short: e72.DZK": the missing ones only when
// `withMissing`.
QStringList fontParts(const GroupResult &result, bool withMissing)
{
    // Missing fonts come before short ones, at most one entry for each kind. The list is empty
    // when there is nothing to say, and callers may take that as no problem.
    QStringList parts;
    const QStringList missing = result.missingFontNames();
    if (!missing.isEmpty() && withMissing)
        parts << QStringLiteral("missing: %1").arg(missing.join(QLatin1Char(' ')));
    const QStringList shortFonts = result.fontNames(GroupResult::SlotShort);
    if (!shortFonts.isEmpty())
        parts << QStringLiteral("short: %1").arg(shortFonts.join(QLatin1Char(' ')));
    return parts;
}

// The font files of `group`, by name: "e48.DZK, c48.DZK, e72.DZK, e96.DZK".
QStringList groupFontNames(const FontGroup &group)
{
    // In slot order, which is also the order in which the messages list them.
    QStringList names;
    for (int i = 0; i < group.slotCount; ++i)
        names << group.slot(i).fontName();
    return names;
}

// Why a folder holds none of `group`'s font files: the files looked for, and
// the other group's that it holds instead, with the option that reads them.
QString noFontsText(const FontGroup &group, const QString &dir)
{
    // Both values go into one arg() call, so a folder name that happens to contain %2 is not taken
    // for a placeholder.
    QString text = QStringLiteral("none of the group's font files is in %1 (looked for %2)")
                           .arg(dir, groupFontNames(group).join(QStringLiteral(", ")));
    for (const FontGroup *other : fontGroups()) {
        // The group that was asked for is already known to have no files here.
        if (other == &group)
            continue;
        // findFontFiles gets only a bare pointer, so the vector must have an element for each slot
        // of the other group beforehand.
        QVector<QString> files(other->slotCount);
        if (findFontFiles(*other, dir, files.data()) == 0)
            continue;
        QStringList held;
        for (int i = 0; i < other->slotCount; ++i) {
            // A path left empty marks a slot whose file was not found.
            if (!files.at(i).isEmpty())
                held << other->slot(i).fontName();
        }
        // %1 stands twice, for the group and for the option, and one arg() call fills both: "; it
        // holds the small group's c16.DZK: give it with --small".
        text += QStringLiteral("; it holds the %1 group's %2: give it with --%1")
                        .arg(QLatin1String(other->name), held.join(QStringLiteral(", ")));
    }
    return text;
}

} // namespace

QString problemText(const GroupResult &result)
{
    // What this names depends on the outcome: the base image, the folder searched, the other
    // group's image, an input or the file being read or written.
    const QString &file = result.problemFile;
    switch (result.outcome) {
    case GroupResult::BaseMissing:
        // The base folder is one setting for both groups, so the hint names both base images,
        // whichever is missing.
        return QStringLiteral("base image %1 not found (--base-dir names the folder that holds %2 and %3)")
                .arg(file, smallGroup().baseFileName(), largeGroup().baseFileName());
    case GroupResult::BaseNotRegular:
        return QStringLiteral("base image %1 is not a regular file").arg(file);
    // Here the three numbers are the file, its size and the group's extent, the least a base image
    // must have to cover the slots.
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
        // For this outcome the problem file is the font folder itself, which is searched again for
        // the other group's files.
        return noFontsText(*result.group, file);
    case GroupResult::ReadFailed:
        return QStringLiteral("reading %1 failed: %2").arg(file, result.reason);
    case GroupResult::WriteFailed:
        return writeFailure(file, result.reason);
    // These are no problems, so the text is empty.
    case GroupResult::NotSelected:
    case GroupResult::Ready:
    case GroupResult::Built:
        break;
    }
    return QString();
}

// Scripts can compare these keys, so they have to stay as they are, while the sentences in
// problemText may be reworded.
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

QString checkProblemText(const VerifyResult &result)
{
    switch (result.problem) {
    case VerifyResult::InputsRefused:
        // The check needs the same inputs as a build, so the reason they were refused is worded by
        // problemText.
        return QStringLiteral("cannot check: ") + problemText(result.inputs);
    case VerifyResult::ImageMissing:
        return QStringLiteral("no image to check");
    case VerifyResult::Unreadable:
        return QStringLiteral("cannot check: reading %1 failed: %2").arg(result.failedFile, result.reason);
    case VerifyResult::None:
        break;
    }
    return QString();
}

QString checkOutcomeKey(const VerifyResult &result, bool ok)
{
    switch (result.problem) {
    case VerifyResult::ImageMissing:
        return QStringLiteral("no-image");
    case VerifyResult::InputsRefused:
    // Both mean that no comparison came about, and they share a key; checkProblemText tells them
    // apart.
    case VerifyResult::Unreadable:
        return QStringLiteral("cannot-check");
    case VerifyResult::None:
        break;
    }
    // A difference outweighs the fonts: `ok` counts only for an image that matches. One that
    // matches while e96.DZK is missing and not allowed to be gives "incomplete"; if its bytes
    // differ as well, it gives "differs".
    return !result.matches() ? QStringLiteral("differs") : ok ? QStringLiteral("ok") : QStringLiteral("incomplete");
}

QStringList fontProblems(const GroupResult &result)
{
    return fontParts(result, true);
}

QString unacceptedFonts(const GroupResult &result, bool allowMissing)
{
    // The flag is turned round, since fontParts asks whether to include the missing ones. With
    // e96.DZK missing and e72.DZK short, allowing missing fonts leaves "short: e72.DZK". Short
    // fonts are never left out, which agrees with fontsAcceptable().
    return fontParts(result, !allowMissing).join(QStringLiteral("; "));
}

QString oversizedWarning(const QString &path, qint64 size, const FontGroup &group, int slot)
{
    // The limit belongs to the slot's own cell size, so the same file can be too large for one
    // slot and fit another.
    const GlyphLayout &layout = glyphLayout(group, slot);
    return QStringLiteral("warning: %1 is %2 bytes, more than the %3 bytes of a whole %4x%5 font for %6: "
                          "is it another slot's file?")
            .arg(path)
            .arg(size)
            .arg(layout.largestFontFile())
            .arg(layout.width)
            .arg(layout.height)
            .arg(group.slot(slot).fontName());
}

void warnOversized(const GroupResult &result, QTextStream &err)
{
    // The file paths and sizes are indexed by slot number, as the group's slots are.
    for (int slot : result.oversizedFonts())
        err << oversizedWarning(result.fontFiles.at(slot), result.fontSizes.at(slot), *result.group, slot) << '\n';
}

QJsonObject groupJson(const GroupResult &result)
{
    // Describes the group only: neither the outcome nor its key is included.
    return { { QStringLiteral("group"), QLatin1String(result.group->name) },
             { QStringLiteral("image"), result.imagePath },
             { QStringLiteral("base"), result.baseImagePath },
             { QStringLiteral("fonts"), fontsJson(result) } };
}

void printGroupsJson(QTextStream &out, const QString &command, bool ok, const QJsonArray &groups)
{
    // QJsonObject sorts its keys, so "groups" is printed before "ok" whatever the order here. The
    // indented form ends with a line break of its own.
    const QJsonObject report { { QStringLiteral("command"), command },
                               { QStringLiteral("ok"), ok },
                               { QStringLiteral("groups"), groups } };
    out << QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Indented));
}
