#include "cli/show.h"

#include "actions/glyphs/glyphreader.h"
#include "actions/glyphs/slotinspector.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace {

constexpr int terminalColumns = 80;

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

bool showSources(const GlyphRequest &request, QVector<SlotSource> *sources, QTextStream &err, int *exitCode)
{
    const QString &path = request.paths.first();
    if (!slotsOf(path, request.group, sources, err, exitCode))
        return false;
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
    QString error;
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
    QString exitStatus() const override
    {
        return QStringLiteral("  0  the text was drawn, on the terminal or into the picture\n"
                              "  1  the path could not be read, is empty, or ends before its slots do; or\n"
                              "     the picture was not written\n"
                              "  2  usage error, such as an image named neither ziku.bin nor ziku48.bin\n"
                              "     without --group, a --font that the image or folder does not hold, or a\n"
                              "     --group that names no group\n");
    }
    void addOptions(QCommandLineParser &parser) override
    {
        parser.addOptions({ groupOption, m_text, m_font, m_png, m_scale });
    }
    int run(const QCommandLineParser &parser, const QStringList &paths, QTextStream &out, QTextStream &err) override
    {
        const QString repeated = repeatedOption(parser, { groupOption, m_text, m_png, m_scale });
        if (!repeated.isEmpty())
            return usageError(err, repeated);
        if (paths.isEmpty())
            return usageError(err, QStringLiteral("show needs a path: an image or a folder of font files"));
        if (paths.size() > 1)
            return usageError(err, QStringLiteral("unexpected argument '%1': show takes one path").arg(paths.at(1)));
        GlyphRequest request;
        request.paths = paths;
        int exitCode = ExitOk;
        if (!groupGiven(parser, &request.group, err, &exitCode))
            return exitCode;
        request.text = parser.value(m_text);
        request.fonts = parser.values(m_font);
        request.png = parser.value(m_png);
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

std::unique_ptr<Command> makeShowCommand(PictureShow picture)
{
    return std::make_unique<ShowCommand>(std::move(picture));
}
