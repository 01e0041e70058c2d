/*
 * Holds the tables of drawing tools and whole-glyph changes, with the helpers that turn their raw
 * C strings into what a user sees. The rows store untranslated text marked with QT_TRANSLATE_NOOP:
 * toolText() translates it when asked, and stepName() then strips a menu text down to plain words.
 * toolIcon() draws a row's picture, and drawingTool() and wholeGlyphChange() find a row by its
 * enum value. The tables are built on first use and not changed afterwards, so references to their
 * rows stay good while the program runs.
 */
#include "viewer/glyphtooltable.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// The tool bar's pictures, 12 × 12.
const char pencilIcon[] = "........##..\n"
                          ".......#..#.\n"
                          "......#..#..\n"
                          ".....#..#...\n"
                          "....#..#....\n"
                          "...#..#.....\n"
                          "..#..#......\n"
                          ".#.##.......\n"
                          ".###........\n"
                          "##..........\n"
                          "............\n"
                          "............";
const char eraserIcon[] = "............\n"
                          "............\n"
                          "............\n"
                          ".##########.\n"
                          ".#####....#.\n"
                          ".#####....#.\n"
                          ".#####....#.\n"
                          ".##########.\n"
                          "............\n"
                          "............\n"
                          "############\n"
                          "............";
const char lineIcon[] = "..........##\n"
                        ".........##.\n"
                        "........##..\n"
                        ".......##...\n"
                        "......##....\n"
                        ".....##.....\n"
                        "....##......\n"
                        "...##.......\n"
                        "..##........\n"
                        ".##.........\n"
                        "##..........\n"
                        "#...........";
const char rectangleIcon[] = "............\n"
                             "............\n"
                             "############\n"
                             "#..........#\n"
                             "#..........#\n"
                             "#..........#\n"
                             "#..........#\n"
                             "#..........#\n"
                             "#..........#\n"
                             "############\n"
                             "............\n"
                             "............";
const char filledRectangleIcon[] = "............\n"
                                   "............\n"
                                   "############\n"
                                   "############\n"
                                   "############\n"
                                   "############\n"
                                   "############\n"
                                   "############\n"
                                   "############\n"
                                   "############\n"
                                   "............\n"
                                   "............";
const char fillIcon[] = ".....#......\n"
                        "....#.#.....\n"
                        "...#...#....\n"
                        "..#.....#...\n"
                        ".#.......#..\n"
                        "#.........#.\n"
                        ".#.......###\n"
                        "..#.....####\n"
                        "...#...#####\n"
                        "....#.#..###\n"
                        ".....#...###\n"
                        "..........#.";
const char invertIcon[] = "############\n"
                          "#.....######\n"
                          "#.....######\n"
                          "#.....######\n"
                          "#.....######\n"
                          "#.....######\n"
                          "#.....######\n"
                          "#.....######\n"
                          "#.....######\n"
                          "#.....######\n"
                          "#.....######\n"
                          "############";
const char mirrorIcon[] = ".....##.....\n"
                          "#.........##\n"
                          "##...##..###\n"
                          "###.....####\n"
                          "####.##.####\n"
                          "#####..#####\n"
                          "####.##.####\n"
                          "###.....####\n"
                          "##...##..###\n"
                          "#.........##\n"
                          ".....##.....\n"
                          "............";
const char flipIcon[] = "############\n"
                        ".##########.\n"
                        "..########..\n"
                        "...######...\n"
                        "....####....\n"
                        "#.#.#..#.#.#\n"
                        "....#..#....\n"
                        "...#....#...\n"
                        "..#......#..\n"
                        ".#........#.\n"
                        "############\n"
                        "............";

} // namespace

// The order of the rows matters beyond the menu: drawingTool() falls back on the first. The macro
// leaves each text as it is and only lets the translation tools collect it, so a new row needs it
// around all three of its texts, with the same context toolText() uses. The eraser's two steps
// carry the same name, as either button erases with it.
const QVector<DrawingTool> &drawingTools()
{
    // The keys are a pixel editor's: single letters, which act only in the
    // editing pane (in the grid, typing a glyph's label jumps to it).
    static const QVector<DrawingTool> tools {
        { GlyphTool::Pencil, QT_TRANSLATE_NOOP("GlyphToolTable", "&Pencil"), "B",
          QT_TRANSLATE_NOOP("GlyphToolTable", "Draw"), QT_TRANSLATE_NOOP("GlyphToolTable", "Erase"), pencilIcon },
        { GlyphTool::Eraser, QT_TRANSLATE_NOOP("GlyphToolTable", "&Eraser"), "E",
          QT_TRANSLATE_NOOP("GlyphToolTable", "Erase"), QT_TRANSLATE_NOOP("GlyphToolTable", "Erase"), eraserIcon },
        { GlyphTool::Line, QT_TRANSLATE_NOOP("GlyphToolTable", "&Line"), "L",
          QT_TRANSLATE_NOOP("GlyphToolTable", "Draw a line"), QT_TRANSLATE_NOOP("GlyphToolTable", "Erase a line"),
          lineIcon },
        { GlyphTool::Rectangle, QT_TRANSLATE_NOOP("GlyphToolTable", "&Rectangle"), "U",
          QT_TRANSLATE_NOOP("GlyphToolTable", "Draw a rectangle"),
          QT_TRANSLATE_NOOP("GlyphToolTable", "Erase a rectangle"), rectangleIcon },
        { GlyphTool::FilledRectangle, QT_TRANSLATE_NOOP("GlyphToolTable", "F&illed Rectangle"), "Shift+U",
          QT_TRANSLATE_NOOP("GlyphToolTable", "Draw a filled rectangle"),
          QT_TRANSLATE_NOOP("GlyphToolTable", "Erase a filled rectangle"), filledRectangleIcon },
        { GlyphTool::Fill, QT_TRANSLATE_NOOP("GlyphToolTable", "&Flood Fill"), "G",
          QT_TRANSLATE_NOOP("GlyphToolTable", "Fill with ink"), QT_TRANSLATE_NOOP("GlyphToolTable", "Fill with paper"),
          fillIcon },
    };
    return tools;
}

// These rows need no step texts, as the undo step is derived from the menu text. The first row,
// Invert, is what wholeGlyphChange() returns for a value that has no row.
const QVector<WholeGlyphChange> &wholeGlyphChanges()
{
    static const QVector<WholeGlyphChange> changes {
        { GlyphTransform::Invert, QT_TRANSLATE_NOOP("GlyphToolTable", "In&vert"), "Ctrl+I", invertIcon },
        { GlyphTransform::Mirror, QT_TRANSLATE_NOOP("GlyphToolTable", "&Mirror Left and Right"), "Shift+H",
          mirrorIcon },
        { GlyphTransform::Flip, QT_TRANSLATE_NOOP("GlyphToolTable", "Flip &Top and Bottom"), "Shift+V", flipIcon },
    };
    return changes;
}

// Returns a reference into the static table, so nothing is copied and the caller may keep it.
const DrawingTool &drawingTool(GlyphTool tool)
{
    const QVector<DrawingTool> &tools = drawingTools();
    const auto row = std::find_if(tools.begin(), tools.end(), [tool](const DrawingTool &t) { return t.tool == tool; });
    // A tool without a row gets the pencil's instead of a dereferenced end iterator. first() needs
    // a table that is not empty, which the fixed rows ensure.
    return row != tools.end() ? *row : tools.first();
}

const WholeGlyphChange &wholeGlyphChange(GlyphTransform transform)
{
    const QVector<WholeGlyphChange> &changes = wholeGlyphChanges();
    const auto row = std::find_if(changes.begin(), changes.end(),
                                  [transform](const WholeGlyphChange &c) { return c.transform == transform; });
    // As in drawingTool(), a missing row yields the first one, so a transform added to the enum
    // alone would show Invert's text, keys and icon.
    return row != changes.end() ? *row : changes.first();
}

// The lookup happens at each call, so a text follows the translator installed at that moment;
// without a translation the English source text comes back. The context must be spelled as in the
// rows' QT_TRANSLATE_NOOP, or no text would be found.
QString toolText(const char *text)
{
    return QCoreApplication::translate("GlyphToolTable", text);
}

// Works in three passes: drop a bracketed keyboard mark whole, drop the remaining single '&'
// marks, then cut a closing ellipsis and outer spaces. It expects text already translated, since
// the bracketed form comes from translations.
QString stepName(const QString &menuText)
{
    QString name = menuText;
    // "(&M)" after words that have no such letter, as Chinese menus mark it.
    static const QRegularExpression marked(QStringLiteral("\\(&[^&]\\)"));
    // This must come before the loop below: once the '&' was gone, "(M)" would no longer match and
    // would stay in the name.
    name.remove(marked);
    QString plain;
    // "F&illed Rectangle" becomes "Filled Rectangle", and "A && B" becomes "A & B", because the
    // character after a '&' is copied without being examined. A '&' at the very end has nothing to
    // mark and is kept.
    for (int i = 0; i < name.size(); ++i) {
        if (name.at(i) == QLatin1Char('&') && i + 1 < name.size())
            ++i; // "&&" stands for one '&'
        plain += name.at(i);
    }
    // Only the single character "…" is cut; three separate full stops would stay.
    if (plain.endsWith(QStringLiteral("…")))
        plain.chop(1);
    // Trimming last also removes a space that the earlier steps laid bare: "Open (&O)…" turns into
    // "Open …", then "Open ", then "Open".
    return plain.trimmed();
}

// Needs a running QApplication, for the palette and for QPixmap. The ink colour is fixed when the
// icon is made, so after a change of palette the icon has to be made again to match.
QIcon toolIcon(const char *icon)
{
    // The pictures have no line break after their last row, so the split yields exactly 12 rows;
    // one more '\n' would add an empty row and make the image 13 high.
    const QStringList rows = QString::fromLatin1(icon).split(QLatin1Char('\n'));
    QImage picture(rows.first().size(), rows.size(), QImage::Format_ARGB32);
    // A new QImage has undefined contents, so the pixels that the loop skips must be cleared
    // first.
    picture.fill(Qt::transparent);
    // rgb() gives the colour with full opacity, so ink is solid on the transparent ground.
    const QRgb ink = QApplication::palette().color(QPalette::WindowText).rgb();
    for (int y = 0; y < rows.size(); ++y) {
        // The first row sets the width. A longer row is cut there, since setPixel() must stay
        // inside the image, and a shorter one leaves the rest transparent.
        for (int x = 0; x < rows.at(y).size() && x < picture.width(); ++x) {
            if (rows.at(y).at(x) == QLatin1Char('#'))
                picture.setPixel(x, y, ink);
        }
    }
    // Scaling without smoothing is the default, so each pixel of the 12 × 12 picture becomes a
    // sharp 2 × 2 block of a 24 × 24 icon.
    return QIcon(QPixmap::fromImage(picture.scaled(picture.size() * 2)));
}
