/*
 * Checks how rendered glyphs become one-bit cells: placement and clipping, the ink box, the
 * baseline two slots share, box-drawing lines, the reduction of grey coverage, and which font
 * glyphs carry instructions. Qt Test calls a _data slot first and then runs its test once per row.
 * Bitmap rows are written as text, packed into memory by glyphBuffer(), handed to the renderer's
 * functions, and the resulting cell is turned back into text by cellRows() for comparison. The
 * last test differs: it opens installed fonts and compares glyphInstructions() with what FreeType
 * loads.
 */
#include "actions/render/boxdrawing.h"
#include "actions/render/fontchain.h"
#include "actions/render/glyphinstructions.h"
#include "actions/render/glyphplacement.h"
#include "actions/render/pairbaseline.h"
#include "actions/render/strokereduction.h"

#include <QtTest>

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H

// Where a glyph's pixels land in its cell: small bitmaps made by hand, laid
// out as FreeType hands them over, and the whole cell they give.
class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void placesGlyph_data();
    void placesGlyph();
    void findsInk_data();
    void findsInk();
    void sharesBaseline_data();
    void sharesBaseline();
    void boxLinesReachTheirEdges_data();
    void boxLinesReachTheirEdges();
    void reducesCoverage_data();
    void reducesCoverage();
    void instructionsAsFreeTypeFindsThem_data();
    void instructionsAsFreeTypeFindsThem();
};

namespace {

// A glyph: its rows, '#' and '.' for one-bit pixels, or coverages separated
// by spaces ("0 136 255") for grey and colour ones.
struct Glyph
{
    QStringList rows;
    // Left is the distance from the pen to the bitmap's first column, top the number of rows from
    // the baseline up to its first row. With the pen at column 2 and the baseline at 5, left 1 and
    // top 3 put the first pixel at column 3, row 2.
    int left = 0;
    int top = 0;
    int advance = 0;
    GlyphBitmap::Mode mode = GlyphBitmap::Mode::Mono;
    // The number of levels, not the highest one: with 5 the coverages run from 0 to 4.
    int greys = 256;
    bool bottomUp = false; // stored with a negative pitch
};

// The glyph's pixels as FreeType stores them. Each row is padded with two
// bytes, and the bits and bytes past its pixels are all set, so that only
// the pixels themselves can give ink.
QByteArray glyphBuffer(const Glyph &glyph, int *width, int *pitch)
{
    // Rows are first parsed into numbers, 0 or 1 for one-bit glyphs, so that a single loop below
    // can write every mode.
    const bool mono = glyph.mode == GlyphBitmap::Mode::Mono;
    QVector<QVector<int>> pixels;
    for (const QString &row : glyph.rows) {
        QVector<int> values;
        if (mono) {
            for (const QChar c : row)
                values << (c == QLatin1Char('#') ? 1 : 0);
        } else {
            for (const QString &value : row.split(QLatin1Char(' ')))
                values << value.toInt();
        }
        // The width is taken from the first row alone, so all rows of a glyph must be equally
        // long; a shorter one would be read past its end in the loop below.
        pixels << values;
    }
    *width = pixels.isEmpty() ? 0 : pixels.first().size();
    const int bytesPerPixel = glyph.mode == GlyphBitmap::Mode::Bgra ? 4 : 1;
    // Bytes that hold pixels, without the padding. A one-bit row of 11 columns uses (11 + 7) / 8 =
    // 2 bytes and gets a pitch of 4; four colour pixels use 16 and get 18.
    const int used = mono ? (*width + 7) / 8 : *width * bytesPerPixel;
    *pitch = used + 2;
    QByteArray buffer(*pitch * pixels.size(), char(0xFF));
    for (int y = 0; y < pixels.size(); ++y) {
        // Bottom up: the last row first.
        char *row = buffer.data() + (glyph.bottomUp ? pixels.size() - 1 - y : y) * *pitch;
        // One-bit pixels are set by OR, so the filling of ones has to be cleared first or blank
        // pixels would read as ink. The two padding bytes keep theirs.
        if (mono)
            std::fill(row, row + used, char(0));
        for (int x = 0; x < *width; ++x) {
            const int value = pixels.at(y).at(x);
            // The leftmost pixel is the highest bit of its byte: column 9 is bit 0x40 of byte 1.
            if (mono && value)
                row[x / 8] = char(uchar(row[x / 8]) | 0x80 >> (x % 8));
            // The value goes into the pixel's last byte: the only one for grey, the alpha for
            // BGRA. The three colour bytes stay at 0xFF, so code that took ink from them would
            // find it everywhere.
            if (!mono)
                row[x * bytesPerPixel + bytesPerPixel - 1] = char(value);
        }
        // The unused bits of a one-bit row's last byte.
        for (int x = *width; mono && x < used * 8; ++x)
            row[x / 8] = char(uchar(row[x / 8]) | 0x80 >> (x % 8));
    }
    // The sign changes only after the row offsets are computed with the positive pitch. The buffer
    // still starts at its lowest address, where a bottom-up glyph has its last row.
    if (glyph.bottomUp)
        *pitch = -*pitch;
    // The caller has to keep this array for as long as a GlyphBitmap points into it, since the
    // bitmap gets only the bare pointer.
    return buffer;
}

// The defaults describe the plain case: no shift, proportional, ink from half coverage, and no
// sliding up or down. A row of test data then names only what it is about.
CellFacts cellOf(int width, int height, int baseline, QPoint shift = QPoint(), bool fixedPitch = false,
                 int threshold = 128, bool fitRows = false)
{
    CellFacts cell;
    cell.fitRows = fitRows;
    cell.width = width;
    cell.height = height;
    cell.baseline = baseline;
    cell.shift = shift;
    cell.fixedPitch = fixedPitch;
    cell.threshold = threshold;
    return cell;
}

// Reads a finished cell back as text, in the packing that the drawing functions write: whole bytes
// per row, leftmost pixel in the highest bit. Bits past the cell's width are not looked at; a
// 12-column cell has two bytes a row and four such bits.
QStringList cellRows(const QByteArray &bits, const CellFacts &cell)
{
    const int bytesPerRow = (cell.width + 7) / 8;
    QStringList rows;
    for (int y = 0; y < cell.height; ++y) {
        QString row;
        for (int x = 0; x < cell.width; ++x)
            row += (uchar(bits.at(y * bytesPerRow + x / 8)) >> (7 - x % 8)) & 1 ? QLatin1Char('#') : QLatin1Char('.');
        rows << row;
    }
    return rows;
}

// An asymmetric glyph, so that a mirrored or flipped one shows.
const QStringList hook { "##.", "#.#", "#.." };
// A hollow square, the same in both directions, for cases where only the position matters.
const QStringList box { "####", "#..#", "#..#", "####" };

} // namespace

// Needed for these types to be test data columns, which hold their values in a QVariant. The macro
// specializes a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Glyph)
Q_DECLARE_METATYPE(CellFacts)
Q_DECLARE_METATYPE(PairSlotFit)

void TestPlacement::placesGlyph_data()
{
    QTest::addColumn<Glyph>("glyph");
    QTest::addColumn<CellFacts>("cell");
    QTest::addColumn<QStringList>("expected");
    // Whether any ink fell outside the cell; blank pixels outside do not count.
    QTest::addColumn<bool>("clipped");

    const Glyph fullWidth { box, 2, 5, 8 };
    // The pen starts at half the room the advance leaves. Here 8 - 8 = 0, so the ink begins at
    // column 2, its left, and at row 5 - 5 = 0.
    QTest::newRow("full-width character centred")
            << fullWidth << cellOf(8, 6, 5)
            << QStringList { "..####..", "..#..#..", "..#..#..", "..####..", "........", "........" } << false;
    QTest::newRow("proportional, centred on its advance")
            << Glyph { hook, 1, 3, 4 } << cellOf(8, 5, 5)
            << QStringList { "........", "........", "...##...", "...#.#..", "...#...." } << false;
    // Room of 8 - 5 = 3 gives pen 1 and first column 2. Negative room rounds down as well, to the
    // left: 6 - 9 = -3 gives pen -2, which the cases with advance 9 depend on.
    QTest::newRow("odd room rounds the pen down")
            << Glyph { hook, 1, 3, 5 } << cellOf(8, 5, 5)
            << QStringList { "........", "........", "..##....", "..#.#...", "..#....." } << false;
    QTest::newRow("below the baseline") << Glyph { hook, 1, 1, 4 } << cellOf(8, 5, 2)
                                        << QStringList { "........", "...##...", "...#.#..", "...#....", "........" }
                                        << false;
    // Pen -2 and left 6 put the three columns at 4 to 6, one past the last column, 5, so the glyph
    // moves left by one. The fixed-pitch case below has the same numbers and stays at column 4.
    QTest::newRow("slid in from the right: ink fits, advance does not")
            << Glyph { hook, 6, 3, 9 } << cellOf(6, 3, 3) << QStringList { "...##.", "...#.#", "...#.." } << false;
    QTest::newRow("slid in from the left")
            << Glyph { hook, -3, 3, 9 } << cellOf(6, 3, 3) << QStringList { "##....", "#.#...", "#....." } << false;
    QTest::newRow("box past the edge, ink fits at the pen: stays")
            << Glyph { { "##.." }, 2, 1, 4 } << cellOf(4, 1, 1) << QStringList { "..##" } << false;
    // The ink would stand at columns 4 and 5 and moves by two, to 2 and 3. Moving the whole
    // four-column box inside would take three and give ".##." instead.
    QTest::newRow("ink past the edge: slid just inside, not by its box")
            << Glyph { { ".##." }, 3, 1, 4 } << cellOf(4, 1, 1) << QStringList { "..##" } << false;
    QTest::newRow("fixed pitch keeps the pen position, clipped at the right")
            << Glyph { hook, 6, 3, 9 } << cellOf(6, 3, 3, QPoint(), true)
            << QStringList { "....##", "....#.", "....#." } << true;
    QTest::newRow("fixed pitch that fits, as proportional")
            << Glyph { hook, 1, 3, 4 } << cellOf(8, 3, 3, QPoint(), true)
            << QStringList { "...##...", "...#.#..", "...#...." } << false;
    // The glyph stands at columns -5 to -3, so the cell stays blank, and that is reported as
    // clipping.
    QTest::newRow("fixed pitch, clipped at the left") << Glyph { hook, -3, 3, 9 } << cellOf(6, 3, 3, QPoint(), true)
                                                      << QStringList { "......", "......", "......" } << true;
    QTest::newRow("wider than the cell: out on both sides alike")
            << Glyph { { "#.####.#" }, 0, 1, 8 } << cellOf(6, 1, 1) << QStringList { ".####." } << true;
    // The pen is -2, so the cell shows the glyph's columns 2 to 7: two are lost on the left and
    // one on the right. Eight columns of ink cannot fit in six, so nothing is slid.
    QTest::newRow("wider by an odd count: one more column out on the left")
            << Glyph { { "#.######." }, 0, 1, 9 } << cellOf(6, 1, 1) << QStringList { "######" } << true;
    QTest::newRow("clipped at the top") << Glyph { hook, 1, 5, 4 } << cellOf(8, 3, 3)
                                        << QStringList { "...#....", "........", "........" } << true;
    QTest::newRow("clipped at the bottom")
            << Glyph { hook, 1, 0, 4 } << cellOf(8, 3, 2) << QStringList { "........", "........", "...##..." } << true;
    // Positive shifts go right and down. Column 3 + 2 = 5, row 4 - 3 - 1 = 0.
    QTest::newRow("shift right and up") << Glyph { hook, 1, 3, 4 } << cellOf(8, 5, 4, QPoint(2, -1))
                                        << QStringList { ".....##.", ".....#.#", ".....#..", "........", "........" }
                                        << false;
    // The shift comes after the sliding and is not undone by it: column 3 - 4 = -1 stays outside
    // although the ink would fit the cell.
    QTest::newRow("shift clips at the left") << Glyph { hook, 1, 3, 4 } << cellOf(8, 3, 3, QPoint(-4, 0))
                                             << QStringList { "#.......", ".#......", "........" } << true;
    QTest::newRow("shift clips at the right") << Glyph { hook, 1, 3, 4 } << cellOf(8, 3, 3, QPoint(4, 0))
                                              << QStringList { ".......#", ".......#", ".......#" } << true;
    QTest::newRow("shift down clips at the bottom") << Glyph { hook, 1, 3, 4 } << cellOf(8, 3, 3, QPoint(0, 1))
                                                    << QStringList { "........", "...##...", "...#.#.." } << true;
    // The bitmap starts at column -1, but that column is blank and the ink lands in column 0.
    QTest::newRow("blank pixels outside the cell are no clipping")
            << Glyph { { ".#.", ".#." }, -1, 2, 3 } << cellOf(3, 2, 2, QPoint(), true) << QStringList { "#..", "#.." }
            << false;
    QTest::newRow("nothing to draw") << Glyph { {}, 0, 0, 4 } << cellOf(8, 2, 1)
                                     << QStringList { "........", "........" } << false;
    QTest::newRow("two bytes a row") << Glyph { box, 3, 4, 6 } << cellOf(12, 4, 4)
                                     << QStringList { "......####..", "......#..#..", "......#..#..", "......####.." }
                                     << false;
    // Eleven columns starting at column 3 end at column 13, so both source bytes are split across
    // the cell's bytes. A copy by whole bytes would show here.
    QTest::newRow("rows of two bytes, off the cell's bytes")
            << Glyph { { "##.#######.", "#.........#" }, 3, 2, 16 } << cellOf(16, 2, 2)
            << QStringList { "...##.#######...", "...#.........#.." } << false;
    QTest::newRow("rows stored bottom up")
            << Glyph { hook, 1, 3, 4, GlyphBitmap::Mode::Mono, 256, true } << cellOf(8, 3, 3)
            << QStringList { "...##...", "...#.#..", "...#...." } << false;

    const QStringList grey { "0 127 128 255", "100 99 1 0" };
    // The default threshold is 128 and is itself ink: 127 stays blank, 128 is drawn. The next
    // three cases move the threshold over the same coverages.
    QTest::newRow("grey: ink from half coverage") << Glyph { grey, 0, 2, 4, GlyphBitmap::Mode::Grey } << cellOf(4, 2, 2)
                                                  << QStringList { "..##", "...." } << false;
    QTest::newRow("grey: ink from the threshold")
            << Glyph { grey, 0, 2, 4, GlyphBitmap::Mode::Grey } << cellOf(4, 2, 2, QPoint(), false, 100)
            << QStringList { ".###", "#..." } << false;
    QTest::newRow("grey: threshold 1 takes any coverage")
            << Glyph { grey, 0, 2, 4, GlyphBitmap::Mode::Grey } << cellOf(4, 2, 2, QPoint(), false, 1)
            << QStringList { ".###", "###." } << false;
    QTest::newRow("grey: threshold 255 only full coverage")
            << Glyph { grey, 0, 2, 4, GlyphBitmap::Mode::Grey } << cellOf(4, 2, 2, QPoint(), false, 255)
            << QStringList { "...#", "...." } << false;
    QTest::newRow("grey: across the cell's bytes")
            << Glyph { { "255 0 200 100", "0 129 0 255" }, 6, 2, 12, GlyphBitmap::Mode::Grey } << cellOf(12, 2, 2)
            << QStringList { "......#.#...", ".......#.#.." } << false;
    // Level 2 of 0 to 4 is 2 * 255 / 4 = 127 when rounded down, just under the threshold of 128;
    // level 3 is 191. Rounding to nearest would turn the middle pixel into ink.
    QTest::newRow("grey: five levels scaled to 255") << Glyph { { "0 1 2 3 4" }, 0, 1, 5, GlyphBitmap::Mode::Grey, 5 }
                                                     << cellOf(5, 1, 1) << QStringList { "...##" } << false;
    // The shift puts the column of 50s at -1. Below the threshold it is not ink, so losing it is
    // not reported.
    QTest::newRow("grey: faint ink outside the cell is no clipping")
            << Glyph { { "50 255", "50 255" }, 0, 2, 2, GlyphBitmap::Mode::Grey } << cellOf(2, 2, 2, QPoint(-1, 0))
            << QStringList { "#.", "#." } << false;
    // Fitted outlines: ink that fits the cell's height is slid inside.
    auto fitted = [](int width, int height, int baseline, QPoint shift = QPoint()) {
        // The same cell as the other cases use, with fitRows set.
        return cellOf(width, height, baseline, shift, false, 128, true);
    };
    QTest::newRow("fitted: below the cell, slid up") << Glyph { hook, 1, 1, 4 } << fitted(8, 3, 1)
                                                     << QStringList { "...##...", "...#.#..", "...#...." } << false;
    // The first row would be 3 - 5 = -2; all three rows fit the cell's height, so the glyph moves
    // down by two.
    QTest::newRow("fitted: above the cell, slid down") << Glyph { hook, 1, 5, 4 } << fitted(8, 3, 3)
                                                       << QStringList { "...##...", "...#.#..", "...#...." } << false;
    // Four bitmap rows do not fit in two, but the ink takes only two of them. It would stand at
    // rows -2 and -1 and moves down to 0 and 1.
    QTest::newRow("fitted: blank rows of the bitmap may stay outside")
            << Glyph { { "...", "##.", "#.#", "..." }, 1, 3, 4 } << fitted(8, 2, 0)
            << QStringList { "...##...", "...#.#.." } << false;
    // Three rows of ink cannot fit in two, so the glyph stays at row 2 - 3 = -1 and loses its
    // first row.
    QTest::newRow("fitted: taller than the cell, clipped where it stands")
            << Glyph { hook, 1, 3, 4 } << fitted(8, 2, 2) << QStringList { "...#.#..", "...#...." } << true;
    QTest::newRow("fitted, in the cell already: not moved")
            << Glyph { hook, 1, 3, 4 } << fitted(8, 5, 4)
            << QStringList { "........", "...##...", "...#.#..", "...#....", "........" } << false;
    QTest::newRow("colour: ink from its alpha")
            << Glyph { { "0 200 90 255" }, 0, 1, 4, GlyphBitmap::Mode::Bgra } << cellOf(4, 1, 1, QPoint(), false, 100)
            << QStringList { ".#.#" } << false;
}

void TestPlacement::placesGlyph()
{
    QFETCH(Glyph, glyph);
    QFETCH(CellFacts, cell);
    QFETCH(QStringList, expected);
    QFETCH(bool, clipped);

    GlyphBitmap bitmap;
    // Fills in the width and pitch too. The array is a local of the whole test because the bitmap
    // points into it.
    const QByteArray buffer = glyphBuffer(glyph, &bitmap.width, &bitmap.pitch);
    bitmap.rows = glyph.rows.size();
    bitmap.buffer = reinterpret_cast<const unsigned char *>(buffer.constData());
    bitmap.mode = glyph.mode;
    bitmap.greys = glyph.greys;
    bitmap.left = glyph.left;
    bitmap.top = glyph.top;
    bitmap.advance = glyph.advance;

    // Zeroed beforehand, as the expected rows take every pixel that the glyph does not draw to be
    // blank.
    QByteArray bits((cell.width + 7) / 8 * cell.height, '\0');
    QCOMPARE(placeGlyph(bitmap, cell, bits.data()), clipped);
    QCOMPARE(cellRows(bits, cell), expected);
}

void TestPlacement::findsInk_data()
{
    QTest::addColumn<Glyph>("glyph");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<QRect>("ink"); // columns and rows; empty for none

    QTest::newRow("blank") << Glyph { { "...", "..." } } << 128 << QRect();
    QTest::newRow("nothing at all") << Glyph {} << 128 << QRect();
    QTest::newRow("blank rows and columns around it")
            << Glyph { { "....", ".#..", "..#.", "...." } } << 128 << QRect(1, 1, 2, 2);
    // The ink is in the top row, which is stored last. Reading the rows in memory order would
    // report row 2 instead of 0.
    QTest::newRow("rows stored bottom up")
            << Glyph { { "#..", "...", "..." }, 0, 0, 0, GlyphBitmap::Mode::Mono, 256, true } << 128
            << QRect(0, 0, 1, 1);
    QTest::newRow("grey below the threshold is no ink")
            << Glyph { { "0 90 0", "0 200 0" }, 0, 0, 0, GlyphBitmap::Mode::Grey } << 128 << QRect(1, 1, 1, 1);
    // The 90 in the first row now counts, so the box begins a row higher and is two rows tall.
    QTest::newRow("grey at the threshold is")
            << Glyph { { "0 90 0", "0 200 0" }, 0, 0, 0, GlyphBitmap::Mode::Grey } << 90 << QRect(1, 0, 1, 2);
}

void TestPlacement::findsInk()
{
    QFETCH(Glyph, glyph);
    QFETCH(int, threshold);
    QFETCH(QRect, ink);

    // The ink box is counted in the bitmap's own columns and rows, so left, top and advance are
    // not filled in here.
    GlyphBitmap bitmap;
    const QByteArray buffer = glyphBuffer(glyph, &bitmap.width, &bitmap.pitch);
    bitmap.rows = glyph.rows.size();
    bitmap.buffer = reinterpret_cast<const unsigned char *>(buffer.constData());
    bitmap.mode = glyph.mode;
    bitmap.greys = glyph.greys;

    const InkBox box = inkBox(bitmap, threshold);
    // For a blank glyph only the emptiness is compared; the box's columns and rows are checked
    // when there is ink.
    QCOMPARE(box.isEmpty(), ink.isEmpty());
    if (!ink.isEmpty()) {
        QCOMPARE(QRect(box.firstColumn, box.firstRow, box.width(), box.height()), ink);
    }
}

void TestPlacement::sharesBaseline_data()
{
    QTest::addColumn<PairSlotFit>("chinese");
    QTest::addColumn<PairSlotFit>("latin");
    QTest::addColumn<int>("baseline");

    // In a 16-row cell: ideographs 14 rows above their baseline and 2
    // below, letters 10 above and 5 below. On row 12 the ideographs keep
    // 12/14 of their size and the letters 4/5, the most both keep.
    const PairSlotFit ideographs { 14, 14, 2, true };
    const PairSlotFit letters { 11, 10, 5, true };
    // The neighbouring rows are worse: on row 11 the ideographs keep only 11/14, about 0.79, and
    // on row 13 the letters keep 3/5, against 4/5 for the letters on row 12.
    QTest::newRow("both fitted: the row that shrinks them least") << ideographs << letters << 12;
    // Both slots need 14 rows above and 2 below, which fill the 16 exactly on row 14. The first
    // number of a PairSlotFit is the slot's own baseline, and the 13 of the code slot gives way.
    QTest::newRow("alike: the Chinese slot's own") << ideographs << PairSlotFit { 13, 14, 2, true } << 14;
    QTest::newRow("a strike in the Chinese slot keeps its own") << PairSlotFit { 14, 14, 2, false } << letters << 14;
    QTest::newRow("a strike in the code slot keeps its own") << ideographs << PairSlotFit { 12, 12, 4, false } << 12;
    // The last member tells a fitted outline from a strike. With no outline to adapt, there is no
    // row to share and the answer is -1.
    QTest::newRow("two strikes: none shared")
            << PairSlotFit { 14, 14, 2, false } << PairSlotFit { 12, 12, 4, false } << -1;
}

void TestPlacement::sharesBaseline()
{
    QFETCH(PairSlotFit, chinese);
    QFETCH(PairSlotFit, latin);
    QFETCH(int, baseline);

    QCOMPARE(sharedBaseline(chinese, latin, 16), baseline);
}

void TestPlacement::boxLinesReachTheirEdges_data()
{
    QTest::addColumn<uint>("character");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("edges"); // Left, Right, Top, Bottom: the edges it reaches
    QTest::addColumn<int>("thickness"); // its pixels on each of them

    const struct
    {
        char32_t character;
        const char *edges;
        bool heavy;
    } lines[] = { { U'─', "LR", false }, { U'━', "LR", true },    { U'│', "TB", false },
                  { U'┃', "TB", true },  { U'┼', "LRTB", false }, { U'┌', "RB", false },
                  { U'┐', "LB", false }, { U'└', "RT", false },   { U'┘', "LT", false } };
    // A square cell in two sizes and a half-width one, where the width differs from the height the
    // line thickness is taken from.
    for (const QSize cell : { QSize(16, 16), QSize(48, 48), QSize(8, 16) }) {
        const int light = lightLine(cell.height(), 0);
        for (const auto &line : lines) {
            // The size is part of the row's name because the same characters come back for each
            // cell.
            QTest::addRow("%s in %dx%d", QString(QChar(uint(line.character))).toUtf8().constData(), cell.width(),
                          cell.height())
                    << uint(line.character) << cell.width() << cell.height() << QString(line.edges)
                    << (line.heavy ? 2 * light : light);
        }
    }
}

void TestPlacement::boxLinesReachTheirEdges()
{
    QFETCH(uint, character);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, edges);
    QFETCH(int, thickness);

    QByteArray bits((width + 7) / 8 * height, '\0');
    drawBoxCharacter(char32_t(character), width, height, lightLine(height, 0), bits.data());
    // The same packing as cellRows() reads, but giving 0 or 1 so that the results can be added up.
    const auto ink = [&](int x, int y) { return (uchar(bits.at(y * ((width + 7) / 8) + x / 8)) >> (7 - x % 8)) & 1; };
    int left = 0, right = 0, top = 0, bottom = 0;
    // Counts the ink on the cell's outermost columns and rows. A line that stops one pixel short
    // of its edge gives 0 there, and would leave a gap between neighbouring cells.
    for (int y = 0; y < height; ++y) {
        left += ink(0, y);
        right += ink(width - 1, y);
    }
    for (int x = 0; x < width; ++x) {
        top += ink(x, 0);
        bottom += ink(x, height - 1);
    }
    // An edge that is not listed must have no ink at all, so a corner piece with a stray arm fails
    // as well.
    QCOMPARE(left, edges.contains('L') ? thickness : 0);
    QCOMPARE(right, edges.contains('R') ? thickness : 0);
    QCOMPARE(top, edges.contains('T') ? thickness : 0);
    QCOMPARE(bottom, edges.contains('B') ? thickness : 0);
    // Lines through the middle: a glyph and its mirror image join.
    if (edges.contains('L') && edges.contains('R')) {
        // Equal counts are not enough: two halves of the right thickness, one a row higher than
        // the other, would pass them. Each row has to agree at both ends.
        for (int y = 0; y < height; ++y)
            QCOMPARE(ink(0, y), ink(width - 1, y));
    }
}

void TestPlacement::reducesCoverage_data()
{
    QTest::addColumn<QStringList>("coverage"); // per row, separated by spaces
    QTest::addColumn<QStringList>("ink");

    QTest::newRow("a solid stroke stays")
            << QStringList { "0 255 0", "0 255 0", "0 255 0" } << QStringList { ".#.", ".#.", ".#." };
    // Both columns pass half coverage, so a plain threshold of 128 would draw the stroke two
    // pixels wide. Only the stronger column, 240, is kept.
    QTest::newRow("a stroke across two columns is one pixel wide")
            << QStringList { "0 240 150 0", "0 240 150 0", "0 240 150 0" } << QStringList { ".#..", ".#..", ".#.." };
    QTest::newRow("a thin stroke with no solid pixel is kept")
            << QStringList { "0 140 120 0", "0 140 120 0", "0 140 120 0" } << QStringList { ".#..", ".#..", ".#.." };
    // The same coverage of 100 that mends a stroke two cases below is dropped here, where it has
    // no solid pixel beside it.
    QTest::newRow("faint fringes alone are no ink")
            << QStringList { "0 100 0", "0 90 0" } << QStringList { "...", "..." };
    QTest::newRow("a weak pixel mends a broken stroke")
            << QStringList { "255 255 100 255 255" } << QStringList { "#####" };
    // Any ink in the middle row would join the two bars, so its 90s and 100s stay blank. In the
    // next case 200 is strong enough to be drawn there, while the 100 beside it is not.
    QTest::newRow("two close strokes keep the counter between them")
            << QStringList { "255 255 255 255", "90 100 100 90", "255 255 255 255" }
            << QStringList { "####", "....", "####" };
    QTest::newRow("a stroke crossing the gap is kept")
            << QStringList { "255 255 255 255", "90 200 100 90", "255 255 255 255" }
            << QStringList { "####", ".#..", "####" };
    // Alone, 200 is well past half coverage, but drawing it would complete a 2x2 block.
    QTest::newRow("a weak pixel makes no solid 2x2 block")
            << QStringList { "255 255", "255 200" } << QStringList { "##", "#." };
    QTest::newRow("weak pixels do not widen a stroke")
            << QStringList { "255 200", "255 200", "255 200" } << QStringList { "#.", "#.", "#." };
}

// Thresholds as the renderer uses them for glyphs without instructions.
void TestPlacement::reducesCoverage()
{
    QFETCH(QStringList, coverage);
    QFETCH(QStringList, ink);

    // Filled row after row into one flat list, with the width overwritten by each row, so the rows
    // have to be equally long. Pixel x, y is then found at y * width + x, in the result too.
    CoverageGrid grid;
    for (const QString &row : coverage) {
        const QStringList values = row.split(QLatin1Char(' '));
        grid.width = values.size();
        for (const QString &value : values)
            grid.coverage.push_back(value.toInt());
        ++grid.rows;
    }
    const std::vector<unsigned char> pixels = reduceCoverage(grid, 224, 64, 128);
    QStringList rows;
    for (int y = 0; y < grid.rows; ++y) {
        QString row;
        for (int x = 0; x < grid.width; ++x)
            row += pixels[size_t(y * grid.width + x)] ? QLatin1Char('#') : QLatin1Char('.');
        rows << row;
    }
    QCOMPARE(rows, ink);
}

void TestPlacement::instructionsAsFreeTypeFindsThem_data()
{
    QTest::addColumn<QString>("font");

    // Simple glyphs with and without instructions, and composites of both.
    QTest::newRow("DejaVu Sans") << QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // The paths are fixed, and a font that cannot be opened fails its row; it is not skipped.
    QTest::newRow("DejaVu Sans Mono") << QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    // Ideographs made of shared parts, none with instructions.
    QTest::newRow("WenQuanYi Micro Hei") << QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc:0");
}

// Every glyph the glyph table says has no instructions (or has some) is one
// that FreeType, loading it hinted, finds without (or with) them; asked
// twice, the answer kept with the face is the same.
void TestPlacement::instructionsAsFreeTypeFindsThem()
{
    QFETCH(QString, font);

    FontChain chain;
    QString error;
    QVERIFY2(chain.open({ font }, &error), qPrintable(error));
    FT_Face face = chain.fonts().front().face;
    // FreeType needs a size before it can load a hinted outline. A width of 0 means the same as
    // the height.
    QCOMPARE(FT_Set_Pixel_Sizes(face, 0, 16), 0);
    int none = 0, some = 0;
    for (long glyph = 0; glyph < face->num_glyphs; ++glyph) {
        const GlyphInstructions read = glyphInstructions(face, unsigned(glyph));
        QCOMPARE(glyphInstructions(face, unsigned(glyph)), read);
        if (read == GlyphInstructions::Unknown)
            continue;
        // Loading replaces what is in the face's glyph slot, so the slot has to be read before the
        // next load. The flag picks the hinting for one-bit output and does not render, so an
        // outline stays an outline.
        QCOMPARE(FT_Load_Glyph(face, FT_UInt(glyph), FT_LOAD_TARGET_MONO), 0);
        // control_len is the length in bytes of the instructions FreeType found for the loaded
        // glyph.
        const bool without = face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->control_len == 0;
        // Catches both errors: instructions reported as missing that are there, and the reverse.
        // Glyphs answered with Unknown were passed over above and count on neither side.
        if (without != (read == GlyphInstructions::None))
            QFAIL(qPrintable(QStringLiteral("glyph %1: FreeType finds %2 instructions")
                                     .arg(glyph)
                                     .arg(face->glyph->control_len)));
        ++(without ? none : some);
    }
    // Without these minimums the loop would pass even if every answer were Unknown. The second one
    // leaves out the font whose glyphs have no instructions.
    QVERIFY(none > 100);
    QVERIFY(font.contains(QLatin1String("wqy")) || some > 100);
    // One past the last glyph: an index outside the font gets Unknown, not None.
    QCOMPARE(glyphInstructions(face, unsigned(face->num_glyphs)), GlyphInstructions::Unknown);
}

// Makes a main() without an application object, as the tests need no event loop or window system.
QTEST_APPLESS_MAIN(TestPlacement)
#include "tst_placement.moc"
