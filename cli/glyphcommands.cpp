#include "glyphcommands.h"

#include "commands.h"
#include "fileprobe.h"
#include "slotreport.h"
#include "textpicture.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

constexpr int defaultScale = 4;

// The slots a path holds: every slot of an image, or the slots of the font
// files in a folder. Returns false, with the reason, when there are none.
bool sourcesOf(const QString &path, const QString &group, QVector<SlotSource> *sources, QString *error)
{
    switch (fileKind(path)) {
    case FileKind::Missing:
        *error = QStringLiteral("%1: no such file or folder").arg(path);
        return false;
    case FileKind::Other:
        if (!QFileInfo(path).isDir()) {
            *error = QStringLiteral("%1 is not a regular file or a folder").arg(path);
            return false;
        }
        *sources = folderSlots(path);
        if (sources->isEmpty()) {
            *error = QStringLiteral("%1 holds none of the font files").arg(path);
            return false;
        }
        return true;
    case FileKind::Regular:
        break;
    }
    const FontGroup *imageGroup = group == QLatin1String(smallGroup().name)   ? &smallGroup()
            : group == QLatin1String(largeGroup().name)                        ? &largeGroup()
                                                                               : groupOfImage(path);
    if (!imageGroup) {
        *error = QStringLiteral("%1: not named ziku.bin or ziku48.bin; say which group it is with --group")
                         .arg(path);
        return false;
    }
    *sources = imageSlots(*imageGroup, path);
    return true;
}

QJsonObject reportJson(const SlotReport &report)
{
    const SlotSource &source = report.source;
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
             { QStringLiteral("empty"), report.empty },
             { QStringLiteral("firstEmpty"), QJsonArray::fromStringList(report.firstEmpty) },
             { QStringLiteral("ink"), ink } };
}

QString reportText(const SlotReport &report)
{
    const SlotSource &source = report.source;
    const GlyphLayout &layout = source.layout();
    QString text = QStringLiteral("%1: slot %2 (%3), %4x%5, %6 glyphs, %7 empty")
                           .arg(source.path)
                           .arg(source.slot)
                           .arg(source.fontName())
                           .arg(layout.width)
                           .arg(layout.height)
                           .arg(report.glyphs)
                           .arg(report.empty);
    if (!report.firstEmpty.isEmpty())
        text += QStringLiteral(" (%1%2)").arg(report.firstEmpty.join(QStringLiteral(", ")),
                                              report.empty > report.firstEmpty.size() ? QStringLiteral(", ...")
                                                                                      : QString());
    if (!report.hasInk)
        return text + QStringLiteral("; no ink");
    return text + QStringLiteral("; ink x %1-%2, y %3-%4; margins left %5, right %6, top %7, bottom %8")
                          .arg(report.left)
                          .arg(report.right)
                          .arg(report.top)
                          .arg(report.bottom)
                          .arg(report.marginLeft())
                          .arg(report.marginRight())
                          .arg(report.marginTop())
                          .arg(report.marginBottom());
}

// Two pixel rows per terminal line, with half blocks.
void drawOnTerminal(const GlyphLine &line, QTextStream &out)
{
    const int height = line.source.layout().height;
    for (int y = 0; y < height; y += 2) {
        QString row;
        for (const Glyph &glyph : line.glyphs) {
            for (int x = 0; x < glyph.width; ++x) {
                const bool top = glyph.ink(x, y);
                const bool bottom = y + 1 < height && glyph.ink(x, y + 1);
                row += top && bottom ? QChar(0x2588) : top ? QChar(0x2580) : bottom ? QChar(0x2584) : QChar(' ');
            }
        }
        while (row.endsWith(QLatin1Char(' ')))
            row.chop(1);
        out << row << '\n';
    }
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
        if (!sourcesOf(path, request.group, &sources, &error)) {
            err << "typeloom-cli: " << error << '\n';
            exitCode = ExitFailed;
            continue;
        }
        // One slot in memory at a time.
        for (const SlotSource &source : qAsConst(sources)) {
            SlotReport report;
            if (!inspector.inspect(source, &report, &error)) {
                err << "typeloom-cli: " << error << '\n';
                exitCode = ExitFailed;
                continue;
            }
            if (request.json)
                entries << reportJson(report);
            else
                out << reportText(report) << '\n';
        }
    }
    if (request.json)
        out << QString::fromUtf8(QJsonDocument(QJsonObject { { QStringLiteral("slots"), entries } }).toJson());
    return exitCode;
}

int runShow(const GlyphRequest &request, QTextStream &out, QTextStream &err)
{
    QVector<SlotSource> sources;
    QString error;
    if (!sourcesOf(request.paths.first(), request.group, &sources, &error)) {
        err << "typeloom-cli: " << error << '\n';
        return ExitFailed;
    }
    if (!request.fonts.isEmpty()) {
        QVector<SlotSource> chosen;
        for (const QString &font : request.fonts) {
            const auto found = std::find_if(sources.begin(), sources.end(), [&](const SlotSource &source) {
                return source.fontName().compare(font, Qt::CaseInsensitive) == 0;
            });
            if (found == sources.end()) {
                err << "typeloom-cli: " << request.paths.first() << " has no font " << font << '\n';
                return ExitFailed;
            }
            chosen << *found;
        }
        sources = chosen;
    }

    const QVector<GlyphKey> keys = glyphKeys(request.text);
    QVector<GlyphLine> lines;
    for (const SlotSource &source : qAsConst(sources)) {
        GlyphLine line;
        if (!readGlyphLine(source, keys, &line, &error)) {
            err << "typeloom-cli: " << error << '\n';
            return ExitFailed;
        }
        if (!line.lacking.isEmpty())
            err << source.fontName() << " has no glyph for " << line.lacking.join(QLatin1Char(' ')) << '\n';
        lines << line;
    }

    if (request.png.isEmpty()) {
        for (const GlyphLine &line : qAsConst(lines)) {
            out << line.source.fontName() << '\n';
            drawOnTerminal(line, out);
        }
        return ExitOk;
    }
    const int scale = request.scale > 0 ? request.scale : defaultScale;
    const QImage picture = textPicture(lines, scale, lines.size() > 1);
    if (!picture.save(request.png, "PNG")) {
        err << "typeloom-cli: cannot write " << request.png << '\n';
        return ExitFailed;
    }
    return ExitOk;
}
