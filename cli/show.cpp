/*
 * Draws a text in the fonts found under one path, as half blocks on the terminal or through a
 * picture function handed in by the caller. ShowCommand::run() gathers a GlyphRequest and refuses
 * bad options, showSources() turns the path into ShowFont entries, each a single font or a pair,
 * and showOnTerminal() reads and prints them one row of glyphs at a time. An exit code travels
 * beside the bool results, since a file that ends too early is drawn as far as it goes and still
 * ends in a failure.
 */
#include "cli/show.h"

#include "actions/glyphs/glyphreader.h"
#include "actions/glyphs/slotinspector.h"
#include "actions/glyphs/targetnames.h"
#include "model/fontslots.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace {

// A fixed width; the terminal is not asked for its real one.
constexpr int terminalColumns = 80;

// Two pixel rows per terminal line, with half blocks.
void drawOnTerminal(const GlyphLine &line, QTextStream &out)
{
    // The height of the first font serves for the whole line. That holds for a pair too, because
    // showSources() accepts only pairs of one height.
    const int height = line.source.layout().height;
    for (int y = 0; y < height; y += 2) {
        QString row;
        for (const Glyph &glyph : line.glyphs) {
            for (int x = 0; x < glyph.layout->width; ++x) {
                const bool top = glyph.ink(x, y);
                // With an odd height the last step has no lower row. For 15 rows, y = 14 puts y +
                // 1 outside the glyph, so the height must be tested before ink() is called, and
                // the lower half stays blank. 15 and 16 rows both take 8 lines.
                const bool bottom = y + 1 < height && glyph.ink(x, y + 1);
                row += top && bottom ? QChar(0x2588) : top ? QChar(0x2580) : bottom ? QChar(0x2584) : QChar(' ');
            }
        }
        // Trailing blanks are dropped, but the line itself is still written when nothing is left
        // of it; without it the glyphs would lose height.
        while (row.endsWith(QLatin1Char(' ')))
            row.chop(1);
        out << row << '\n';
    }
}

// Keeps the order of first appearance. Each row of glyphs brings its own list of lacking
// characters, so a character missing from three rows would otherwise be named three times.
void addOnce(QStringList *names, const QStringList &more)
{
    for (const QString &name : more) {
        if (!names->contains(name))
            *names << name;
    }
}

// Draws the text in one font, or a pair, on the terminal, a row of glyphs
// at a time that fits 80 columns, so that memory does not grow with the
// text.
bool showOnTerminal(const ShowFont &font, const QVector<GlyphKey> &keys, QTextStream &out, QTextStream &err)
{
    // One width per key, in the order of the keys, so that the rows can be cut before any glyph is
    // read.
    const QVector<int> widths = font.widths(keys);
    // Not a line to draw: it gathers what all the rows lack and carries the two sources, whose
    // names reportLacking() prints.
    GlyphLine lacking;
    lacking.source = font.source;
    lacking.codes = font.codes;
    out << font.name() << '\n';
    for (int first = 0; first < keys.size();) {
        int count = 0, columns = 0;
        // The test for count == 0 lets the first glyph in whatever its width; without it, one
        // wider than 80 columns would leave count at 0 and the outer loop would not end. Glyphs 16
        // wide go five to a row, as 5 * 16 = 80 still fits; of those 48 wide only one does, as two
        // need 96.
        while (first + count < keys.size() && (count == 0 || columns + widths.at(first + count) <= terminalColumns))
            columns += widths.at(first + count++);
        GlyphLine line;
        QString error;
        // On a failure the rows printed so far stay on the terminal, and what they lacked is not
        // reported.
        if (!font.read(keys.mid(first, count), &line, &error)) {
            err << "typeloom-cli: " << error << '\n';
            return false;
        }
        addOnce(&lacking.lacking, line.lacking);
        addOnce(&lacking.codesLacking, line.codesLacking);
        drawOnTerminal(line, out);
        first += count;
    }
    reportLacking(lacking, err);
    return true;
}

// The slot of `path` that `name` names: a font file's name (c16.DZK) or a
// slot's (c16), as every command takes it.
bool sourceNamed(const QString &path, const QVector<SlotSource> &sources, const QString &name, SlotSource *source,
                 QTextStream &err, int *exitCode)
{
    QStringList held;
    for (const SlotSource &candidate : sources)
        held << candidate.fontName();
    const FontGroup *group = nullptr;
    int slot = 0;
    // Two mistakes get two messages: a name that is no slot at all, here with the nearest one
    // suggested, and a real slot that this path does not hold, below. The exit code is written
    // only when false is returned.
    if (!slotNamed(name, &group, &slot)) {
        *exitCode = usageError(
                err,
                QStringLiteral("--font: %1 is no font%2; %3 holds %4")
                        .arg(name, didYouMean(nearestSlotName(name)), path, held.join(QStringLiteral(", "))));
        return false;
    }
    const auto match = std::find_if(sources.begin(), sources.end(), [&](const SlotSource &candidate) {
        return candidate.group == group && candidate.slot == slot;
    });
    if (match != sources.end()) {
        *source = *match;
        return true;
    }
    *exitCode = usageError(err,
                           QStringLiteral("--font: %1 holds no font %2; it holds %3")
                                   .arg(path, group->slot(slot).fontName(), held.join(QStringLiteral(", "))));
    return false;
}

// What is wrong with a --font as written, before any path is read: empty
// where a font's name goes, or more than two fonts. Empty when nothing is.
QString fontNameProblem(const QString &asked)
{
    const QString example = QStringLiteral("name one font such as c16.DZK, or a pair such as c16.DZK+e16.DZK");
    if (asked.trimmed().isEmpty())
        return QStringLiteral("--font: the name is empty; ") + example;
    // split() returns at least one part, so first() is always there. For a single name that part
    // is the whole text, already known not to be blank, so the last two tests concern pairs:
    // "+e16" has an empty first part and "c16+" an empty last one. "c16+e16+e24" gives three parts
    // and is refused by the count.
    const QStringList names = asked.split(QLatin1Char('+'));
    if (names.size() > 2)
        return QStringLiteral("--font: %1 names more than two fonts").arg(asked);
    if (names.first().trimmed().isEmpty())
        return QStringLiteral("--font: %1 has no font before the +; ").arg(asked) + example;
    if (names.size() == 2 && names.last().trimmed().isEmpty())
        return QStringLiteral("--font: %1 has no font after the +; ").arg(asked) + example;
    return QString();
}

} // namespace

QString ShowFont::name() const
{
    return isPair() ? source.fontName() + QLatin1Char('+') + codes.fontName() : source.fontName();
}

bool ShowFont::read(const QVector<GlyphKey> &keys, GlyphLine *line, QString *error) const
{
    return isPair() ? readPairLine(source, codes, keys, line, error) : readGlyphLine(source, keys, line, error);
}

// showOnTerminal() indexes the result by the position of a key, so there must be one entry per
// key. A single font has the same width for all of them; in a pair the width depends on the font a
// key is drawn from.
QVector<int> ShowFont::widths(const QVector<GlyphKey> &keys) const
{
    return isPair() ? pairWidths(source, codes, keys) : QVector<int>(keys.size(), source.layout().width);
}

// True means that drawing may go ahead, not that the exit code is 0: a file that ends inside its
// slots sets ExitFailed and still gives true, so callers have to pass exitCode on. The request
// needs at least one path, and its fonts must have passed fontNameProblem(), as more than two
// names in one entry are not refused here.
bool showSources(const GlyphRequest &request, QVector<ShowFont> *fonts, QTextStream &err, int *exitCode)
{
    const QString &path = request.paths.first();
    QVector<SlotSource> sources;
    if (!slotsOf(path, request.group, request.slot, &sources, err, exitCode))
        return false;
    fonts->clear();
    if (request.fonts.isEmpty()) {
        for (const SlotSource &source : qAsConst(sources))
            *fonts << ShowFont { source, SlotSource() };
    }
    // Entries follow the order of the options, and a font asked for twice is drawn twice.
    for (const QString &asked : request.fonts) {
        // "c16.DZK+e16.DZK": the device's line, in either order (see
        // fontNameProblem()).
        const QStringList names = asked.split(QLatin1Char('+'));
        ShowFont font;
        if (!sourceNamed(path, sources, names.first(), &font.source, err, exitCode))
            return false;
        if (names.size() == 2) {
            if (!sourceNamed(path, sources, names.last(), &font.codes, err, exitCode))
                return false;
            // Puts the Chinese font into source and the code font into codes, the order in which
            // readPairLine() and pairWidths() are given them. e16.DZK+c16.DZK thus becomes
            // c16.DZK+e16.DZK, in the printed name as well. The swap has to come before the test
            // for a pair below.
            if (font.source.layout().charset == GlyphLayout::Codes)
                std::swap(font.source, font.codes);
            if (!isPair(font.source, font.codes)) {
                *exitCode = usageError(err,
                                       QStringLiteral("--font: %1 is no pair; a pair is a Chinese font and a code font "
                                                      "of one height: c16.DZK+e16.DZK, c24.DZK+e24.DZK, "
                                                      "c32.DZK+e32.DZK or c48.DZK+e48.DZK")
                                               .arg(asked));
                return false;
            }
        }
        *fonts << font;
    }

    // A file that ends inside its slots is named; what is there is drawn.
    *exitCode = ExitOk;
    QString error;
    for (const ShowFont &font : qAsConst(*fonts)) {
        // All the fonts are measured before the first is drawn, so these messages come ahead of
        // the glyphs. The second source of a single font has no group and is passed over.
        for (const SlotSource &source : { font.source, font.codes }) {
            if (!source.group)
                continue;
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
        // A pair whose letters stand on different rows draws a line whose
        // Latin text floats above or sinks below the Chinese.
        int chineseBaseline = -1, codesBaseline = -1;
        // A baseline that stays at -1 gives no note, and neither does a failed lookup, whose error
        // is dropped: the note is advice and leaves the exit code alone. The baseline is counted
        // one past the last row of the capitals, hence the - 1 in the text: baselines of 13 and 14
        // are printed as rows 12 and 13.
        if (font.isPair() && capitalsBaseline(font.source, &chineseBaseline, &error)
            && capitalsBaseline(font.codes, &codesBaseline, &error) && chineseBaseline >= 0 && codesBaseline >= 0
            && chineseBaseline != codesBaseline)
            err << font.name() << ": the baselines differ: capitals end on row " << chineseBaseline - 1 << " in "
                << font.source.fontName() << " and on row " << codesBaseline - 1 << " in " << font.codes.fontName()
                << '\n';
    }
    return true;
}

// An empty result means no objection; otherwise it is the reason, which run() prints after "--png:
// ".
QString pictureTargetProblem(const QString &png, const QString &resolved)
{
    return foreignTargetProblem(png, resolved, QStringLiteral("the picture"), QStringLiteral("text.png"));
}

// Only a message: characters without a glyph do not change the exit code. The two fonts of a pair
// are reported separately, so that it is clear which of them lacks a character.
void reportLacking(const GlyphLine &line, QTextStream &err)
{
    if (!line.lacking.isEmpty())
        err << line.source.fontName() << " has no glyph for " << line.lacking.join(QLatin1Char(' ')) << '\n';
    if (!line.codesLacking.isEmpty())
        err << line.codes.fontName() << " has no glyph for " << line.codesLacking.join(QLatin1Char(' ')) << '\n';
}

namespace {

// Returns the exit code that showSources() left, not a plain ExitOk, so that a file cut short
// still counts as a failure after its glyphs were drawn. A read error ends the loop and leaves out
// the remaining fonts.
int runShowOnTerminal(const GlyphRequest &request, QTextStream &out, QTextStream &err)
{
    QVector<ShowFont> fonts;
    int exitCode = ExitOk;
    if (!showSources(request, &fonts, err, &exitCode))
        return exitCode;
    const QVector<GlyphKey> keys = glyphKeys(request.text);
    for (const ShowFont &font : qAsConst(fonts)) {
        if (!showOnTerminal(font, keys, out, err))
            return ExitFailed;
    }
    return exitCode;
}

// Both ways of drawing get the same checked request. The picture function is called with the
// request and both streams, and what it returns becomes the exit code of the command.
class ShowCommand : public Command
{
public:
    explicit ShowCommand(PictureShow picture)
        : m_picture(std::move(picture))
    {
    }

    QString name() const override { return QStringLiteral("show"); }
    QString summary() const override
    {
        return QStringLiteral("Draw a text in every font of an image, a folder or a font file.");
    }
    QString description() const override
    {
        return QStringLiteral("Draws --text in every font of an image, a folder of font files or a font file,\n"
                              "on the terminal or, with --png, into a picture. In the text, \\xHH stands for\n"
                              "the code HH (0x80 to 0xFF have no character).\n"
                              "\n"
                              "A --font of two fonts of one height, such as c16.DZK+e16.DZK, draws the text as\n"
                              "the device does: full-width characters from the Chinese font, the characters\n"
                              "below 0x80 and \\xHH codes from the code font.\n"
                              "\n"
                              "Example: typeloom-cli show small/ziku.bin --font c16 --text '点阵字库'\n"
                              "         typeloom-cli show large/c48.DZK --text '啊'\n"
                              "         typeloom-cli show small/ziku.bin --font c16.DZK+e16.DZK --text '字库 A1'");
    }
    QString arguments() const override { return QStringLiteral("PATH"); }
    QString exitStatus() const override
    {
        return QStringLiteral("  0  the text was drawn, on the terminal or into the picture\n"
                              "  1  the path could not be read, is empty, or ends before its slots do; or\n"
                              "     the picture was not written\n"
                              "  2  usage error, such as a file named neither as an image nor as a font\n"
                              "     file without --group or --slot, a --font that the path does not hold,\n"
                              "     or a --group or --slot that names none\n");
    }
    void addOptions(QCommandLineParser &parser) override
    {
        parser.addOptions({ groupOption, slotOption, m_text, m_font, m_png, m_scale });
    }
    QList<QCommandLineOption> pathOptions() const override { return { m_png }; }
    QStringList pathArguments() const override { return { QStringLiteral("PATH") }; }
    int run(const QCommandLineParser &parser, const QStringList &paths, QTextStream &out, QTextStream &err) override
    {
        // --font is not in this list because it may repeat; all its values are read below.
        const QString repeated = repeatedOption(parser, { groupOption, slotOption, m_text, m_png, m_scale });
        if (!repeated.isEmpty())
            return usageError(err, repeated);
        if (paths.isEmpty())
            return usageError(err,
                              QStringLiteral("show needs a path: an image, a folder of font files or a font file"));
        if (paths.size() > 1)
            return usageError(err, QStringLiteral("unexpected argument '%1': show takes one path").arg(paths.at(1)));
        GlyphRequest request;
        request.paths = paths;
        int exitCode = ExitOk;
        // groupGiven() and slotGiven() are handed err and the exit code, so nothing is added here
        // when they return false.
        if (!groupGiven(parser, &request.group, err, &exitCode))
            return exitCode;
        if (!slotGiven(parser, slotOption, &request.slot, err, &exitCode))
            return exitCode;
        request.text = parser.value(m_text);
        request.fonts = parser.values(m_font);
        // Done before the path is opened, so a badly written --font is reported even when the path
        // is wrong as well. showSources() splits the names on the strength of this check.
        for (const QString &font : qAsConst(request.fonts)) {
            const QString problem = fontNameProblem(font);
            if (!problem.isEmpty())
                return usageError(err, problem);
        }
        request.png = parser.value(m_png);
        // A picture named as one of the tool's own files; one reached
        // through links is refused when written.
        const QString named = request.png.isEmpty() ? QString() : pictureTargetProblem(request.png, QString());
        if (!named.isEmpty())
            return usageError(err, QStringLiteral("--png: ") + named);
        if (request.text.isEmpty())
            return usageError(err, QStringLiteral("show needs --text"));
        // Without the option request.scale keeps its initial value. "4x" fails in toInt(), while 0
        // and 65 fail the range. A valid scale without a picture is refused rather than ignored.
        if (parser.isSet(m_scale)) {
            bool number = false;
            request.scale = parser.value(m_scale).toInt(&number);
            if (!number || request.scale < 1 || request.scale > 64)
                return usageError(err, QStringLiteral("--scale: use a whole number from 1 to 64"));
            if (request.png.isEmpty())
                return usageError(err, QStringLiteral("--scale applies to --png only"));
        }
        // An empty --png counts as none, here and in the checks above, and the text then goes to
        // the terminal.
        return request.png.isEmpty() ? runShowOnTerminal(request, out, err) : m_picture(request, out, err);
    }

private:
    PictureShow m_picture;
    const QCommandLineOption m_text { QStringLiteral("text"), QStringLiteral("The text to draw."),
                                      QStringLiteral("text") };
    const QCommandLineOption m_font { QStringLiteral("font"),
                                      QStringLiteral("Draw only in this font (e.g. c16), or as the device "
                                                     "does in a pair (c16+e16); repeatable."),
                                      QStringLiteral("name") };
    const QCommandLineOption m_png { QStringLiteral("png"), QStringLiteral("Write a PNG picture instead."),
                                     QStringLiteral("file") };
    // No default is registered with the parser, so the 4 in this text has to match the initial
    // value of GlyphRequest's scale.
    const QCommandLineOption m_scale { QStringLiteral("scale"),
                                       QStringLiteral("With --png: pixels per glyph pixel (default 4)."),
                                       QStringLiteral("n") };
};

} // namespace

// The function is taken by value and moved into the command, which then owns it.
std::unique_ptr<Command> makeShowCommand(PictureShow picture)
{
    return std::make_unique<ShowCommand>(std::move(picture));
}
