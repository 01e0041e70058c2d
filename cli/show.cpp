#include "cli/glyphcommands.h"

#include "actions/files/fileprobe.h"
#include "actions/glyphs/glyphreader.h"
#include "actions/glyphs/slotinspector.h"
#include "cli/imagecommands.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

constexpr int terminalColumns = 80;

enum class Found { Yes, No, UsageError };

// The slots a path holds: every slot of an image, or the slots of the font
// files in a folder. Says why when there are none.
Found sourcesOf(const QString &path, const QString &group, QVector<SlotSource> *sources, QString *error)
{
    const FileProbe probe = probeFile(path);
    switch (probe.kind) {
    case FileKind::Missing:
        *error = QStringLiteral("%1: no such file or folder").arg(path);
        return Found::No;
    case FileKind::Unreachable:
        *error = QStringLiteral("%1 cannot be read: %2").arg(path, probe.reason);
        return Found::No;
    case FileKind::Other: {
        if (!QFileInfo(path).isDir()) {
            *error = QStringLiteral("%1 is not a regular file or a folder").arg(path);
            return Found::No;
        }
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
    const FontGroup *imageGroup = group.isEmpty() ? groupOfImage(path) : groupNamed(group);
    if (!imageGroup) {
        *error = QStringLiteral("%1 is not named ziku.bin or ziku48.bin: say which group it is with --group").arg(path);
        return Found::UsageError;
    }
    if (probe.size == 0) {
        *error = QStringLiteral("%1 is empty (0 bytes)").arg(path);
        return Found::No;
    }
    *sources = imageSlots(*imageGroup, path);
    return Found::Yes;
}

int failedExit(Found found)
{
    return found == Found::UsageError ? ExitUsage : ExitFailed;
}

QJsonObject reportJson(const SlotReport &report)
{
    const SlotSource &source = report.source;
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

// Two pixel rows per terminal line, with half blocks.
void drawOnTerminal(const GlyphLine &line, QTextStream &out)
{
    const int height = line.source.layout().height;
    for (int y = 0; y < height; y += 2) {
        QString row;
        for (const Glyph &glyph : line.glyphs) {
            for (int x = 0; x < glyph.layout->width; ++x) {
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

// Draws the text in one font on the terminal, a row of glyphs at a time
// that fits 80 columns, so that memory does not grow with the text.
bool showOnTerminal(const SlotSource &source, const QVector<GlyphKey> &keys, QTextStream &out, QTextStream &err)
{
    const int perRow = qMax(1, terminalColumns / source.layout().width);
    QStringList lacking;
    out << source.fontName() << '\n';
    for (int first = 0; first < keys.size(); first += perRow) {
        GlyphLine line;
        QString error;
        if (!readGlyphLine(source, keys.mid(first, perRow), &line, &error)) {
            err << "typeloom-cli: " << error << '\n';
            return false;
        }
        for (const QString &name : qAsConst(line.lacking)) {
            if (!lacking.contains(name))
                lacking << name;
        }
        drawOnTerminal(line, out);
    }
    reportLacking(source, lacking, err);
    return true;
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
            exitCode = qMax(exitCode, failedExit(found));
            continue;
        }
        // One slot in memory at a time. A file that cannot be read is named
        // once, not once for each of its slots.
        QStringList unreadable;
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
            if (report.missing > 0) {
                err << "typeloom-cli: " << source.path << ": " << report.missingText() << '\n';
                exitCode = qMax(exitCode, int(ExitFailed));
            }
            if (report.oversized())
                err << oversizedWarning(source.path, report.fileSize, *source.group, source.slot) << '\n';
            if (request.json)
                entries << reportJson(report);
            else
                out << report.source.path << ": " << slotSummary(report) << '\n';
        }
    }
    if (request.json)
        out << QString::fromUtf8(QJsonDocument(QJsonObject { { QStringLiteral("slots"), entries } }).toJson());
    return exitCode;
}

bool showSources(const GlyphRequest &request, QVector<SlotSource> *sources, QTextStream &err, int *exitCode)
{
    QString error;
    const QString &path = request.paths.first();
    const Found found = sourcesOf(path, request.group, sources, &error);
    if (found != Found::Yes) {
        err << "typeloom-cli: " << error << '\n';
        *exitCode = failedExit(found);
        return false;
    }
    if (!request.fonts.isEmpty()) {
        QVector<SlotSource> chosen;
        for (const QString &font : request.fonts) {
            const auto match = std::find_if(sources->begin(), sources->end(), [&](const SlotSource &source) {
                return source.fontName().compare(font, Qt::CaseInsensitive) == 0;
            });
            if (match == sources->end()) {
                QStringList held;
                for (const SlotSource &source : qAsConst(*sources))
                    held << source.fontName();
                *exitCode = usageError(err,
                                       QStringLiteral("--font: %1 holds no font %2; it holds %3")
                                               .arg(path, font, held.join(QStringLiteral(", "))));
                return false;
            }
            chosen << *match;
        }
        *sources = chosen;
    }

    // A file that ends inside its slots is named; what is there is drawn.
    *exitCode = ExitOk;
    for (const SlotSource &source : qAsConst(*sources)) {
        SlotReport extent;
        if (!measureSlot(source, &extent, &error)) {
            err << "typeloom-cli: " << error << '\n';
            *exitCode = ExitFailed;
            return false;
        }
        if (extent.missing > 0) {
            err << "typeloom-cli: " << source.path << ": " << extent.missingText() << '\n';
            *exitCode = ExitFailed;
        }
    }
    return true;
}

void reportLacking(const SlotSource &source, const QStringList &lacking, QTextStream &err)
{
    if (!lacking.isEmpty())
        err << source.fontName() << " has no glyph for " << lacking.join(QLatin1Char(' ')) << '\n';
}

namespace {

int runShowOnTerminal(const GlyphRequest &request, QTextStream &out, QTextStream &err)
{
    QVector<SlotSource> sources;
    int exitCode = ExitOk;
    if (!showSources(request, &sources, err, &exitCode))
        return exitCode;
    const QVector<GlyphKey> keys = glyphKeys(request.text);
    for (const SlotSource &source : qAsConst(sources)) {
        if (!showOnTerminal(source, keys, out, err))
            return ExitFailed;
    }
    return exitCode;
}

const char groupDescription[] = "The group of images not named ziku.bin or ziku48.bin.";

class InspectCommand : public Command
{
public:
    QString name() const override { return QStringLiteral("inspect"); }
    QString summary() const override
    {
        return QStringLiteral("Per slot of images or font folders: cell, glyphs, empty ones, ink box.");
    }
    QString description() const override
    {
        return QStringLiteral("Per slot of an image or a folder of font files: the cell, the glyphs, the empty\n"
                              "ones, and the box that holds all ink, with the margins around it.\n"
                              "\n"
                              "Example: typeloom-cli inspect small/ziku.bin large --json");
    }
    QString arguments() const override { return QStringLiteral("PATH..."); }
    void addOptions(QCommandLineParser &parser) override { parser.addOptions({ m_group, m_json }); }
    int run(const QCommandLineParser &parser, const QStringList &paths, QTextStream &out, QTextStream &err) override
    {
        const QString repeated = repeatedOption(parser, { m_group });
        if (!repeated.isEmpty())
            return usageError(err, repeated);
        if (paths.isEmpty())
            return usageError(err, QStringLiteral("inspect needs a path: an image or a folder of font files"));
        GlyphRequest request;
        request.paths = paths;
        request.group = parser.value(m_group);
        request.json = parser.isSet(m_json);
        if (!request.group.isEmpty() && !groupNamed(request.group))
            return usageError(err, QStringLiteral("--group: use small or large"));
        return runInspect(request, out, err);
    }

private:
    const QCommandLineOption m_group { QStringLiteral("group"), QString::fromLatin1(groupDescription),
                                       QStringLiteral("small|large") };
    const QCommandLineOption m_json { QStringLiteral("json"), QStringLiteral("Print the report as one JSON object.") };
};

class ShowCommand : public Command
{
public:
    explicit ShowCommand(PictureShow picture)
        : m_picture(std::move(picture))
    {
    }

    QString name() const override { return QStringLiteral("show"); }
    QString summary() const override { return QStringLiteral("Draw a text in every font of an image or a folder."); }
    QString description() const override
    {
        return QStringLiteral("Draws --text in every font of an image or a folder of font files, on the\n"
                              "terminal or, with --png, into a picture. In the text, \\xHH stands for the code\n"
                              "HH (0x80 to 0xFF have no character).\n"
                              "\n"
                              "Example: typeloom-cli show small/ziku.bin --font c16.DZK --text '点阵字库'");
    }
    QString arguments() const override { return QStringLiteral("PATH"); }
    void addOptions(QCommandLineParser &parser) override
    {
        parser.addOptions({ m_group, m_text, m_font, m_png, m_scale });
    }
    int run(const QCommandLineParser &parser, const QStringList &paths, QTextStream &out, QTextStream &err) override
    {
        const QString repeated = repeatedOption(parser, { m_group, m_text, m_png, m_scale });
        if (!repeated.isEmpty())
            return usageError(err, repeated);
        if (paths.isEmpty())
            return usageError(err, QStringLiteral("show needs a path: an image or a folder of font files"));
        if (paths.size() > 1)
            return usageError(err, QStringLiteral("unexpected argument '%1': show takes one path").arg(paths.at(1)));
        GlyphRequest request;
        request.paths = paths;
        request.group = parser.value(m_group);
        request.text = parser.value(m_text);
        request.fonts = parser.values(m_font);
        request.png = parser.value(m_png);
        if (!request.group.isEmpty() && !groupNamed(request.group))
            return usageError(err, QStringLiteral("--group: use small or large"));
        if (request.text.isEmpty())
            return usageError(err, QStringLiteral("show needs --text"));
        if (parser.isSet(m_scale)) {
            bool number = false;
            request.scale = parser.value(m_scale).toInt(&number);
            if (!number || request.scale < 1 || request.scale > 64)
                return usageError(err, QStringLiteral("--scale: use a whole number from 1 to 64"));
            if (request.png.isEmpty())
                return usageError(err, QStringLiteral("--scale applies to --png only"));
        }
        return request.png.isEmpty() ? runShowOnTerminal(request, out, err) : m_picture(request, out, err);
    }

private:
    PictureShow m_picture;
    const QCommandLineOption m_group { QStringLiteral("group"), QString::fromLatin1(groupDescription),
                                       QStringLiteral("small|large") };
    const QCommandLineOption m_text { QStringLiteral("text"), QStringLiteral("The text to draw."),
                                      QStringLiteral("text") };
    const QCommandLineOption m_font { QStringLiteral("font"),
                                      QStringLiteral("Draw only in this font (e.g. c16.DZK); repeatable."),
                                      QStringLiteral("name") };
    const QCommandLineOption m_png { QStringLiteral("png"), QStringLiteral("Write a PNG picture instead."),
                                     QStringLiteral("file") };
    const QCommandLineOption m_scale { QStringLiteral("scale"),
                                       QStringLiteral("With --png: pixels per glyph pixel (default 4)."),
                                       QStringLiteral("n") };
};

} // namespace

std::unique_ptr<Command> makeInspectCommand()
{
    return std::make_unique<InspectCommand>();
}

std::unique_ptr<Command> makeShowCommand(PictureShow picture)
{
    return std::make_unique<ShowCommand>(std::move(picture));
}
