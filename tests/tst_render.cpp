#include "actions/files/fileprobe.h"
#include "actions/glyphs/charactermap.h"
#include "actions/provenance/glyphsources.h"
#include "model/fontslots.h"
#include "model/gb2312set.h"
#include "tests/testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>

#include <unistd.h>

// typeloom-cli render, on bitmap fonts that the test writes itself (BDF is
// plain text), so that every bit it must give is known, and on an outline
// font from a Debian package.
class TestRender : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void bitmapGlyphsLandInTheirCells_data();
    void bitmapGlyphsLandInTheirCells();
    void reportNamesWhatIsLost();
    void fallbackChain_data();
    void fallbackChain();
    void outlineFontStandsOnOneBaseline_data();
    void outlineFontStandsOnOneBaseline();
    void renderedFilesBuildInFull();
    void glyphThatFailsToLoad_data();
    void glyphThatFailsToLoad();
    void sizeFillsTheCell_data();
    void sizeFillsTheCell();
    void strikePlacedByItsOwnBox_data();
    void strikePlacedByItsOwnBox();
    void strikeGlyphKeepsItsPenPosition_data();
    void strikeGlyphKeepsItsPenPosition();
    void pairStandsOnOneBaseline_data();
    void pairStandsOnOneBaseline();
    void boxDrawingLinesJoin();
    void fallbackMatchesTheMainFontsInk();
    void blankGlyphs_data();
    void blankGlyphs();
    void bold_data();
    void bold();
    void emboldeningThatFails();
    void refused_data();
    void refused();
    void listFonts();
    void namesWithoutFamilyRefused_data();
    void namesWithoutFamilyRefused();
    void upperCodes_data();
    void upperCodes();
    void installedFileWithFace_data();
    void installedFileWithFace();
    void gb2312AndExtraPositions_data();
    void gb2312AndExtraPositions();
    void fontsPerSlotGroup_data();
    void fontsPerSlotGroup();
    void sameBytesOnOneThreadOrMany();
    void glyphSourcesKeepRuns();
    void explainSaysWhereGlyphsCameFrom_data();
    void explainSaysWhereGlyphsCameFrom();
    void sourcesInTheReportAndBesideTheFile();
    void explainWithoutRecord();
    void explainFlagged_data();
    void explainFlagged();

private:
    void writeProvenanceFonts();
    ProgramRun cli(const QStringList &args) { return saysWhy(runProgram(TYPELOOM_CLI, args, m_dir->path())); }
    QString path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

const char dejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char dejaVuSansMono[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// One glyph of a BDF font: its pixels as rows of '#' and '.', placed by
// BDF's own numbers (offsets from the pen on the baseline, y upwards).
struct BdfGlyph
{
    char32_t character;
    int advance;
    int xOffset;
    int yOffset;
    QStringList rows;
};

// A BDF font of 16-pixel lines (ascent 14, descent 2, unless others are
// given) with `glyphs`.
QByteArray bdfFont(const QString &family, const QVector<BdfGlyph> &glyphs, int ascent = 14, int descent = 2)
{
    const QByteArray line = QByteArray::number(ascent + descent);
    QByteArray text = "STARTFONT 2.1\nFONT -test-" + family.toLatin1() + "-medium-r-normal--" + line
            + "-160-75-75-p-80-iso10646-1\nSIZE " + line + " 75 75\nFONTBOUNDINGBOX 16 " + line + " 0 -"
            + QByteArray::number(descent)
            + "\n"
              "STARTPROPERTIES 7\nFAMILY_NAME \""
            + family.toLatin1() + "\"\nPIXEL_SIZE " + line + "\nFONT_ASCENT " + QByteArray::number(ascent)
            + "\nFONT_DESCENT " + QByteArray::number(descent)
            + "\nSPACING \"P\"\n"
              "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\n"
            + "CHARS " + QByteArray::number(glyphs.size()) + '\n';
    for (const BdfGlyph &glyph : glyphs) {
        const int width = glyph.rows.isEmpty() ? 0 : glyph.rows.first().size();
        text += "STARTCHAR U+" + QByteArray::number(uint(glyph.character), 16) + "\nENCODING "
                + QByteArray::number(uint(glyph.character)) + "\nSWIDTH 500 0\nDWIDTH "
                + QByteArray::number(glyph.advance) + " 0\nBBX " + QByteArray::number(width) + ' '
                + QByteArray::number(glyph.rows.size()) + ' ' + QByteArray::number(glyph.xOffset) + ' '
                + QByteArray::number(glyph.yOffset) + "\nBITMAP\n";
        for (const QString &row : glyph.rows) {
            QByteArray bits((width + 7) / 8, '\0');
            for (int x = 0; x < width; ++x) {
                if (row.at(x) == '#')
                    bits[x / 8] = char(uchar(bits.at(x / 8)) | (0x80 >> (x % 8)));
            }
            text += bits.toHex().toUpper() + '\n';
        }
        text += "ENDCHAR\n";
    }
    return text + "ENDFONT\n";
}

// 啊: a frame's top and left edge and a diagonal, as tall as the line.
QStringList frameRows(int width = 16, int height = 16)
{
    QStringList rows;
    for (int y = 0; y < height; ++y) {
        QString row;
        for (int x = 0; x < width; ++x)
            row += x == y || x == 0 || y == 0 ? '#' : '.';
        rows << row;
    }
    return rows;
}

const QStringList letterA { ".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#" };
const QStringList wideBar { "##########", "#........#", "##########" };
const QStringList letterC { ".####", "#....", "#....", "#....", ".####" };
const QStringList solid { "####", "####", "####", "####" };

// A filled rectangle's rows.
QStringList filled(int width, int height)
{
    QStringList rows;
    for (int y = 0; y < height; ++y)
        rows << QString(width, '#');
    return rows;
}

// `rows` emboldened by `pixels`: each ink pixel also inks the `pixels`
// columns right of it and rows above it, so the glyph grows right and up.
QStringList dilated(const QStringList &rows, int pixels)
{
    const int width = rows.first().size() + pixels, height = rows.size() + pixels;
    QStringList grown;
    for (int y = 0; y < height; ++y)
        grown << QString(width, '.');
    for (int y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < rows.at(y).size(); ++x) {
            for (int dy = 0; rows.at(y).at(x) == '#' && dy <= pixels; ++dy) {
                for (int dx = 0; dx <= pixels; ++dx)
                    grown[y + pixels - dy][x + dx] = '#';
            }
        }
    }
    return grown;
}

// The test's font: 啊 fills a 16 x 16 cell; A sits on the baseline one
// pixel in; the bar is 10 pixels wide, more than an 8-pixel cell.
QVector<BdfGlyph> testGlyphs()
{
    return { { U' ', 8, 0, 0, {} },
             { U'A', 8, 1, 0, letterA },
             { U'B', 10, 0, 0, wideBar },
             { U'啊', 16, 0, -2, frameRows() } };
}

// One glyph of a TrueType font: a filled rectangle (left, bottom, right,
// top from the pen on the baseline, y upwards), a damaged outline that
// FreeType refuses to load, or a glyph without contours.
struct TtfGlyph
{
    char32_t character;
    int advance;
    int left = 0, bottom = 0, right = 0, top = 0;
    bool damaged = false;
    bool blank = false;
};

QByteArray be16(int value)
{
    QByteArray bytes(2, '\0');
    bytes[0] = char((value >> 8) & 0xFF);
    bytes[1] = char(value & 0xFF);
    return bytes;
}

QByteArray be32(quint32 value)
{
    return be16(int(value >> 16)) + be16(int(value & 0xFFFF));
}

// A TrueType font of 16 units to the em (ascent 14, descent 2), so that at
// 16 pixels a unit is a pixel, with `glyphs` (characters below U+FFFF).
// Without hinting instructions it is still drawn by FreeType's TrueType
// hinter: the maximum profile says glyphs may have instructions.
QByteArray ttfFont(const QString &family, QVector<TtfGlyph> glyphs)
{
    std::sort(glyphs.begin(), glyphs.end(),
              [](const TtfGlyph &a, const TtfGlyph &b) { return a.character < b.character; });
    const int count = glyphs.size() + 1; // glyph 0 is .notdef, empty
    QMap<QByteArray, QByteArray> tables;

    QByteArray glyf, loca = be32(0) + be32(0), hmtx = be16(8) + be16(0);
    for (const TtfGlyph &glyph : glyphs) {
        if (glyph.blank) {
            // No outline at all: its entry in the glyph table is empty.
            loca += be32(quint32(glyf.size()));
            hmtx += be16(glyph.advance) + be16(0);
            continue;
        }
        glyf += be16(1) + be16(glyph.left) + be16(glyph.bottom) + be16(glyph.right) + be16(glyph.top);
        // A damaged glyph ends after its header: its contour's end point
        // and the rest are missing.
        if (!glyph.damaged) {
            glyf += be16(3) + be16(0) + QByteArray(4, '\x01'); // one contour of 4 points on the curve
            glyf += be16(glyph.left) + be16(0) + be16(glyph.right - glyph.left) + be16(0);
            glyf += be16(glyph.bottom) + be16(glyph.top - glyph.bottom) + be16(0) + be16(glyph.bottom - glyph.top);
        }
        loca += be32(quint32(glyf.size()));
        hmtx += be16(glyph.advance) + be16(glyph.left);
    }
    tables["glyf"] = glyf;
    tables["loca"] = loca;
    tables["hmtx"] = hmtx;
    tables["head"] = be32(0x00010000) + be32(0x00010000) + be32(0) + be32(0x5F0F3CF5) + be16(0x000B) + be16(16)
            + QByteArray(16, '\0') + be16(0) + be16(-2) + be16(16) + be16(14) + be16(0) + be16(8) + be16(2) + be16(1)
            + be16(0);
    tables["hhea"] = be32(0x00010000) + be16(14) + be16(-2) + be16(0) + be16(16) + be16(0) + be16(0) + be16(16)
            + be16(1) + be16(0) + be16(0) + QByteArray(8, '\0') + be16(0) + be16(count);
    tables["maxp"] = be32(0x00010000) + be16(count) + be16(4) + be16(1) + be16(0) + be16(0) + be16(2) + be16(0)
            + be16(0) + be16(0) + be16(0) + be16(16) + be16(1) + be16(0) + be16(0);

    // Unicode characters to glyphs: one segment per character, and the
    // closing one.
    QByteArray ends, starts, deltas, offsets;
    for (int i = 0; i < glyphs.size(); ++i) {
        ends += be16(int(glyphs.at(i).character));
        starts += be16(int(glyphs.at(i).character));
        deltas += be16(i + 1 - int(glyphs.at(i).character));
        offsets += be16(0);
    }
    ends += be16(0xFFFF);
    starts += be16(0xFFFF);
    deltas += be16(1);
    offsets += be16(0);
    const int segments = glyphs.size() + 1;
    int searchRange = 2, entrySelector = 0;
    while (searchRange * 2 <= segments * 2) {
        searchRange *= 2;
        ++entrySelector;
    }
    const QByteArray format4 = be16(4) + be16(16 + 8 * segments) + be16(0) + be16(2 * segments) + be16(searchRange)
            + be16(entrySelector) + be16(2 * segments - searchRange) + ends + be16(0) + starts + deltas + offsets;
    tables["cmap"] = be16(0) + be16(1) + be16(3) + be16(1) + be32(12) + format4;

    QByteArray name;
    for (const QChar c : family)
        name += be16(c.unicode());
    tables["name"] = be16(0) + be16(1) + be16(18) + be16(3) + be16(1) + be16(0x409) + be16(1) + be16(name.size())
            + be16(0) + name;

    QByteArray directory = be32(0x00010000) + be16(tables.size()) + be16(128) + be16(3)
            + be16(tables.size() * 16 - 128);
    QByteArray data;
    const int start = 12 + 16 * tables.size();
    for (auto table = tables.cbegin(); table != tables.cend(); ++table) {
        QByteArray bytes = table.value();
        quint32 sum = 0;
        bytes.append((4 - bytes.size() % 4) % 4, '\0');
        for (int i = 0; i < bytes.size(); i += 4)
            sum += quint32(uchar(bytes[i])) << 24 | quint32(uchar(bytes[i + 1])) << 16
                    | quint32(uchar(bytes[i + 2])) << 8 | uchar(bytes[i + 3]);
        directory += table.key() + be32(sum) + be32(quint32(start + data.size())) + be32(quint32(table.value().size()));
        data += bytes;
    }
    return directory + data;
}

// `rows` set into a cell of `width` x `height` bits with its top left at
// (x, y); what falls outside is lost.
void place(QByteArray &file, qint64 glyphOffset, int width, int height, const QStringList &rows, int x, int y)
{
    const int bytesPerRow = (width + 7) / 8;
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows.at(row).size(); ++column) {
            const int cx = x + column, cy = y + row;
            if (rows.at(row).at(column) != '#' || cx < 0 || cy < 0 || cx >= width || cy >= height)
                continue;
            char &byte = file.data()[glyphOffset + cy * bytesPerRow + cx / 8];
            byte = char(uchar(byte) | (0x80 >> (cx % 8)));
        }
    }
}

QJsonObject reportOf(const ProgramRun &run, int file)
{
    return QJsonDocument::fromJson(run.out.toUtf8()).object().value("files").toArray().at(file).toObject();
}

QStringList strings(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &item : value.toArray())
        list << item.toString();
    return list;
}

} // namespace

// Fonts of every kind of source: an outline font that draws ℃ and 啊
// blank, a strike with 啊 alone, an outline font whose | is taller than
// any cell of its height, and one that draws C and D blank.
void TestRender::writeProvenanceFonts()
{
    QVERIFY(writeFile(path("blank.ttf"),
                      ttfFont("Blank",
                              { { U'\u3000', 8, 0, 0, 0, 0, false, true },
                                { U'℃', 8, 0, 0, 0, 0, false, true },
                                { U'啊', 8, 0, 0, 0, 0, false, true },
                                { U'阿', 8, 0, -2, 8, 6 } })));
    QVERIFY(writeFile(path("stand-in.bdf"), bdfFont("Stand-in", { { U'啊', 16, 0, -2, frameRows() } })));
    QVERIFY(writeFile(
            path("tall.ttf"),
            ttfFont("Tall", { { U'A', 8, 1, 0, 7, 10 }, { U'C', 8, 1, 0, 7, 10 }, { U'|', 8, 3, -8, 5, 20 } })));
    QVERIFY(writeFile(
            path("blank-c.ttf"),
            ttfFont("Blank-c", { { U'C', 8, 0, 0, 0, 0, false, true }, { U'D', 8, 0, 0, 0, 0, false, true } })));
}

void TestRender::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY2(QFile::exists(dejaVuSans), "the package fonts-dejavu-core is not installed");
}

void TestRender::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath("out"));
    QVERIFY(writeFile(path("test.bdf"), bdfFont("Test", testGlyphs())));
}

void TestRender::bitmapGlyphsLandInTheirCells_data()
{
    QTest::addColumn<QString>("shift");
    QTest::addColumn<QPoint>("move");
    QTest::addColumn<QStringList>("clipped");

    // Unmoved, A's top left is at (1, 7): its pen offset, and 14 - 7 rows
    // above the baseline at row 14. The bar is centred on its 10-pixel
    // advance, one pixel out on either side.
    QTest::newRow("as the font places them") << QString() << QPoint(0, 0) << QStringList { "B" };
    QTest::newRow("right 2, up 3") << "--shift=e16=2,-3" << QPoint(2, -3) << QStringList { "B" };
    QTest::newRow("left 2: A loses its left column")
            << "--shift=e16.DZK=-2,0" << QPoint(-2, 0) << QStringList { "A", "B" };
    QTest::newRow("down 3: A loses its bottom row") << "--shift=e16=0,3" << QPoint(0, 3) << QStringList { "A", "B" };
}

void TestRender::bitmapGlyphsLandInTheirCells()
{
    QFETCH(QString, shift);
    QFETCH(QPoint, move);
    QFETCH(QStringList, clipped);

    QStringList args { "render", "test.bdf", "-o", "out", "--slots", "c16,e16", "--json" };
    if (!shift.isEmpty())
        args << shift;
    const ProgramRun run = cli(args);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());

    // 啊 is GB2312 B0A1, glyph 15 * 94 of c16, and the file holds the whole
    // slice; A and the bar are codes 0x41 and 0x42 of e16, whose file holds
    // codes from 0. Every other byte is zero.
    QByteArray c16(261696, '\0');
    place(c16, 15 * 94 * 32, 16, 16, frameRows(), 0, 0);
    QByteArray e16(0x7F * 16, '\0');
    place(e16, 0x41 * 16, 8, 16, letterA, 1 + move.x(), 7 + move.y());
    place(e16, 0x42 * 16, 8, 16, wideBar, -1 + move.x(), 11 + move.y());
    QCOMPARE(readFile(path("out/c16.DZK")), c16);
    QCOMPARE(readFile(path("out/e16.DZK")), e16);

    const QJsonObject report = reportOf(run, 1);
    QCOMPARE(report.value("font").toString(), QStringLiteral("e16.DZK"));
    QCOMPARE(strings(report.value("firstClipped")), clipped);
    QCOMPARE(report.value("clipped").toInt(), clipped.size());
    QCOMPARE(report.value("shift").toObject(), (QJsonObject { { "x", move.x() }, { "y", move.y() } }));

    // The same fonts and settings give the same bytes.
    QVERIFY(QDir(m_dir->path()).mkpath("again"));
    args[3] = "again";
    QCOMPARE(cli(args).exitCode, 0);
    QCOMPARE(readFile(path("again/c16.DZK")), c16);
    QCOMPARE(readFile(path("again/e16.DZK")), e16);
}

void TestRender::reportNamesWhatIsLost()
{
    // The font has GB2312's A1A4 under its other spelling, U+30FB for U+00B7.
    QVERIFY(writeFile(path("test.bdf"), bdfFont("Test", testGlyphs() << BdfGlyph { U'\u30FB', 16, 6, 4, solid })));
    const ProgramRun run = cli({ "render", "test.bdf", "-o", "out", "--slots", "c16,e16" });
    QCOMPARE(run.exitCode, 0);
    // c16 has GB2312's 7445 characters, of which the font draws two, and 33
    // positions only GBK fills; e16 has the 95 printable codes, the font three.
    QCOMPARE(run.out,
             "font 1: test.bdf (Test)\n"
             "out/c16.DZK: 16x16, 2 of 7445 GB2312 characters, 0 of 33 extra positions drawn, 7443 lacking, 0 clipped\n"
             "  from Test at 16 px (bitmap strike): 2; baseline at row 14\n"
             "  lacking: \u3000 (A1A1), 、 (A1A2), 。 (A1A3), ˉ (A1A5), ˇ (A1A6), ¨ (A1A7), 〃 (A1A8), 々 (A1A9), ...\n"
             "  extra positions not drawn: ⅰ (A2A1), ⅱ (A2A2), ⅲ (A2A3), ⅳ (A2A4), ⅴ (A2A5), ⅵ (A2A6), ⅶ (A2A7), "
             "ⅷ (A2A8), ...\n"
             "out/e16.DZK: 8x16, 3 of 95 characters drawn, 92 lacking, 1 clipped\n"
             "  from Test at 16 px (bitmap strike): 3; baseline at row 14\n"
             "  lacking: !, \", #, $, %, &, ', (, ...\n"
             "  clipped: B\n");
}

void TestRender::fallbackChain_data()
{
    QTest::addColumn<QStringList>("chain");
    QTest::addColumn<QString>("fromA"); // the font A is drawn from

    QTest::newRow("first has A") << QStringList { "first.bdf", "second.bdf" } << "first";
    QTest::newRow("second first") << QStringList { "second.bdf", "first.bdf" } << "second";
}

void TestRender::fallbackChain()
{
    QFETCH(QStringList, chain);
    QFETCH(QString, fromA);

    // Both fonts have A, in different shapes; only the first has C, only
    // the second B.
    QVERIFY(writeFile(path("first.bdf"), bdfFont("First", { { U'A', 8, 1, 0, letterA }, { U'C', 8, 2, 0, letterC } })));
    QVERIFY(writeFile(path("second.bdf"),
                      bdfFont("Second", { { U'A', 8, 2, 0, solid }, { U'B', 10, 0, 0, wideBar } })));
    const ProgramRun run = cli(QStringList { "render" } + chain
                               + QStringList { "-o", "out", "--slots", "e16", "--json" });
    QCOMPARE(run.exitCode, 0);

    QByteArray e16(0x7F * 16, '\0');
    if (fromA == "first")
        place(e16, 0x41 * 16, 8, 16, letterA, 1, 7);
    else
        place(e16, 0x41 * 16, 8, 16, solid, 2, 10);
    place(e16, 0x42 * 16, 8, 16, wideBar, -1, 11);
    place(e16, 0x43 * 16, 8, 16, letterC, 2, 9);
    QCOMPARE(readFile(path("out/e16.DZK")), e16);

    // Per font of the chain, the glyphs it drew.
    const int first = chain.indexOf("first.bdf"), second = chain.indexOf("second.bdf");
    QMap<int, int> drawn;
    for (const QJsonValue &source : reportOf(run, 0).value("sources").toArray())
        drawn[source.toObject().value("font").toInt()] = source.toObject().value("glyphs").toInt();
    QCOMPARE(drawn.value(first), fromA == "first" ? 2 : 1);
    QCOMPARE(drawn.value(second), fromA == "first" ? 1 : 2);
}

void TestRender::outlineFontStandsOnOneBaseline_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("hinting");

    QTest::newRow("native hinting") << dejaVuSans << "native";
    QTest::newRow("auto-hinter") << dejaVuSans << "auto";
    QTest::newRow("no hinting") << dejaVuSans << "none";
    QTest::newRow("by file name, auto-hinter") << "DejaVuSans.ttf"
                                               << "auto";
    QTest::newRow("by name, with a threshold") << "DejaVu Sans"
                                               << "native --threshold 100";
}

void TestRender::outlineFontStandsOnOneBaseline()
{
    QFETCH(QString, font);
    QFETCH(QString, hinting);

    const ProgramRun run = cli(QStringList { "render", font, "-o", "out", "--slots", "e16", "--json", "--hinting" }
                               + hinting.split(' '));
    QCOMPARE(run.exitCode, 0);
    const QJsonObject fontEntry = QJsonDocument::fromJson(run.out.toUtf8()).object().value("fonts")[0].toObject();
    QCOMPARE(fontEntry.value("file").toString(), QString(dejaVuSans));
    QCOMPARE(fontEntry.value("lookedUp").toBool(), !font.startsWith('/'));

    // Every printable code drawn, none cut off at the edge of its 8 x 16 cell.
    const QJsonObject report = reportOf(run, 0);
    QCOMPARE(report.value("drawn").toInt(), 95);
    QCOMPARE(report.value("clipped").toInt(), 0);

    const QByteArray e16 = readFile(path("out/e16.DZK"));
    QCOMPARE(e16.size(), 0x7F * 16);
    // The lowest inked row of a glyph: H and x stand on the baseline, p
    // reaches below it, and all three are inked on the baseline's row.
    auto rows = [&](char code) {
        QVector<int> inked;
        for (int y = 0; y < 16; ++y) {
            if (e16.at(code * 16 + y))
                inked << y;
        }
        return inked;
    };
    const int baseline = report.value("baseline").toInt();
    QCOMPARE(rows('H').last(), baseline - 1);
    QCOMPARE(rows('x').last(), baseline - 1);
    QVERIFY(rows('p').contains(baseline - 1));
    QVERIFY(rows('p').last() > baseline - 1);
}

void TestRender::renderedFilesBuildInFull()
{
    QDir root(m_dir->path());
    QVERIFY(root.mkpath("basefile") && root.mkpath("small") && root.mkpath("large"));
    for (const FontGroup *group : fontGroups()) {
        const QString base = group->baseFolderName() + '/' + group->baseFileName();
        QVERIFY(writeFile(path(base), QByteArray(int(group->sampleBaseSize), '\0')));
    }
    for (const char *group : { "small", "large" })
        QCOMPARE(cli({ "render", "test.bdf", dejaVuSans, "--slots", group, "-o", group }).exitCode, 0);

    const ProgramRun built = cli({ "build", "--small", "small", "--large", "large" });
    QCOMPARE(built.exitCode, 0);
    QCOMPARE(built.out,
             QStringLiteral("large/ziku48.bin: built from 4 of 4 fonts: e48.DZK c48.DZK e72.DZK e96.DZK\n"
                            "small/ziku.bin: built from 6 of 6 fonts: c16.DZK c24.DZK c32.DZK e32.DZK "
                            "e24.DZK e16.DZK\n"));
    QCOMPARE(built.err, QString());
    QCOMPARE(cli({ "verify", "--small", "small", "--large", "large" }).exitCode, 0);
}

void TestRender::glyphThatFailsToLoad_data()
{
    QTest::addColumn<QStringList>("chain");
    QTest::addColumn<bool>("standIn"); // 啊 and B drawn from the BDF font
    QTest::addColumn<QString>("report");
    QTest::addColumn<QJsonArray>("failures"); // per file, "firstFailed"

    const QString lackingInC16
            = "  lacking: \u3000 (A1A1), 、 (A1A2), 。 (A1A3), · (A1A4), ˉ (A1A5), ˇ (A1A6), ¨ (A1A7), "
              "〃 (A1A8), ...\n"
              "  extra positions not drawn: ⅰ (A2A1), ⅱ (A2A2), ⅲ (A2A3), ⅳ (A2A4), ⅴ (A2A5), ⅵ (A2A6), ⅶ (A2A7), "
              "ⅷ (A2A8), ...\n";
    const QString lackingInE16 = "  lacking: 0x20, !, \", #, $, %, &, ', ...\n";
    const QJsonArray failed {
        QJsonArray { QJsonObject { { "glyph", "啊 (B0A1)" }, { "font", 0 }, { "error", "invalid outline" } } },
        QJsonArray { QJsonObject { { "glyph", "B" }, { "font", 0 }, { "error", "invalid outline" } } },
    };
    // In the Chinese slot the stand-in is sized when it is first needed, in
    // the code slot with the fonts that draw it.
    QTest::newRow("the next font draws it") << QStringList { "damaged.ttf", "stand-in.bdf" } << true
                                            << "font 1: damaged.ttf (Damaged)\n"
                                               "font 2: stand-in.bdf (Stand-in)\n"
                                               "out/c16.DZK: 16x16, 1 of 7445 GB2312 characters, 0 of 33 extra "
                                               "positions drawn, 7444 lacking, 0 clipped, 1 failed to load\n"
                                               "  from Stand-in at 16 px (bitmap strike): 1; baseline at row 14\n"
                    + lackingInC16
                    + "  failed to load: 啊 (B0A1) from font 1 (invalid outline)\n"
                      "out/e16.DZK: 8x16, 3 of 95 characters drawn, 92 lacking, 0 clipped, 1 failed to load\n"
                      "  from Damaged at 16 px: 2; Stand-in at 16 px (bitmap strike): 1; baseline at row 14\n"
                    + lackingInE16 + "  failed to load: B from font 1 (invalid outline)\n"
                                            << failed;
    QTest::newRow("no other font has it") << QStringList { "damaged.ttf" } << false
                                          << "font 1: damaged.ttf (Damaged)\n"
                                             "out/c16.DZK: 16x16, 0 of 7445 GB2312 characters, 0 of 33 extra positions "
                                             "drawn, 7445 lacking, 0 clipped, 1 failed to load\n"
                                             "  from no font draws any of its characters; baseline at row 14\n"
                    + lackingInC16
                    + "  failed to load: 啊 (B0A1) from font 1 (invalid outline)\n"
                      "out/e16.DZK: 8x16, 2 of 95 characters drawn, 93 lacking, 0 clipped, 1 failed to load\n"
                      "  from Damaged at 16 px: 2; baseline at row 14\n"
                    + lackingInE16 + "  failed to load: B from font 1 (invalid outline)\n"
                                          << failed;
    // The damaged glyphs are not needed: nothing fails.
    QTest::newRow("a font before it has it") << QStringList { "stand-in.bdf", "damaged.ttf" } << true
                                             << "font 1: stand-in.bdf (Stand-in)\n"
                                                "font 2: damaged.ttf (Damaged)\n"
                                                "out/c16.DZK: 16x16, 1 of 7445 GB2312 characters, 0 of 33 extra "
                                                "positions drawn, 7444 lacking, 0 clipped\n"
                                                "  from Stand-in at 16 px (bitmap strike): 1; baseline at row 14\n"
                    + lackingInC16
                    + "out/e16.DZK: 8x16, 3 of 95 characters drawn, 92 lacking, 0 clipped\n"
                      "  from Stand-in at 16 px (bitmap strike): 1; Damaged at 16 px: 2; baseline at row 14\n"
                    + lackingInE16 << QJsonArray { QJsonArray(), QJsonArray() };
}

void TestRender::glyphThatFailsToLoad()
{
    QFETCH(QStringList, chain);
    QFETCH(bool, standIn);
    QFETCH(QString, report);
    QFETCH(QJsonArray, failures);

    // A and C are rectangles, the outlines of 啊 and B are cut off after
    // their header; the stand-in has 啊 and B.
    QVERIFY(writeFile(path("damaged.ttf"),
                      ttfFont("Damaged",
                              { { U'A', 8, 1, 0, 6, 10 },
                                { U'B', 8, 0, 0, 6, 6, true },
                                { U'C', 8, 2, 0, 5, 3 },
                                { U'啊', 16, 0, -2, 16, 14, true } })));
    QVERIFY(writeFile(path("stand-in.bdf"),
                      bdfFont("Stand-in", { { U'B', 8, 2, 0, solid }, { U'啊', 16, 0, -2, frameRows() } })));
    // At the asked size a unit of the TrueType font is a pixel.
    const QStringList args = QStringList { "render" } + chain
            + QStringList { "-o", "out", "--slots", "c16,e16", "--size", "e16=16" };
    const ProgramRun run = cli(args);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, report);

    // At 16 pixels a unit of the TrueType font is a pixel: A is 5 x 10 and
    // C 3 x 3, standing on the baseline at row 14.
    QByteArray c16(261696, '\0'), e16(0x7F * 16, '\0');
    if (standIn) {
        place(c16, 15 * 94 * 32, 16, 16, frameRows(), 0, 0);
        place(e16, 0x42 * 16, 8, 16, solid, 2, 10);
    }
    place(e16, 0x41 * 16, 8, 16, filled(5, 10), 1, 4);
    place(e16, 0x43 * 16, 8, 16, filled(3, 3), 2, 11);
    QCOMPARE(readFile(path("out/c16.DZK")), c16);
    QCOMPARE(readFile(path("out/e16.DZK")), e16);

    const ProgramRun json = cli(args + QStringList { "--json" });
    QCOMPARE(json.exitCode, 0);
    for (int file = 0; file < 2; ++file) {
        const QJsonArray failed = failures.at(file).toArray();
        QCOMPARE(reportOf(json, file).value("failed").toInt(), failed.size());
        QCOMPARE(reportOf(json, file).value("firstFailed").toArray(), failed);
    }
}

void TestRender::sizeFillsTheCell_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("ideograph"); // 啊's cell, rows of '#' and '.'
    QTest::addColumn<QStringList>("bar");       // ‖'s cell

    // 啊 is 8 x 8 units, from 2 below the baseline to 6 above; ‖ is 2 x 16
    // units, from 3 below to 13 above: taller than the ideographs.
    const QString lacking = "  lacking: \u3000 (A1A1), 、 (A1A2), 。 (A1A3), · (A1A4), ˉ (A1A5), ˇ (A1A6), ¨ (A1A7), "
                            "〃 (A1A8), ...\n";
    // None of the positions only GBK fills: named apart from GB2312's.
    const QString extra = "  extra positions not drawn: ⅰ (A2A1), ⅱ (A2A2), ⅲ (A2A3), ⅳ (A2A4), ⅴ (A2A5), ⅵ (A2A6), "
                          "ⅶ (A2A7), ⅷ (A2A8), ...\n";
    auto cell = [](int left, int top, int width, int height) {
        QStringList rows;
        for (int y = 0; y < 16; ++y) {
            QString row(16, '.');
            for (int x = left; y >= top && y < top + height && x < left + width; ++x)
                row[x] = '#';
            rows << row;
        }
        return rows;
    };
    // At 32 pixels, the largest at which it fits (at 33 its 16.5 pixels
    // touch 17 pixels' centres), 啊 fills the cell, 12 rows above the
    // baseline and 4 below, which puts the baseline at row 12. The bar is
    // drawn at 16 pixels, where its 16 units are 16 rows, slid up one row
    // into the cell.
    QTest::newRow("ideographs fill the cell, the tall bar drawn smaller")
            << QStringList()
            << "out/c16.DZK: 16x16, 2 of 7445 GB2312 characters, 0 of 33 extra positions drawn, 7443 lacking, 0 "
               "clipped, 1 drawn smaller\n"
               "  from Fit at 32 px: 2; baseline at row 12\n"
                    + lacking + extra + "  drawn smaller: ‖ (A1AC)\n"
            << cell(0, 0, 16, 16) << cell(6, 0, 2, 16);
    // Asked for 16 pixels: a unit is a pixel, the baseline is the line's
    // (ascent 14), and the bar reaches a row below the cell.
    QTest::newRow("an asked size is drawn as asked, and clipped")
            << QStringList { "--size", "c16=16" }
            << "out/c16.DZK: 16x16, 2 of 7445 GB2312 characters, 0 of 33 extra positions drawn, 7443 lacking, 1 "
               "clipped\n"
               "  from Fit at 16 px: 2; baseline at row 14\n"
                    + lacking + extra + "  clipped: ‖ (A1AC)\n"
            << cell(4, 8, 8, 8) << cell(6, 1, 2, 15);
    // A shift keeps the size and baseline of the fitted cell but places
    // every glyph as asked: the bar at 32 pixels, 4 columns wide, is cut at
    // the top and bottom, 啊 loses its top row.
    QTest::newRow("a shift places every glyph as asked, and clipped")
            << QStringList { "--shift", "c16=0,-1" }
            << "out/c16.DZK: 16x16, 2 of 7445 GB2312 characters, 0 of 33 extra positions drawn, 7443 lacking, 2 "
               "clipped\n"
               "  from Fit at 32 px: 2; baseline at row 12, moved by 0,-1\n"
                    + lacking + extra + "  clipped: ‖ (A1AC), 啊 (B0A1)\n"
            << cell(0, 0, 16, 15) << cell(4, 0, 4, 16);
}

void TestRender::sizeFillsTheCell()
{
    QFETCH(QStringList, options);
    QFETCH(QString, report);
    QFETCH(QStringList, ideograph);
    QFETCH(QStringList, bar);

    QVERIFY(writeFile(path("fit.ttf"), ttfFont("Fit", { { U'啊', 8, 0, -2, 8, 6 }, { U'‖', 8, 2, -3, 4, 13 } })));
    const ProgramRun run = cli(QStringList { "render", "fit.ttf", "-o", "out", "--slots", "c16" } + options);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, "font 1: fit.ttf (Fit)\n" + report);

    // ‖ is GB2312 A1AC, 啊 B0A1.
    QByteArray c16(261696, '\0');
    place(c16, 11 * 32, 16, 16, bar, 0, 0);
    place(c16, 15 * 94 * 32, 16, 16, ideograph, 0, 0);
    QCOMPARE(readFile(path("out/c16.DZK")), c16);
}

void TestRender::strikePlacedByItsOwnBox_data()
{
    QTest::addColumn<int>("ascent");
    QTest::addColumn<int>("descent");
    QTest::addColumn<int>("top");      // the strike box's first row in the cell
    QTest::addColumn<bool>("outline"); // an outline font draws most of the slot

    QTest::newRow("as tall as the cell: pixel for pixel") << 14 << 2 << 0 << false;
    QTest::newRow("shorter: centred") << 10 << 2 << 2 << false;
    QTest::newRow("shorter by an odd count: the spare row below") << 10 << 3 << 1 << false;
    QTest::newRow("taller: from the top, cut at the bottom") << 16 << 4 << 0 << false;
    QTest::newRow("after an outline font: still by its own box") << 10 << 2 << 2 << true;
}

void TestRender::strikePlacedByItsOwnBox()
{
    QFETCH(int, ascent);
    QFETCH(int, descent);
    QFETCH(int, top);
    QFETCH(bool, outline);

    // 啊 is a frame exactly as tall as the strike's box.
    QVERIFY(writeFile(
            path("strike.bdf"),
            bdfFont("Strike", { { U'啊', 16, 0, -descent, frameRows(16, ascent + descent) } }, ascent, descent)));
    // The outline font draws 阿 and 埃 filling their cells, on a baseline
    // of its own (row 12), and not 啊.
    QVERIFY(writeFile(path("fit.ttf"), ttfFont("Fit", { { U'阿', 8, 0, -2, 8, 6 }, { U'埃', 8, 0, -2, 8, 6 } })));
    const QStringList chain = outline ? QStringList { "fit.ttf", "strike.bdf" } : QStringList { "strike.bdf" };
    const ProgramRun run = cli(QStringList { "render" } + chain
                               + QStringList { "-o", "out", "--slots", "c16", "--json" });
    QCOMPARE(run.exitCode, 0);

    QByteArray c16(261696, '\0');
    place(c16, 15 * 94 * 32, 16, 16, frameRows(16, ascent + descent), 0, top);
    if (outline) {
        place(c16, (15 * 94 + 1) * 32, 16, 16, filled(16, 16), 0, 0);
        place(c16, (15 * 94 + 2) * 32, 16, 16, filled(16, 16), 0, 0);
    }
    QCOMPARE(readFile(path("out/c16.DZK")), c16);
    const QJsonObject report = reportOf(run, 0);
    QCOMPARE(report.value("clipped").toInt(), ascent + descent > 16 ? 1 : 0);
    QCOMPARE(report.value("baseline").toInt(), outline ? 12 : top + ascent);
}

void TestRender::strikeGlyphKeepsItsPenPosition_data()
{
    QTest::addColumn<int>("xOffset");
    QTest::addColumn<int>("column"); // where the box's first column lands in the cell

    // The box is 16 columns, its ink the first 6: the box never fits
    // beside the pen, the ink does until it reaches past the right edge.
    QTest::newRow("ink fits at the pen: stays") << 4 << 4;
    QTest::newRow("ink fits at the pen, touching the edge") << 10 << 10;
    QTest::newRow("ink past the edge: slid just inside") << 13 << 10;
    QTest::newRow("ink past the left edge: slid just inside") << -3 << 0;
}

void TestRender::strikeGlyphKeepsItsPenPosition()
{
    QFETCH(int, xOffset);
    QFETCH(int, column);

    const QStringList ink { "######..........", "#....#..........", "#....#..........", "######.........." };
    QVERIFY(writeFile(path("strike.bdf"), bdfFont("Strike", { { U'啊', 16, xOffset, 0, ink } })));
    const ProgramRun run = cli({ "render", "strike.bdf", "-o", "out", "--slots", "c16", "--json" });
    QCOMPARE(run.exitCode, 0);

    QByteArray c16(261696, '\0');
    place(c16, 15 * 94 * 32, 16, 16, ink, column, 10);
    QCOMPARE(readFile(path("out/c16.DZK")), c16);
    QCOMPARE(reportOf(run, 0).value("clipped").toInt(), 0);
}

void TestRender::pairStandsOnOneBaseline_data()
{
    QTest::addColumn<QList<QStringList>>("runs"); // the slots each run draws, and its options
    QTest::addColumn<bool>("shared");

    QTest::newRow("drawn in one run: one baseline") << QList<QStringList> { { "--slots", "c16,e16" } } << true;
    QTest::newRow("drawn apart: each its own")
            << QList<QStringList> { { "--slots", "c16" }, { "--slots", "e16" } } << false;
    QTest::newRow("a size asked for one: each its own")
            << QList<QStringList> { { "--slots", "c16,e16", "--size", "e16=12" } } << false;
    QTest::newRow("a shift asked for one: each its own")
            << QList<QStringList> { { "--slots", "c16,e16", "--shift", "c16=0,0" } } << false;
}

void TestRender::pairStandsOnOneBaseline()
{
    QFETCH(QList<QStringList>, runs);
    QFETCH(bool, shared);

    // On its own, the Chinese font's ink reaches 14 rows above its baseline
    // and 2 below, the Latin font's 10 above and 5 below: their baselines
    // lie rows apart. Both set their capitals on the baseline.
    QVERIFY(writeFile(path("han.ttf"), ttfFont("Han", { { U'啊', 16, 0, -2, 16, 14 }, { U'Ａ', 16, 2, 0, 14, 12 } })));
    QVERIFY(writeFile(path("latin.ttf"), ttfFont("Latin", { { U'A', 8, 1, 0, 7, 10 }, { U'g', 8, 1, -5, 7, 6 } })));
    QMap<QString, int> baselines;
    for (const QStringList &options : runs) {
        const ProgramRun run = cli(QStringList { "render", "latin.ttf", "han.ttf", "-o", "out", "--json" } + options);
        QCOMPARE(run.exitCode, 0);
        const QJsonArray files = QJsonDocument::fromJson(run.out.toUtf8()).object().value("files").toArray();
        for (const QJsonValue &file : files) {
            // An asked size is drawn as asked, on the font's line.
            if (!options.contains("--size"))
                QCOMPARE(file.toObject().value("clipped").toInt(), 0);
            baselines.insert(QFileInfo(file.toObject().value("path").toString()).fileName(),
                             file.toObject().value("baseline").toInt());
        }
    }
    QCOMPARE(baselines.size(), 2);
    const int chinese = baselines.value("c16.DZK"), latin = baselines.value("e16.DZK");
    QCOMPARE(chinese == latin, shared);

    // show tells a pair whose capitals end on different rows.
    const ProgramRun show = cli({ "show", "out", "--font", "c16.DZK+e16.DZK", "--text", "AＡ" });
    QCOMPARE(show.exitCode, 0);
    QCOMPARE(show.err,
             shared ? QString()
                    : QStringLiteral("c16.DZK+e16.DZK: the baselines differ: capitals end on row %1 in c16.DZK and "
                                     "on row %2 in e16.DZK\n")
                              .arg(chinese - 1)
                              .arg(latin - 1));
}

void TestRender::boxDrawingLinesJoin()
{
    // A 16-pixel strike whose ─ reaches the left and right edges on row 9
    // (with a dot above it) and whose ┼ crosses a row and a column off the
    // middle: both join, as the font draws them. Its │ stops short of the
    // edges, its ┌ is drawn as a cross and its ━ as a short bar: those do
    // not.
    auto rows = [](const std::function<bool(int, int)> &ink) {
        QStringList glyph;
        for (int y = 0; y < 16; ++y) {
            QString row;
            for (int x = 0; x < 16; ++x)
                row += ink(x, y) ? '#' : '.';
            glyph << row;
        }
        return glyph;
    };
    const QStringList dash = rows([](int x, int y) { return y == 9 || (y == 8 && x == 9); });
    const QStringList shortBar = rows([](int x, int y) { return x == 7 && y >= 2 && y < 14; });
    const QStringList offCross = rows([](int x, int y) { return x == 8 || y == 8; });
    QVERIFY(writeFile(path("lines.bdf"),
                      bdfFont("Lines",
                              { { U'─', 16, 0, -2, dash },
                                { U'│', 16, 0, -2, shortBar },
                                { U'┼', 16, 0, -2, offCross },
                                { U'┌', 16, 0, -2, offCross },
                                { U'━', 16, 0, -2, shortBar } })));
    const ProgramRun run = cli({ "render", "lines.bdf", "-o", "out", "--slots", "c16" });
    QCOMPARE(run.exitCode, 0);

    // The others made: light lines one pixel thick on the font's own ─'s
    // row 9 and, as its │ does not reach the edges, the middle column 7;
    // heavy ones two from there.
    const GlyphLayout &layout = glyphLayout(smallGroup(), 0);
    QCOMPARE(layout.height, 16);
    QByteArray c16(261696, '\0');
    auto at = [&](char32_t c) { return qint64(glyphIndex(layout, GlyphKey { c })) * 32; };
    place(c16, at(U'─'), 16, 16, dash, 0, 0);
    place(c16, at(U'┼'), 16, 16, offCross, 0, 0);
    place(c16, at(U'│'), 16, 16, rows([](int x, int) { return x == 7; }), 0, 0);
    place(c16, at(U'┌'), 16, 16, rows([](int x, int y) { return (x == 7 && y >= 9) || (y == 9 && x >= 7); }), 0, 0);
    place(c16, at(U'━'), 16, 16, rows([](int, int y) { return y == 9 || y == 10; }), 0, 0);
    QCOMPARE(readFile(path("out/c16.DZK")), c16);
}

void TestRender::fallbackMatchesTheMainFontsInk()
{
    // The main font's capital H is 10 rows high at its size (16 px, a unit
    // a pixel); the stand-in's is 5 at the size its line gives it (16 px
    // too), so its Ｂ is drawn at 32 px, 10 rows high like the main font's
    // capitals.
    QVERIFY(writeFile(path("main.ttf"),
                      ttfFont("Main",
                              { { U'啊', 16, 0, -2, 16, 14 },
                                { U'阿', 16, 0, -2, 16, 14 },
                                { U'埃', 16, 0, -2, 16, 14 },
                                { U'H', 16, 2, 0, 14, 10 } })));
    QVERIFY(writeFile(
            path("stand-in.ttf"),
            ttfFont("Stand-in", { { U'H', 8, 1, 0, 7, 5 }, { U'Ｂ', 8, 1, 0, 7, 5 }, { U'阿', 16, 4, 0, 12, 8 } })));
    const ProgramRun run = cli({ "render", "main.ttf", "stand-in.ttf", "-o", "out", "--slots", "c16" });
    QCOMPARE(run.exitCode, 0);

    const GlyphLayout &layout = glyphLayout(smallGroup(), 0);
    auto at = [&](char32_t c) { return qint64(glyphIndex(layout, GlyphKey { c })) * 32; };
    QByteArray c16(261696, '\0');
    for (const char32_t ideograph : { U'啊', U'阿', U'埃' })
        place(c16, at(ideograph), 16, 16, filled(16, 16), 0, 0);
    place(c16, at(U'Ｂ'), 16, 16, filled(12, 10), 2, 4);
    QCOMPARE(readFile(path("out/c16.DZK")), c16);
}

void TestRender::blankGlyphs_data()
{
    QTest::addColumn<QStringList>("chain");
    QTest::addColumn<QString>("report");

    // The font maps ℃ and 啊 to glyphs without contours, and the
    // ideographic space A1A1, which is drawn blank by rights.
    const QString lacking = "  lacking: 、 (A1A2), 。 (A1A3), · (A1A4), ˉ (A1A5), ˇ (A1A6), ¨ (A1A7), 〃 (A1A8), "
                            "々 (A1A9), ...\n";
    // None of the positions only GBK fills: named apart from GB2312's.
    const QString extra = "  extra positions not drawn: ⅰ (A2A1), ⅱ (A2A2), ⅲ (A2A3), ⅳ (A2A4), ⅴ (A2A5), ⅵ (A2A6), "
                          "ⅶ (A2A7), ⅷ (A2A8), ...\n";
    QTest::newRow("the next font draws it")
            << QStringList { "blank.ttf", "stand-in.bdf" }
            << "font 1: blank.ttf (Blank)\n"
               "font 2: stand-in.bdf (Stand-in)\n"
               "out/c16.DZK: 16x16, 3 of 7445 GB2312 characters, 0 of 33 extra positions drawn, 7441 lacking, 0 "
               "clipped, 1 drawn blank\n"
               "  from Blank at 32 px: 2; Stand-in at 16 px (bitmap strike): 1; baseline at row 12\n"
                    + lacking + extra + "  drawn blank: ℃ (A1E6)\n";
    QTest::newRow("no font draws it") << QStringList { "blank.ttf" }
                                      << "font 1: blank.ttf (Blank)\n"
                                         "out/c16.DZK: 16x16, 2 of 7445 GB2312 characters, 0 of 33 extra positions "
                                         "drawn, 7441 lacking, 0 clipped, 2 drawn blank\n"
                                         "  from Blank at 32 px: 2; baseline at row 12\n"
                    + lacking + extra + "  drawn blank: ℃ (A1E6), 啊 (B0A1)\n";
}

void TestRender::blankGlyphs()
{
    QFETCH(QStringList, chain);
    QFETCH(QString, report);

    QVERIFY(writeFile(path("blank.ttf"),
                      ttfFont("Blank",
                              { { U'\u3000', 8, 0, 0, 0, 0, false, true },
                                { U'℃', 8, 0, 0, 0, 0, false, true },
                                { U'啊', 8, 0, 0, 0, 0, false, true },
                                { U'阿', 8, 0, -2, 8, 6 } })));
    QVERIFY(writeFile(path("stand-in.bdf"), bdfFont("Stand-in", { { U'啊', 16, 0, -2, frameRows() } })));
    const ProgramRun run = cli(QStringList { "render" } + chain + QStringList { "-o", "out", "--slots", "c16" });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, report);

    // 阿 fills its cell; 啊 comes from the stand-in or stays empty.
    QByteArray c16(261696, '\0');
    place(c16, (15 * 94 + 1) * 32, 16, 16, filled(16, 16), 0, 0);
    if (chain.size() > 1)
        place(c16, 15 * 94 * 32, 16, 16, frameRows(), 0, 0);
    QCOMPARE(readFile(path("out/c16.DZK")), c16);
}

void TestRender::bold_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QStringList>("a");   // A as drawn before it is emboldened
    QTest::addColumn<QPoint>("aAt");      // where the emboldened A's top left lands
    QTest::addColumn<QStringList>("bar"); // B, likewise
    QTest::addColumn<QPoint>("barAt");

    // A strike's glyph grows right and up, its advance with it: A (5 x 7,
    // one in from the pen, advance 8) becomes 6 x 8 with advance 9, centred
    // at column 0; its bottom row stays on the baseline's row above.
    QTest::newRow("strike, 1 pixel") << "test.bdf" << 1 << letterA << QPoint(0, 6) << wideBar << QPoint(-2, 10);
    QTest::newRow("strike, 2 pixels") << "test.bdf" << 2 << letterA << QPoint(0, 5) << wideBar << QPoint(-2, 9);
    // The outline font at 16 pixels, a unit a pixel: A is 5 x 10 from the
    // pen's column 1, B 6 x 6 from column 0.
    QTest::newRow("outline, 1 pixel") << "rect.ttf" << 1 << filled(5, 10) << QPoint(0, 3) << filled(6, 6)
                                      << QPoint(0, 7);
}

void TestRender::bold()
{
    QFETCH(QString, font);
    QFETCH(int, pixels);
    QFETCH(QStringList, a);
    QFETCH(QPoint, aAt);
    QFETCH(QStringList, bar);
    QFETCH(QPoint, barAt);

    QVERIFY(writeFile(path("rect.ttf"), ttfFont("Rect", { { U'A', 8, 1, 0, 6, 10 }, { U'B', 8, 0, 0, 6, 6 } })));
    const ProgramRun run = cli({ "render", font, "-o", "out", "--slots", "e16", "--size", "e16=16", "--bold",
                                 QStringLiteral("e16=%1").arg(pixels), "--json" });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(reportOf(run, 0).value("bold").toInt(), pixels);

    QByteArray e16(0x7F * 16, '\0');
    place(e16, 0x41 * 16, 8, 16, dilated(a, pixels), aAt.x(), aAt.y());
    place(e16, 0x42 * 16, 8, 16, dilated(bar, pixels), barAt.x(), barAt.y());
    QCOMPARE(readFile(path("out/e16.DZK")), e16);
}

void TestRender::emboldeningThatFails()
{
    // A flat outline (C, no row tall) has no inside to thicken: FreeType
    // refuses to embolden it, and the report says so in those words.
    QVERIFY(writeFile(path("flat.ttf"), ttfFont("Flat", { { U'A', 8, 1, 0, 6, 10 }, { U'C', 8, 1, 4, 6, 4 } })));
    const ProgramRun run = cli(
            { "render", "flat.ttf", "-o", "out", "--slots", "e16", "--size", "e16=16", "--bold", "e16=1" });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out.section('\n', -2, -2),
             "  failed to load: C from font 1 (emboldening failed: the outline has no inside at this size "
             "(invalid argument))");
}

void TestRender::refused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error"); // how stderr starts

    QTest::newRow("missing font file") << QStringList { "./gone.ttf", "-o", "out" } << 1
                                       << "typeloom-cli: ./gone.ttf: No such file or directory\n";
    QTest::newRow("no installed font of the name")
            << QStringList { "No Such Family", "-o", "out" } << 1
            << "typeloom-cli: No Such Family: no such font file, and no installed font of that name";
    // A typing error in an installed font's name is named, and so is the
    // list of the names the lookup takes.
    QTest::newRow("a mistyped installed font's name")
            << QStringList { "WenQuanYi Micro Hie", "-o", "out" } << 1
            << "typeloom-cli: WenQuanYi Micro Hie: no such font file, and no installed font of that name (did you "
               "mean \"WenQuanYi Micro Hei\"?)\n"
               "typeloom-cli: typeloom-cli render --list-fonts lists the installed fonts by name\n";
    QTest::newRow("a mistyped slot") << QStringList { "test.bdf", "--slots", "e61", "-o", "out" } << 2
                                     << "typeloom-cli: --slots e61: e61 is no slot (did you mean e16?); use small, "
                                        "large or names such as c16,e16.DZK (see typeloom-cli --help)\n";
    QTest::newRow("a mistyped group") << QStringList { "test.bdf", "--slots", "smal", "-o", "out" } << 2
                                      << "typeloom-cli: --slots smal: smal is no slot (did you mean small?); use "
                                         "small, large or names such as c16,e16.DZK (see typeloom-cli --help)\n";
    QTest::newRow("a file that is no font") << QStringList { "notes.txt", "-o", "out" } << 1
                                            << "typeloom-cli: notes.txt: not a font file FreeType can read\n";
    QTest::newRow("no such face") << QStringList { "test.bdf:2", "-o", "out" } << 1
                                  << "typeloom-cli: test.bdf:2: no such face in the file\n";
    // Fonts are read whole: HUGE is a file of 512 MiB and a byte, without
    // blocks, beside the test's folder.
    QTest::newRow("a file larger than any font")
            << QStringList { "HUGE", "-o", "out" } << 1
            << "typeloom-cli: HUGE: 536870913 bytes, larger than any font file (fonts are read whole, up to 512 "
               "MiB)\n";
    QTest::newRow("output folder missing") << QStringList { "test.bdf", "-o", "nowhere" } << 1
                                           << "typeloom-cli: the output folder nowhere does not exist\n";
    QTest::newRow("output is a file") << QStringList { "test.bdf", "-o", "notes.txt" } << 1
                                      << "typeloom-cli: notes.txt is not a folder\n";
    QTest::newRow("output holds the input font")
            << QStringList { "test.bdf", "out/e16.DZK", "-o", "out" } << 1
            << "typeloom-cli: out/e16.DZK is one of the fonts it would be drawn from; nothing written\n";
    QTest::newRow("output links to the input font")
            << QStringList { "test.bdf", "-o", "linked", "--slots", "small" } << 1
            << "typeloom-cli: linked/c24.DZK is one of the fonts it would be drawn from; nothing written\n";
    // A font file is only replaced by one of its own name and no larger than
    // a whole font of its cell: an image or a base image behind a link stays.
    QTest::newRow("links to a base image and an image")
            << QStringList { "test.bdf", "-o", "wild", "--slots", "e16,e24" } << 1
            << "typeloom-cli: wild/e16.DZK leads to wild/../base/T2M.bin, not to a file named e16.DZK\n"
               "typeloom-cli: wild/e24.DZK leads to wild/ziku.bin, not to a file named e24.DZK; nothing written\n";
    QTest::newRow("a file larger than a whole font of the slot")
            << QStringList { "test.bdf", "-o", "big", "--slots", "e16" } << 1
            << "typeloom-cli: big/e16.DZK holds 300000 bytes, more than a whole e16.DZK can hold (5120); "
               "nothing written\n";
    QTest::newRow("two slots into one file through links")
            << QStringList { "test.bdf", "-o", "twice", "--slots", "e16,e24" } << 1
            << "typeloom-cli: twice/e16.DZK and twice/e24.DZK are one file (it leads to twice/../one/e16.DZK); "
               "nothing written\n";
    QTest::newRow("two slots into one file, hard links")
            << QStringList { "test.bdf", "-o", "hard", "--slots", "e16,e24" } << 1
            << "typeloom-cli: hard/e16.DZK and hard/e24.DZK are one file; nothing written\n";
    QTest::newRow("unknown slot") << QStringList { "test.bdf", "-o", "out", "--slots", "c20" } << 2
                                  << "typeloom-cli: --slots c20: c20 is no slot";
    QTest::newRow("an empty slot name") << QStringList { "test.bdf", "-o", "out", "--slots", "c16," } << 2
                                        << "typeloom-cli: --slots c16,: a slot name is empty; use small, large";
    QTest::newRow("shift without DY") << QStringList { "test.bdf", "-o", "out", "--shift", "e16=1" } << 2
                                      << "typeloom-cli: --shift e16=1: give the move in whole pixels";
    QTest::newRow("bold beyond 8 pixels") << QStringList { "test.bdf", "-o", "out", "--bold", "e16=9" } << 2
                                          << "typeloom-cli: --bold e16=9: give the emboldening in whole pixels, 0 to 8";
    // Fitted into the 8 columns of e16 three pixels bolder, DejaVu Sans Mono
    // would be drawn at a pixel; at two, at 9 pixels.
    QTest::newRow("bold that leaves the glyphs below half the cell")
            << QStringList { dejaVuSansMono, "-o", "out", "--slots", "e16,e24", "--bold", "e16=3", "--bold", "e24=3" }
            << 2
            << "typeloom-cli: --bold e16=3: with strokes 3 pixels thicker, the glyphs of e16.DZK fit its 8x16 cell "
               "only at 1 px, below half its height; use --bold e16=2 or less (see typeloom-cli --help)\n";
    // DejaVu Serif's W and M are as wide as the cell at 8 pixels: a pixel
    // bolder is already below half of it.
    QTest::newRow("bold that no font size of the slot bears")
            << QStringList { "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
                             "-o",
                             "out",
                             "--slots",
                             "e16",
                             "--bold",
                             "e16=1" }
            << 2
            << "typeloom-cli: --bold e16=1: with strokes 1 pixel thicker, the glyphs of e16.DZK fit its 8x16 cell "
               "only at 7 px, below half its height; in this font, draw e16 without --bold (see typeloom-cli "
               "--help)\n";
    QTest::newRow("threshold 0") << QStringList { "test.bdf", "-o", "out", "--threshold", "0" } << 2
                                 << "typeloom-cli: --threshold: use a whole number from 1 to 255";
    QTest::newRow("unknown codec") << QStringList { "test.bdf", "-o", "out", "--upper-codes", "klingon" } << 2
                                   << "typeloom-cli: --upper-codes: Qt knows no codec named klingon";
    QTest::newRow("no output folder") << QStringList { "test.bdf" } << 2 << "typeloom-cli: render needs -o DIR";
}

void TestRender::refused()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, error);

    QVERIFY(writeFile(path("notes.txt"), "not a font\n"));
    QVERIFY(writeFile(path("out/e16.DZK"), bdfFont("Test", testGlyphs())));
    QVERIFY(QDir(m_dir->path()).mkpath("linked"));
    QVERIFY(QFile::link("../test.bdf", path("linked/c24.DZK")));
    for (const char *folder : { "wild", "base", "big", "twice", "one", "hard" })
        QVERIFY(QDir(m_dir->path()).mkpath(folder));
    QVERIFY(writeFile(path("base/T2M.bin"), patternBytes(2 * 1024 * 1024, 1)));
    QVERIFY(writeFile(path("wild/ziku.bin"), patternBytes(1024 * 1024, 2)));
    QVERIFY(QFile::link("../base/T2M.bin", path("wild/e16.DZK")));
    QVERIFY(QFile::link("ziku.bin", path("wild/e24.DZK")));
    QVERIFY(writeFile(path("big/e16.DZK"), patternBytes(300000, 3)));
    QVERIFY(writeFile(path("one/e16.DZK"), "one font file"));
    QVERIFY(QFile::link("../one/e16.DZK", path("twice/e16.DZK")));
    QVERIFY(QFile::link("../one/e16.DZK", path("twice/e24.DZK")));
    QVERIFY(writeFile(path("hard/e16.DZK"), "one font file"));
    QCOMPARE(::link(QFile::encodeName(path("hard/e16.DZK")).constData(),
                    QFile::encodeName(path("hard/e24.DZK")).constData()),
             0);
    const QMap<QString, QByteArray> before = snapshot(m_dir->path());
    QTemporaryDir aside;
    if (args.contains("HUGE")) {
        QFile huge(aside.filePath("huge.ttf"));
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize((qint64(512) << 20) + 1));
        args.replaceInStrings("HUGE", huge.fileName());
        error.replace("HUGE", huge.fileName());
    }

    const ProgramRun run = cli(QStringList { "render" } + args);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.startsWith(error), qPrintable(run.err + "\n" + error));
    QCOMPARE(run.out, QString());
    QCOMPARE(snapshot(m_dir->path()), before);
}

void TestRender::listFonts()
{
    // The installed families the lookup takes by name, sorted, one a line.
    const ProgramRun run = cli({ "render", "--list-fonts" });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    const QStringList families = run.out.split('\n', Qt::SkipEmptyParts);
    QVERIFY2(families.contains("WenQuanYi Micro Hei") && families.contains("DejaVu Sans Mono"), qPrintable(run.out));
    QStringList sorted = families;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QCOMPARE(families, sorted);
    QCOMPARE(run.out, families.join('\n') + '\n');
}

void TestRender::namesWithoutFamilyRefused_data()
{
    QTest::addColumn<QString>("font");

    // fontconfig would match each of them to its default font: an unset
    // variable in a script must not draw in it.
    QTest::newRow("empty") << "";
    QTest::newRow("a space") << " ";
    QTest::newRow("a colon") << ":";
    QTest::newRow("a dash") << "-";
    QTest::newRow("a language alone") << ":lang=zh";
}

void TestRender::namesWithoutFamilyRefused()
{
    QFETCH(QString, font);

    const QMap<QString, QByteArray> before = snapshot(m_dir->path());
    for (const QStringList &chain : { QStringList { font }, QStringList { "test.bdf", font } }) {
        const ProgramRun run = cli(QStringList { "render" } + chain + QStringList { "-o", "out" });
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err,
                 QStringLiteral("typeloom-cli: \"%1\": no such font file, and it names no font family\n").arg(font));
        QCOMPARE(run.out, QString());
    }
    QCOMPARE(snapshot(m_dir->path()), before);
}

void TestRender::upperCodes_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<int>("characters"); // of e48, or -1
    QTest::addColumn<QString>("error");  // the whole of stderr

    // The 95 printable codes, and of 0x80-0xFF those with a character:
    // Latin-1's 96 from 0xA0, windows-1252's 27 more below them, KOI8-R's 128.
    QTest::newRow("latin1") << "latin1" << 95 + 96 << QString();
    QTest::newRow("windows-1252") << "windows-1252" << 95 + 96 + 27 << QString();
    QTest::newRow("KOI8-R") << "KOI8-R" << 95 + 128 << QString();
    // A byte alone is no character: a lead byte, half of a code unit.
    const QString notSingleByte = "typeloom-cli: --upper-codes: %1 is not a single-byte codec (byte 0x%2 alone is no "
                                  "character); use one such as latin1 or windows-1252 (see typeloom-cli --help)\n";
    QTest::newRow("UTF-8") << "UTF-8" << -1 << notSingleByte.arg("UTF-8", "C2");
    QTest::newRow("UTF-16") << "UTF-16" << -1 << notSingleByte.arg("UTF-16", "00");
    QTest::newRow("GB18030") << "GB18030" << -1 << notSingleByte.arg("GB18030", "81");
    QTest::newRow("Shift_JIS") << "Shift_JIS" << -1 << notSingleByte.arg("Shift_JIS", "81");
    QTest::newRow("ISO-2022-JP, a shift") << "ISO-2022-JP" << -1 << notSingleByte.arg("ISO-2022-JP", "1B");
    QTest::newRow("US-ASCII, nothing above 0x7F")
            << "US-ASCII" << -1
            << "typeloom-cli: --upper-codes: US-ASCII has no character for any of the codes 0x80-0xFF "
               "(see typeloom-cli --help)\n";
}

void TestRender::upperCodes()
{
    QFETCH(QString, codec);
    QFETCH(int, characters);
    QFETCH(QString, error);

    const QMap<QString, QByteArray> before = snapshot(m_dir->path());
    const ProgramRun run = cli(
            { "render", "test.bdf", "-o", "out", "--slots", "e48", "--json", "--upper-codes", codec });
    QCOMPARE(run.err, error);
    if (characters < 0) {
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        QCOMPARE(snapshot(m_dir->path()), before);
        return;
    }
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(reportOf(run, 0).value("characters").toInt(), characters);
}

void TestRender::installedFileWithFace_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("face");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("error"); // the whole of stderr

    QTest::newRow("alone") << "wqy-microhei.ttc" << 0 << 0 << "WenQuanYi Micro Hei" << QString();
    QTest::newRow("face 0") << "wqy-microhei.ttc:0" << 0 << 0 << "WenQuanYi Micro Hei" << QString();
    QTest::newRow("face 1") << "wqy-microhei.ttc:1" << 0 << 1 << "WenQuanYi Micro Hei Mono" << QString();
    QTest::newRow("no such face") << "wqy-microhei.ttc:2" << 1 << 0 << QString()
                                  << "typeloom-cli: wqy-microhei.ttc:2: no such face in the file\n";
    QTest::newRow("no such installed file") << "no-such-font.ttc:1" << 1 << 0 << QString()
                                            << "typeloom-cli: no-such-font.ttc: No such file or directory\n";
    QTest::newRow("a path is a path") << "./wqy-microhei.ttc:1" << 1 << 0 << QString()
                                      << "typeloom-cli: ./wqy-microhei.ttc: No such file or directory\n";
}

void TestRender::installedFileWithFace()
{
    QFETCH(QString, font);
    QFETCH(int, exitCode);
    QFETCH(int, face);
    QFETCH(QString, family);
    QFETCH(QString, error);

    const char microHei[] = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    QVERIFY2(QFile::exists(microHei), "the package fonts-wqy-microhei is not installed");
    const ProgramRun run = cli({ "render", font, "-o", "out", "--slots", "e16", "--json" });
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.err, error);
    if (exitCode != 0)
        return;
    const QJsonObject entry = QJsonDocument::fromJson(run.out.toUtf8()).object().value("fonts")[0].toObject();
    QCOMPARE(entry,
             (QJsonObject { { "asked", font },
                            { "file", microHei },
                            { "face", face },
                            { "family", family },
                            { "lookedUp", true } }));
    QCOMPARE(reportOf(run, 0).value("drawn").toInt(), 95);
}

void TestRender::gb2312AndExtraPositions_data()
{
    QTest::addColumn<QVector<int>>("missing"); // positions of c16 the font lacks, as glyph indices
    QTest::addColumn<QString>("report");

    const int ah = 15 * 94, smallOne = 1 * 94, verticalComma = 5 * 94 + 0x3F, latinAlpha = 7 * 94 + 0x1A;
    QTest::newRow("every position") << QVector<int>()
                                    << "font 1: gb.bdf (GB)\n"
                                       "out/c16.DZK: 16x16, 7445 of 7445 GB2312 characters, 33 of 33 "
                                       "extra positions drawn, 0 lacking, 0 clipped\n"
                                       "  from GB at 16 px (bitmap strike): 7478; baseline at row 14\n";
    // A font made for GB2312 is complete without GBK's positions.
    QTest::newRow("lacking only extra positions")
            << QVector<int> { smallOne, verticalComma, latinAlpha }
            << "font 1: gb.bdf (GB)\n"
               "out/c16.DZK: 16x16, 7445 of 7445 GB2312 characters, 30 of 33 extra positions drawn, 0 lacking, "
               "0 clipped\n"
               "  from GB at 16 px (bitmap strike): 7475; baseline at row 14\n"
               "  extra positions not drawn: ⅰ (A2A1), ︵ (A6E0), ɑ (A8BB)\n";
    QTest::newRow("lacking a character and an extra position")
            << QVector<int> { ah, smallOne }
            << "font 1: gb.bdf (GB)\n"
               "out/c16.DZK: 16x16, 7444 of 7445 GB2312 characters, 32 of 33 extra positions drawn, 1 lacking, "
               "0 clipped\n"
               "  from GB at 16 px (bitmap strike): 7476; baseline at row 14\n"
               "  lacking: 啊 (B0A1)\n"
               "  extra positions not drawn: ⅰ (A2A1)\n";
}

void TestRender::gb2312AndExtraPositions()
{
    QFETCH(QVector<int>, missing);
    QFETCH(QString, report);

    // A font of every character c16 has (a dot on the baseline), less the
    // missing ones.
    const GlyphLayout &c16 = glyphLayout(smallGroup(), 0);
    QVector<BdfGlyph> glyphs;
    int extras = 0;
    for (int index = 0; index < c16.glyphs(); ++index) {
        const char32_t character = glyphCodePoint(c16, index);
        if (character && !isGb2312Character(index))
            ++extras;
        if (character && !missing.contains(index))
            glyphs << BdfGlyph { character, 16, 0, 0, { "#" } };
    }
    QCOMPARE(extras, 33);
    QVERIFY(writeFile(path("gb.bdf"), bdfFont("GB", glyphs)));

    const ProgramRun run = cli({ "render", "gb.bdf", "-o", "out", "--slots", "c16" });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, report);

    // Extra positions are drawn where the font has them.
    const QByteArray file = readFile(path("out/c16.DZK"));
    for (const int index : { 1 * 94, 1 * 94 + 9, 5 * 94 + 0x3F, 7 * 94 + 0x1F, 15 * 94 }) {
        QByteArray dot(32, '\0');
        if (!missing.contains(index))
            dot[13 * 2] = char(0x80);
        QCOMPARE(file.mid(index * 32, 32), dot);
    }

    const ProgramRun json = cli({ "render", "gb.bdf", "-o", "out", "--slots", "c16", "--json" });
    const QJsonObject counts = reportOf(json, 0);
    QCOMPARE(counts.value("characters").toInt(), 7445);
    QCOMPARE(counts.value("extraPositions").toInt(), 33);
    QCOMPARE(counts.value("extraDrawn").toInt(), 33 - int(std::count_if(missing.begin(), missing.end(), [](int index) {
                                                     return !isGb2312Character(index);
                                                 })));
    QCOMPARE(counts.value("lacking").toInt(), missing.contains(15 * 94) ? 1 : 0);
}

void TestRender::fontsPerSlotGroup_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const QString e16FromSecond = "out/e16.DZK: 8x16, 2 of 95 characters drawn, 93 lacking, 1 clipped\n"
                                  "  from Second at 16 px (bitmap strike): 2; baseline at row 14\n"
                                  "  lacking: 0x20, !, \", #, $, %, &, ', ...\n"
                                  "  clipped: B\n";
    const QString c16FromTest = "out/c16.DZK: 16x16, 1 of 7445 GB2312 characters, 0 of 33 extra positions drawn, "
                                "7444 lacking, 0 clipped\n"
                                "  from Test at 16 px (bitmap strike): 1; baseline at row 14\n"
                                "  lacking: \u3000 (A1A1), 、 (A1A2), 。 (A1A3), · (A1A4), ˉ (A1A5), ˇ (A1A6), "
                                "¨ (A1A7), 〃 (A1A8), ...\n"
                                "  extra positions not drawn: ⅰ (A2A1), ⅱ (A2A2), ⅲ (A2A3), ⅳ (A2A4), ⅴ (A2A5), "
                                "ⅵ (A2A6), ⅶ (A2A7), ⅷ (A2A8), ...\n";
    // A group's chain stands in for the run's own, for its slots only; each
    // font is numbered once.
    QTest::newRow("a group beside the chain")
            << QStringList { "test.bdf", "--fonts", "e16=second.bdf", "--slots", "c16,e16" } << 0
            << "font 1: test.bdf (Test)\nfont 2: second.bdf (Second)\n" + c16FromTest + e16FromSecond << QString();
    QTest::newRow("groups alone draw the slots they name")
            << QStringList { "--fonts", "e16=second.bdf", "--fonts", "c16,e32=second.bdf,test.bdf" } << 0
            << "font 1: second.bdf (Second)\nfont 2: test.bdf (Test)\n" + c16FromTest
                    + "out/e32.DZK: 16x32, 3 of 95 characters drawn, 92 lacking, 0 clipped\n"
                      "  from Second at 16 px (bitmap strike): 2; Test at 16 px (bitmap strike): 1; baseline "
                      "at row 22\n"
                      "  lacking: !, \", #, $, %, &, ', (, ...\n"
                    + e16FromSecond
            << QString();
    // Only the fonts of the slots drawn are looked up: a script's whole set
    // of --fonts, with --slots to draw one file again, needs no font of the
    // others.
    QTest::newRow("fonts of a slot not drawn")
            << QStringList { "test.bdf", "--fonts", "e16=No Such Font,gone.bdf", "--slots", "c16" } << 0
            << "font 1: test.bdf (Test)\n" + c16FromTest << QString();

    const QString help = " (see typeloom-cli --help)\n";
    QTest::newRow("no fonts after the slots") << QStringList { "--fonts", "e16" } << 2 << QString()
                                              << "typeloom-cli: --fonts e16: give slots and their fonts, such as "
                                                 "e16,e24=Terminus"
                    + help;
    QTest::newRow("no slots before the fonts") << QStringList { "test.bdf", "--fonts", "=second.bdf" } << 2 << QString()
                                               << "typeloom-cli: --fonts =second.bdf: give slots and their fonts, "
                                                  "such as e16,e24=Terminus"
                    + help;
    QTest::newRow("no such slot") << QStringList { "--fonts", "e16,x16=second.bdf" } << 2 << QString()
                                  << "typeloom-cli: --fonts e16,x16=second.bdf: x16 is no slot (did you mean c16?); "
                                     "use small, large or names such as c16,e16.DZK"
                    + help;
    QTest::newRow("an empty slot name")
            << QStringList { "--fonts", ",=second.bdf" } << 2 << QString()
            << "typeloom-cli: --fonts ,=second.bdf: a slot name is empty; use small, large or names such as "
               "c16,e16.DZK"
                    + help;
    QTest::newRow("an empty font name") << QStringList { "--fonts", "e16=second.bdf, " } << 2 << QString()
                                        << "typeloom-cli: --fonts e16=second.bdf, : a font name is empty" + help;
    QTest::newRow("a slot in two groups")
            << QStringList { "--fonts", "small=test.bdf", "--fonts", "e16.DZK=second.bdf" } << 2 << QString()
            << "typeloom-cli: --fonts: e16.DZK is named by two groups" + help;
    QTest::newRow("a slot without fonts")
            << QStringList { "--fonts", "e16=second.bdf", "--slots", "c16,e16" } << 2 << QString()
            << "typeloom-cli: c16.DZK has no fonts: give them as FONT arguments or with --fonts c16=FONT" + help;
}

void TestRender::fontsPerSlotGroup()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    // The second font has A as a block and the bar; the test's font has 啊.
    QVERIFY(writeFile(path("second.bdf"),
                      bdfFont("Second", { { U'A', 8, 2, 0, solid }, { U'B', 10, 0, 0, wideBar } })));
    const ProgramRun run = cli(QStringList { "render", "-o", "out" } + args);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, err);
    QStringList written = QDir(path("out")).entryList(QDir::Files, QDir::Name);
    if (exitCode != 0) {
        QCOMPARE(written, QStringList());
        return;
    }
    if (!written.contains("e16.DZK")) {
        QCOMPARE(written, (QStringList { "c16.DZK", "c16.DZK.sources.json" }));
        return;
    }
    // e16's A from the second font, whichever chain comes first.
    QByteArray e16(0x7F * 16, '\0');
    place(e16, 0x41 * 16, 8, 16, solid, 2, 10);
    place(e16, 0x42 * 16, 8, 16, wideBar, -1, 11);
    QCOMPARE(readFile(path("out/e16.DZK")), e16);
}

void TestRender::sameBytesOnOneThreadOrMany()
{
    // All ten files from an outline font and a bitmap one, on one thread
    // and on several: the same bytes and the same report.
    const QStringList args { "render", dejaVuSans, "test.bdf", "--fonts", "e48,c48=test.bdf," + QString(dejaVuSans) };
    const ProgramRun one = cli(args + QStringList { "-o", "out", "--jobs", "1" });
    QCOMPARE(one.exitCode, 0);
    QVERIFY(QDir(m_dir->path()).mkpath("many"));
    const ProgramRun many = cli(args + QStringList { "-o", "many", "--jobs", "4" });
    QCOMPARE(many.exitCode, 0);
    QCOMPARE(many.out, QString(one.out).replace("out/", "many/"));
    const QStringList files = QDir(path("out")).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 20); // each font file and its sources
    QCOMPARE(QDir(path("many")).entryList(QDir::Files, QDir::Name), files);
    // The sources files alike but for the time their font files were
    // written.
    const auto sourcesOf = [](const QByteArray &json) {
        return QJsonDocument::fromJson(json).object().value("sources").toObject();
    };
    for (const QString &file : files) {
        if (file.endsWith(".sources.json"))
            QVERIFY2(sourcesOf(readFile(path("out/" + file))) == sourcesOf(readFile(path("many/" + file))),
                     qPrintable(file));
        else
            QVERIFY2(readFile(path("out/" + file)) == readFile(path("many/" + file)), qPrintable(file));
    }

    // The report's files in the order of the slots, not of the threads.
    QStringList order;
    for (const QString &line : one.out.split('\n')) {
        if (line.startsWith("out/"))
            order << line.section(':', 0, 0);
    }
    QCOMPARE(order,
             (QStringList { "out/c16.DZK", "out/c24.DZK", "out/c32.DZK", "out/e32.DZK", "out/e24.DZK", "out/e16.DZK",
                            "out/e48.DZK", "out/c48.DZK", "out/e72.DZK", "out/e96.DZK" }));
    QCOMPARE(cli(args + QStringList { "-o", "many", "--jobs", "0" }).exitCode, 2);
}

void TestRender::glyphSourcesKeepRuns()
{
    GlyphSource drawn;
    drawn.kind = GlyphSource::Drawn;
    drawn.font = 1;
    drawn.pixels = 17;
    drawn.setPassed(0, GlyphSource::Lacks);
    GlyphSource lacking;
    lacking.kind = GlyphSource::Lacking;
    lacking.setPassed(0, GlyphSource::Lacks);
    lacking.setPassed(1, GlyphSource::Lacks);

    GlyphSources sources;
    sources.slot = "c16.DZK";
    sources.hinting = "native";
    sources.fonts = { { "First", "first.bdf", "/fonts/first.bdf", 0, QString() },
                      { "Second", "second.ttc:1", "/fonts/second.ttc", 1, "ab12" } };
    for (int i = 0; i < 5; ++i)
        sources.append(drawn);
    sources.append(lacking);
    sources.append(GlyphSource());
    QCOMPARE(sources.glyphs(), 7);
    QCOMPARE(sources.runs().size(), 3);
    QCOMPARE(sources.at(4), drawn);
    QCOMPARE(sources.at(5), lacking);
    QCOMPARE(sources.at(7), GlyphSource());

    // An override splits its run, and one set back joins it again.
    sources.setOverride(2, "overrides/c16.bdf:40", true);
    QCOMPARE(sources.runs().size(), 5);
    QCOMPARE(sources.at(2).kind, quint8(GlyphSource::Override));
    QCOMPARE(sources.at(2).font, qint16(-1));
    QCOMPARE(sources.overrides, QStringList { "overrides/c16.bdf:40" });
    QCOMPARE(sources.flagged(), (QVector<int> { 2, 5 }));
    sources.set(2, drawn);
    QCOMPARE(sources.runs().size(), 3);
    sources.setOverride(5, "typeloom.toml:12", false);
    QCOMPARE(sources.at(5).kind, quint8(GlyphSource::Override));

    // Through JSON and back, whole.
    GlyphSources read;
    QString error;
    QVERIFY2(GlyphSources::fromJson(sources.toJson(), &read, &error), qPrintable(error));
    QVERIFY(read == sources);
    QCOMPARE(read.toJson(), sources.toJson());

    // A run that does not follow the one before, or names no listed font.
    QJsonObject broken = sources.toJson();
    QJsonArray runs = broken.value("runs").toArray();
    QJsonObject second = runs.at(1).toObject();
    second.insert("first", 4);
    runs.replace(1, second);
    broken.insert("runs", runs);
    QVERIFY(!GlyphSources::fromJson(broken, &read, &error));
    QCOMPARE(error, "the run at glyph 5 does not follow the one before");
    broken = sources.toJson();
    runs = broken.value("runs").toArray();
    QJsonObject first = runs.at(0).toObject();
    first.insert("font", 2);
    runs.replace(0, first);
    broken.insert("runs", runs);
    QVERIFY(!GlyphSources::fromJson(broken, &read, &error));
    QCOMPARE(error, "the run at glyph 0 names a font or override that is not listed");
}

void TestRender::explainSaysWhereGlyphsCameFrom_data()
{
    QTest::addColumn<QStringList>("chain");
    QTest::addColumn<QString>("slotList");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("explained");

    QTest::newRow("strike") << QStringList { "test.bdf" } << "c16,e16"
                            << "啊A"
                            << "啊 (B0A1) c16: Test (test.bdf) at 16 px, strike\n"
                               "A e16: Test (test.bdf) at 16 px, strike\n";
    QTest::newRow("strike clipped") << QStringList { "test.bdf" } << "e16"
                                    << "B"
                                    << "B e16: Test (test.bdf) at 16 px, strike, clipped\n";
    QTest::newRow("outline") << QStringList { "blank.ttf" } << "c16"
                             << "阿"
                             << "阿 (B0A2) c16: Blank (blank.ttf) at 32 px, outline, hinted\n";
    QTest::newRow("fallback past a lacking font")
            << QStringList { "test.bdf", "blank.ttf" } << "c16"
            << "阿"
            << "阿 (B0A2) c16: Blank (blank.ttf) at 32 px, outline, hinted (Test lacks it)\n";
    QTest::newRow("fallback past a blank glyph")
            << QStringList { "blank.ttf", "stand-in.bdf" } << "c16"
            << "啊"
            << "啊 (B0A1) c16: Stand-in (stand-in.bdf) at 16 px, strike (Blank draws it blank)\n";
    QTest::newRow("blank") << QStringList { "blank.ttf", "stand-in.bdf" } << "c16"
                           << "℃"
                           << "℃ (A1E6) c16: drawn blank (Blank draws it blank; Stand-in lacks it)\n";
    QTest::newRow("lacking") << QStringList { "test.bdf", "stand-in.bdf" } << "c16"
                             << "阿"
                             << "阿 (B0A2) c16: lacking (Test lacks it; Stand-in lacks it)\n";
    QTest::newRow("shrunk")
            << QStringList { "tall.ttf" } << "e16"
            << "|A"
            << "| e16: Tall (tall.ttf) at 9 px, outline, drawn 4× larger and reduced, drawn smaller to fit\n"
               "A e16: Tall (tall.ttf) at 23 px, outline, drawn 4× larger and reduced\n";
    QTest::newRow("empty") << QStringList { "test.bdf" } << "e48"
                           << "\\x85"
                           << "0x85 e48: empty: no character stands here\n";
}

void TestRender::explainSaysWhereGlyphsCameFrom()
{
    QFETCH(QStringList, chain);
    QFETCH(QString, slotList);
    QFETCH(QString, text);
    QFETCH(QString, explained);

    writeProvenanceFonts();
    const ProgramRun run = cli(QStringList { "render" } + chain + QStringList { "-o", "out", "--slots", slotList });
    QCOMPARE(run.exitCode, 0);
    const ProgramRun explain = cli({ "explain", "out", "--text", text });
    QCOMPARE(explain.err, QString());
    QCOMPARE(explain.out, explained);
    QCOMPARE(explain.exitCode, 0);
}

void TestRender::sourcesInTheReportAndBesideTheFile()
{
    const ProgramRun run = cli({ "render", "test.bdf", "-o", "out", "--slots", "e16", "--json" });
    QCOMPARE(run.exitCode, 0);
    // e16 holds the 95 codes from the space on: the space, A and B drawn
    // from the strike (B clipped), every other one lacking.
    const QJsonArray lacks { "lacks" };
    const QJsonArray strike { "strike" };
    const QJsonArray runs {
        QJsonObject { { "first", 0 },
                      { "count", 1 },
                      { "kind", "drawn" },
                      { "font", 0 },
                      { "size", 16 },
                      { "flags", strike } },
        QJsonObject { { "first", 1 }, { "count", 32 }, { "kind", "lacking" }, { "passed", lacks } },
        QJsonObject { { "first", 33 },
                      { "count", 1 },
                      { "kind", "drawn" },
                      { "font", 0 },
                      { "size", 16 },
                      { "flags", strike } },
        QJsonObject { { "first", 34 },
                      { "count", 1 },
                      { "kind", "drawn" },
                      { "font", 0 },
                      { "size", 16 },
                      { "flags", QJsonArray { "strike", "clipped" } } },
        QJsonObject { { "first", 35 }, { "count", 60 }, { "kind", "lacking" }, { "passed", lacks } },
    };
    const QJsonObject sources {
        { "slot", "e16.DZK" },
        { "glyphs", 95 },
        { "hinting", "native" },
        { "fonts",
          QJsonArray { QJsonObject {
                  { "family", "Test" }, { "file", "test.bdf" }, { "path", "test.bdf" }, { "face", 0 } } } },
        { "runs", runs },
    };
    const QJsonObject report = reportOf(run, 0);
    QCOMPARE(report.value("glyphSources").toObject(), sources);

    // The same beside the font file, with the file's size and time of
    // change.
    const FileStamp written = stampFile(path("out/e16.DZK"));
    const QJsonObject beside = QJsonDocument::fromJson(readFile(path("out/e16.DZK.sources.json"))).object();
    QCOMPARE(beside,
             (QJsonObject { { "format", "typeloom glyph sources" },
                            { "version", 1 },
                            { "size", 0x7F * 16 },
                            { "modified", QString::number(written.modified) },
                            { "sources", sources } }));

    // A sources file that cannot be written stops the run before anything
    // is: no font file stands without its sources.
    QVERIFY(QDir(m_dir->path()).mkpath("other/e16.DZK.sources.json"));
    const ProgramRun refused = cli({ "render", "test.bdf", "-o", "other", "--slots", "e16" });
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains("e16.DZK.sources.json"), qPrintable(refused.err));
    QVERIFY(!QFile::exists(path("other/e16.DZK")));
}

void TestRender::explainWithoutRecord()
{
    QCOMPARE(cli({ "render", "test.bdf", "-o", "out", "--slots", "e16,c16" }).exitCode, 0);
    ProgramRun explain = cli({ "explain", "out/e16.DZK", "--text", "A" });
    QCOMPARE(explain.out, "A e16: Test (test.bdf) at 16 px, strike\n");
    QCOMPARE(explain.exitCode, 0);

    // Changed since: the record is not taken for it.
    QByteArray e16 = readFile(path("out/e16.DZK"));
    e16[0x41 * 16] = char(0xFF);
    QVERIFY(writeFile(path("out/e16.DZK"), e16));
    // Written again within the same tick of the clock, it would have the
    // same time of change.
    QFile changed(path("out/e16.DZK"));
    QVERIFY(changed.open(QIODevice::ReadWrite)
            && changed.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    changed.close();
    explain = cli({ "explain", "out", "--text", "A啊" });
    QCOMPARE(explain.out,
             "A e16: no record: e16.DZK changed since the render that drew it\n"
             "啊 (B0A1) c16: Test (test.bdf) at 16 px, strike\n");
    QCOMPARE(explain.exitCode, 1);

    // A font file without its record, and an image.
    QVERIFY(QFile::remove(path("out/e16.DZK.sources.json")));
    explain = cli({ "explain", "out/e16.DZK", "--text", "A", "--json" });
    QCOMPARE(QJsonDocument::fromJson(explain.out.toUtf8()).object(),
             (QJsonObject { { "glyphs",
                              QJsonArray { QJsonObject { { "glyph", "A" },
                                                         { "slot", "e16.DZK" },
                                                         { "index", 33 },
                                                         { "record", false },
                                                         { "text",
                                                           "no record: the file was not made by a "
                                                           "render" } } } } }));
    QCOMPARE(explain.exitCode, 1);

    // What a path cannot hold, and what is asked wrongly.
    explain = cli({ "explain", "out/c16.DZK", "--text", "A" });
    QCOMPARE(explain.out, QString());
    QCOMPARE(explain.err, "typeloom-cli: out/c16.DZK holds no glyph for A\n");
    QCOMPARE(explain.exitCode, 1);
    QCOMPARE(cli({ "explain", "out" }).exitCode, 2);
    QCOMPARE(cli({ "explain", "out", "--text", "A", "--slots", "x16" }).exitCode, 2);
}

void TestRender::explainFlagged_data()
{
    QTest::addColumn<QStringList>("chain");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("flagged");

    QTest::newRow("clipped") << QStringList { "test.bdf", dejaVuSans } << QStringList { "--slots", "e16" }
                             << "e16: 1 glyph flagged\n"
                                "  B e16: Test (test.bdf) at 16 px, strike, clipped\n";
    QTest::newRow("fallback and smaller")
            << QStringList { "blank-c.ttf", "tall.ttf", dejaVuSans } << QStringList { "--slots", "e16" }
            << "e16: 3 glyphs flagged\n"
               "  C e16: Tall (tall.ttf) at 23 px, outline, drawn 4× larger and reduced (Blank-c draws it blank)\n"
               "  D e16: DejaVu Sans Book (DejaVuSans.ttf) at 9 px, outline, hinted (Blank-c draws it blank; Tall "
               "lacks it)\n"
               "  | e16: Tall (tall.ttf) at 9 px, outline, drawn 4× larger and reduced, drawn smaller to fit (Blank-c "
               "lacks "
               "it)\n";
}

void TestRender::explainFlagged()
{
    QFETCH(QStringList, chain);
    QFETCH(QStringList, args);
    QFETCH(QString, flagged);

    writeProvenanceFonts();
    QCOMPARE(cli(QStringList { "render" } + chain + QStringList { "-o", "out" } + args).exitCode, 0);
    const ProgramRun explain = cli({ "explain", "out", "--flagged" });
    QCOMPARE(explain.err, QString());
    QCOMPARE(explain.out, flagged);
    QCOMPARE(explain.exitCode, 0);
}

QTEST_GUILESS_MAIN(TestRender)
#include "tst_render.moc"
