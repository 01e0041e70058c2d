/*
 * Looks into glyph slots for two commands: runInspect reports on each slot as a text line or JSON,
 * runShow draws a text on the terminal or into a PNG. Both have sourcesOf turn a path into a list
 * of slots and then work through that list, with results on `out` and messages on `err`. The
 * return value is the exit status. runInspect goes on after a bad path or file and keeps the
 * highest status met; runShow gives up at the first failure, except that a file ending inside its
 * slots is still drawn.
 */
#include "glyphcommands.h"

#include "imagecommands.h"
#include "fileprobe.h"
#include "replacingfile.h"
#include "slotinspector.h"
#include "textpicture.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

// Used when the request's scale is 0: each glyph pixel becomes a square of 4 by 4 picture pixels.
constexpr int defaultScale = 4;
constexpr int terminalColumns = 80;

// UsageError is kept apart from No because another option on the command line cures it; failedExit
// gives the two different exit statuses.
enum class Found { Yes, No, UsageError };

// The slots a path holds: every slot of an image, or the slots of the font
// files in a folder. Says why when there are none.
Found sourcesOf(const QString &path, const QString &group, QVector<SlotSource> *sources, QString *error)
{
    // `sources` is filled only on the way to Yes, and each other result sets `error` first, so
    // callers can print it without a check.
    const FileProbe probe = probeFile(path);
    switch (probe.kind) {
    case FileKind::Missing:
        *error = QStringLiteral("%1: no such file or folder").arg(path);
        return Found::No;
    case FileKind::Unreachable:
        *error = QStringLiteral("%1 cannot be read: %2").arg(path, probe.reason);
        return Found::No;
    // A folder is of this kind too, along with whatever else is neither missing, unreachable nor a
    // regular file, so isDir has to tell them apart.
    case FileKind::Other: {
        if (!QFileInfo(path).isDir()) {
            *error = QStringLiteral("%1 is not a regular file or a folder").arg(path);
            return Found::No;
        }
        // Probing "/." inside the folder needs the right to search it, which probing the folder
        // itself does not. Without this step a folder closed to the user would be reported as one
        // that holds no font files.
        const FileProbe inside = probeFile(path + QLatin1String("/."));
        if (inside.kind == FileKind::Unreachable) {
            *error = QStringLiteral("the folder %1 cannot be searched: %2").arg(path, inside.reason);
            return Found::No;
        }
        *sources = folderSlots(path);
        if (sources->isEmpty()) {
            *error = QStringLiteral("%1 holds none of the font files").arg(path);
            return Found::No;
        }
        return Found::Yes;
    }
    case FileKind::Regular:
        break;
    }
    // An explicit group wins over the file's name. For a folder this point is not reached, so the
    // group has no effect there.
    const FontGroup *imageGroup = group.isEmpty() ? groupOfImage(path) : groupNamed(group);
    if (!imageGroup) {
        *error = QStringLiteral("%1 is not named ziku.bin or ziku48.bin: say which group it is with --group")
                         .arg(path);
        return Found::UsageError;
    }
    // Comes after the group check, so an empty file with an unknown name gets the message about
    // --group first.
    if (probe.size == 0) {
        *error = QStringLiteral("%1 is empty (0 bytes)").arg(path);
        return Found::No;
    }
    *sources = imageSlots(*imageGroup, path);
    return Found::Yes;
}

// Meant for results other than Yes, which would come out as ExitFailed here.
int failedExit(Found found)
{
    return found == Found::UsageError ? ExitUsage : ExitFailed;
}

QJsonObject reportJson(const SlotReport &report)
{
    const SlotSource &source = report.source;
    // A default QJsonValue is null, so a slot without ink has "ink": null. The key is there in
    // either case, and a reader need not test for it.
    QJsonValue ink;
    if (report.hasInk) {
        ink = QJsonObject { { QStringLiteral("left"), report.left }, { QStringLiteral("top"), report.top },
                            { QStringLiteral("right"), report.right }, { QStringLiteral("bottom"), report.bottom } };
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

// Two pixel rows per terminal line, with half blocks.
void drawOnTerminal(const GlyphLine &line, QTextStream &out)
{
    const int height = line.source.layout().height;
    // Each step takes rows y and y + 1, so a cell 16 pixels high takes 8 terminal lines and one 15
    // high takes 8 as well, the last with only an upper half.
    for (int y = 0; y < height; y += 2) {
        QString row;
        for (const Glyph &glyph : line.glyphs) {
            for (int x = 0; x < glyph.layout->width; ++x) {
                const bool top = glyph.ink(x, y);
                // With an odd height the last row has no partner: at height 15, y is 14 and row 15
                // is outside the cell. The test on the left keeps ink() from being asked for it.
                const bool bottom = y + 1 < height && glyph.ink(x, y + 1);
                // Full block for both rows, upper half for the top one, lower half for the bottom
                // one, and a space for neither.
                row += top && bottom ? QChar(0x2588) : top ? QChar(0x2580) : bottom ? QChar(0x2584) : QChar(' ');
            }
        }
        // Only the end of the row is trimmed. A row without ink becomes an empty line but is still
        // written, so the glyphs keep their height.
        while (row.endsWith(QLatin1Char(' ')))
            row.chop(1);
        out << row << '\n';
    }
}

void reportLacking(const SlotSource &source, const QStringList &lacking, QTextStream &err)
{
    if (!lacking.isEmpty())
        err << source.fontName() << " has no glyph for " << lacking.join(QLatin1Char(' ')) << '\n';
}

// Draws the text in one font on the terminal, a row of glyphs at a time
// that fits 80 columns, so that memory does not grow with the text.
bool showOnTerminal(const SlotSource &source, const QVector<GlyphKey> &keys, QTextStream &out, QTextStream &err)
{
    // A width of 16 gives 5 glyphs a row and 48 gives 1. A width of 96 would give 0, and the loop
    // below would never advance; with 1 the glyph is drawn wider than the 80 columns.
    const int perRow = qMax(1, terminalColumns / source.layout().width);
    QStringList lacking;
    out << source.fontName() << '\n';
    for (int first = 0; first < keys.size(); first += perRow) {
        GlyphLine line;
        QString error;
        // A failure here leaves the rows already drawn on `out`, and the glyphs found lacking so
        // far go unreported.
        if (!readGlyphLine(source, keys.mid(first, perRow), &line, &error)) {
            err << "typeloom-cli: " << error << '\n';
            return false;
        }
        // Gathered over all rows without repeats and reported once after the last, so the message
        // does not break into the drawing.
        for (const QString &name : qAsConst(line.lacking)) {
            if (!lacking.contains(name))
                lacking << name;
        }
        drawOnTerminal(line, out);
    }
    reportLacking(source, lacking, err);
    return true;
}

// Why the picture cannot go to `png`, or an empty string: it must be a
// regular file or nothing yet, and none of the files the picture is drawn
// from, through links and hard links.
QString pictureTargetProblem(const QString &png, const WriteTarget &target, const QVector<SlotSource> &sources)
{
    // Has to come first: when the target could not be resolved, its path is not worth probing.
    if (!target.problem.isEmpty())
        return target.problem;
    // The checks use the resolved path, the one that is written, while the messages name the
    // picture as the user typed it.
    const FileProbe probe = probeFile(target.path);
    if (probe.kind == FileKind::Other)
        return QStringLiteral("%1 is not a regular file").arg(png);
    if (probe.kind == FileKind::Unreachable)
        return probe.reason;
    // Only a missing or a regular target gets this far. An existing picture may be replaced, but
    // not a font file or image that is being shown.
    const QString identity = fileIdentity(target.path);
    for (const SlotSource &source : sources) {
        if (fileIdentity(source.path) == identity)
            return QStringLiteral("it would replace %1, which it is drawn from").arg(source.path);
    }
    return QString();
}

// Writes the picture as a whole or not at all.
bool writePicture(const QImage &picture, const QString &target, QString *error)
{
    // Each failure below returns before commit(), and the promise of a whole picture or none rests
    // on that.
    ReplacingFile file(target);
    if (!file.open()) {
        *error = file.errorString();
        return false;
    }
    QImageWriter writer(&file.device(), "png");
    if (!writer.write(picture)) {
        *error = file.device().error() != QFileDevice::NoError ? file.device().errorString() : writer.errorString();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

// The order matters: size, target, glyphs, and writing last. A request that is too large or has a
// bad target is refused before any glyph is read, and a failed read leaves the target untouched.
int showInPicture(const GlyphRequest &request, const QVector<SlotSource> &sources, const QVector<GlyphKey> &keys,
                  QTextStream &err)
{
    const int scale = request.scale > 0 ? request.scale : defaultScale;
    // One font needs no label. The same value must go to textPictureSize and textPicture, or the
    // size checked would not be the size drawn.
    const bool labels = sources.size() > 1;
    const QSize size = textPictureSize(sources, keys.size(), scale, labels);
    // The product is taken in 64 bits because two int sides can overflow: 50000 by 50000 is
    // 2500000000, more than the 2147483647 an int holds.
    if (size.width() > maxPictureSide || size.height() > maxPictureSide
        || qint64(size.width()) * size.height() > maxPicturePixels) {
        err << "typeloom-cli: the picture would be " << size.width() << "x" << size.height()
            << " pixels, more than show draws (" << maxPictureSide << " pixels a side, " << maxPicturePixels
            << " pixels in all): use a shorter --text, one --font or a smaller --scale\n";
        return ExitFailed;
    }
    const WriteTarget target = resolveWriteTarget(request.png);
    const QString problem = pictureTargetProblem(request.png, target, sources);
    if (!problem.isEmpty()) {
        err << "typeloom-cli: cannot write the picture: " << problem << '\n';
        return ExitFailed;
    }

    // Bounded with the picture: each glyph is at least one of its pixels.
    QVector<GlyphLine> lines;
    for (const SlotSource &source : sources) {
        GlyphLine line;
        QString error;
        if (!readGlyphLine(source, keys, &line, &error)) {
            err << "typeloom-cli: " << error << '\n';
            return ExitFailed;
        }
        // One message for each font, since one font may have a glyph that another lacks.
        reportLacking(source, line.lacking, err);
        lines << line;
    }
    QString error;
    if (!writePicture(textPicture(lines, scale, labels), target.path, &error)) {
        err << "typeloom-cli: writing " << request.png << " failed: " << error << '\n';
        return ExitFailed;
    }
    return ExitOk;
}

} // namespace

int runInspect(const GlyphRequest &request, QTextStream &out, QTextStream &err)
{
    int exitCode = ExitOk;
    QJsonArray entries;
    SlotInspector inspector;
    for (const QString &path : request.paths) {
        QVector<SlotSource> sources;
        QString error;
        const Found found = sourcesOf(path, request.group, &sources, &error);
        if (found != Found::Yes) {
            err << "typeloom-cli: " << error << '\n';
            // The highest status is kept, so a good path after a bad one does not turn the run
            // into a success.
            exitCode = qMax(exitCode, failedExit(found));
            continue;
        }
        // One slot in memory at a time. A file that cannot be read is named
        // once, not once for each of its slots.
        QStringList unreadable;
        // The list of unreadable files starts anew for each path. The slots of an image share one
        // file, so its first failure skips the others; in a folder the other font files are still
        // tried.
        for (const SlotSource &source : qAsConst(sources)) {
            if (unreadable.contains(source.path))
                continue;
            SlotReport report;
            if (!inspector.inspect(source, &report, &error)) {
                err << "typeloom-cli: " << error << '\n';
                unreadable << source.path;
                exitCode = qMax(exitCode, int(ExitFailed));
                continue;
            }
            // A file that ends too early fails the run, yet its slot is still reported below with
            // what was found.
            if (report.missing > 0) {
                err << "typeloom-cli: " << source.path << ": " << report.missingText() << '\n';
                exitCode = qMax(exitCode, int(ExitFailed));
            }
            // Only a warning: the exit status stays as it is.
            if (report.oversized())
                err << oversizedWarning(source.path, report.fileSize, *source.group, source.slot) << '\n';
            if (request.json)
                entries << reportJson(report);
            else
                out << report.source.path << ": " << slotSummary(report) << '\n';
        }
    }
    // Written once after the last path, so `out` holds a single JSON object even when nothing
    // could be read; "slots" is then an empty array. Text lines go out as each slot is done.
    if (request.json)
        out << QString::fromUtf8(QJsonDocument(QJsonObject { { QStringLiteral("slots"), entries } }).toJson());
    return exitCode;
}

int runShow(const GlyphRequest &request, QTextStream &out, QTextStream &err)
{
    QVector<SlotSource> sources;
    QString error;
    // Only the first path is used, and there must be one: first() may not be called on an empty
    // list.
    const QString &path = request.paths.first();
    const Found found = sourcesOf(path, request.group, &sources, &error);
    if (found != Found::Yes) {
        err << "typeloom-cli: " << error << '\n';
        return failedExit(found);
    }
    // The fonts are drawn in the order they were asked for, and one named twice is drawn twice.
    // Case is ignored, so e48.dzk finds e48.DZK.
    if (!request.fonts.isEmpty()) {
        QVector<SlotSource> chosen;
        for (const QString &font : request.fonts) {
            const auto match = std::find_if(sources.begin(), sources.end(), [&](const SlotSource &source) {
                return source.fontName().compare(font, Qt::CaseInsensitive) == 0;
            });
            if (match == sources.end()) {
                QStringList held;
                for (const SlotSource &source : qAsConst(sources))
                    held << source.fontName();
                err << "typeloom-cli: --font: " << path << " holds no font " << font << "; it holds "
                    << held.join(QStringLiteral(", ")) << " (see typeloom-cli --help)\n";
                return ExitUsage;
            }
            // Collected in a second list because `match` points into `sources`, which must stay
            // unchanged until the last font is found.
            chosen << *match;
        }
        sources = chosen;
    }

    // A file that ends inside its slots is named; what is there is drawn.
    int exitCode = ExitOk;
    // All slots are measured before anything is drawn, so a file that cannot be measured ends the
    // command with no output, and messages about short files come ahead of the drawing.
    for (const SlotSource &source : qAsConst(sources)) {
        SlotReport extent;
        if (!measureSlot(source, &extent, &error)) {
            err << "typeloom-cli: " << error << '\n';
            return ExitFailed;
        }
        if (extent.missing > 0) {
            err << "typeloom-cli: " << source.path << ": " << extent.missingText() << '\n';
            exitCode = ExitFailed;
        }
    }

    // Made once from the text and used for each font, so all of them show the same characters.
    const QVector<GlyphKey> keys = glyphKeys(request.text);
    // Keeps the failure of a short file even when the picture itself is written.
    if (!request.png.isEmpty())
        return qMax(exitCode, showInPicture(request, sources, keys, err));
    // The first font that cannot be read ends the loop; those before it are already on the
    // terminal.
    for (const SlotSource &source : qAsConst(sources)) {
        if (!showOnTerminal(source, keys, out, err))
            return ExitFailed;
    }
    return exitCode;
}
