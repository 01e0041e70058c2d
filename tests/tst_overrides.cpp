/*
 * Runs typeloom-cli as a child process on recipes and override files written into a temporary
 * directory, then compares the font files, messages, exit codes and manifest it leaves. The
 * expected glyphs come from separate render runs, patched one at a time at offsets taken from the
 * slot's GlyphLayout. Before a test or data row starts, init makes a new directory with both base
 * files, so the tests share no files. Line numbers in the expected messages follow from the
 * literals written here: adding a line to a recipe or BDF text moves them.
 */
#include "actions/recipe/overridefiles.h"
#include "actions/recipe/recipe.h"
#include "model/fontslots.h"
#include "tests/testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Hand fixes kept in a recipe: rules and pixel files put over a slot by
// typeloom-cli make, compared with what render draws and the BDF's bits;
// kept across a redraw, named by --check when they no longer apply, refused
// when they are wrong, and written by the functions the viewer saves with.
class TestOverrides : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void appliedInOrderAndKeptAcrossRedraw();
    void codesAndCharactersOfAChineseSlot();
    void exportedFontRoundTrips();
    void checkNamesWhatNoLongerApplies();
    void badInput_data();
    void badInput();
    void writersRoundTrip();

private:
    // The child runs inside the temporary directory, so it finds typeloom.toml there and its
    // messages name files by relative paths such as overrides/e16.bdf.
    ProgramRun cli(const QStringList &args) { return saysWhy(runProgram(TYPELOOM_CLI, args, m_dir->path())); }
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // One slot drawn by render with `options`, its whole font file.
    QByteArray rendered(const QString &slot, const QStringList &options);

    // Replaced by init before a test function or data row; letting go of the old QTemporaryDir
    // deletes its files, so nothing may keep a path from an earlier row.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

const char mono[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const char microHei[] = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Names are compared with their extension, as in "e16.DZK". The callers hand the result on without
// looking for -1, so they must ask for a slot the group has.
int slotIndex(const FontGroup &group, const QString &fontName)
{
    for (int i = 0; i < group.slotCount; ++i) {
        if (group.slot(i).fontName() == fontName)
            return i;
    }
    return -1;
}

// Where glyph `index` of a slot's font file starts: code slots' files
// begin at code 0.
int offsetOf(const GlyphLayout &layout, int index)
{
    // For e16, A is index 33 and the first code is 0x20, so its bytes start at (33 + 32) * 16 =
    // 1040, the 0x410 that --check prints for A further down.
    return (index + (layout.charset == GlyphLayout::Codes ? layout.first() : 0)) * layout.bytesPerGlyph();
}

QByteArray glyphOf(const QByteArray &file, const GlyphLayout &layout, int index)
{
    // mid gives fewer bytes when the file ends early, so a cut file shows up as a glyph of the
    // wrong length in the comparison.
    return file.mid(offsetOf(layout, index), layout.bytesPerGlyph());
}

void putGlyph(QByteArray *file, const GlyphLayout &layout, int index, const QByteArray &bits)
{
    // `bits` must be exactly bytesPerGlyph long: a shorter or longer array would change the file's
    // size and move the glyphs after it.
    file->replace(offsetOf(layout, index), layout.bytesPerGlyph(), bits);
}

const GlyphLayout &e16()
{
    return glyphLayout(smallGroup(), slotIndex(smallGroup(), "e16.DZK"));
}

// A BDF font of 8x16 cells (ascent 14) holding `glyphs`, each
// "ENCODING ...\n" and 16 rows of a byte each, the whole cell.
QByteArray cellFont(const QList<QPair<QByteArray, QByteArray>> &glyphs, int width = 8, int height = 16)
{
    QByteArray text = "STARTFONT 2.1\nFONTBOUNDINGBOX " + QByteArray::number(width) + ' ' + QByteArray::number(height)
            + " 0 -2\nSTARTPROPERTIES 2\nFONT_ASCENT " + QByteArray::number(height - 2)
            + "\nFONT_DESCENT 2\nENDPROPERTIES\nCHARS " + QByteArray::number(glyphs.size()) + '\n';
    for (const auto &glyph : glyphs) {
        // The first of the pair is the text after the keyword, so "68" stands for D. Every glyph
        // has the whole cell as its BBX, and so needs no placing.
        text += "STARTCHAR g\nENCODING " + glyph.first + "\nBBX " + QByteArray::number(width) + ' '
                + QByteArray::number(height) + " 0 -2\nBITMAP\n";
        // Cuts the cell bytes into rows of whole bytes and writes them in hexadecimal: at 8 pixels
        // wide, row 0 of a glyph starting with 0xAA becomes the line "AA".
        for (int y = 0; y < height; ++y)
            text += glyph.second.mid(y * ((width + 7) / 8), (width + 7) / 8).toHex().toUpper() + '\n';
        text += "ENDCHAR\n";
    }
    return text + "ENDFONT\n";
}

// Cell bytes of alternating rows.
QByteArray pattern(int bytes, char a, char b)
{
    // Even positions get `a`, odd ones `b`. In an 8-pixel cell a byte is a row, so 0xAA and 0x55
    // make a checkerboard in which a lost or moved row is visible.
    QByteArray bits;
    for (int i = 0; i < bytes; ++i)
        bits += i % 2 ? b : a;
    return bits;
}

bool writeBases(const QString &root)
{
    // The directory has to exist before the files go in, and && stops at the first step that
    // fails. Both groups get a base file because the recipes here use slots of both, such as e16
    // and e48.
    return QDir(root).mkpath("basefile")
            && writeFile(root + "/basefile/T2M.bin", patternBytes(smallGroup().sampleBaseSize, 1))
            && writeFile(root + "/basefile/B3M.bin", patternBytes(largeGroup().sampleBaseSize, 2));
}

QJsonObject slotReport(const ProgramRun &run, const QString &name)
{
    // Output that is not JSON, or has no such slot, ends in an empty object; `applied` then gives
    // an empty string and the caller's comparison fails with a readable difference.
    for (const QJsonValue &slot : QJsonDocument::fromJson(run.out.toUtf8()).object().value("slots").toArray()) {
        if (slot["slot"].toString() == name)
            return slot.toObject();
    }
    return QJsonObject();
}

// A slot's applied overrides of a make --json: "index=source" each, "+"
// marking pixels.
QString applied(const ProgramRun &run, const QString &name)
{
    QStringList words;
    for (const QJsonValue &one : slotReport(run, name).value("overrides").toArray())
        words << QStringLiteral("%1=%2%3")
                         .arg(one["index"].toInt())
                         .arg(one["source"].toString(), one["pixels"].toBool() ? "+" : "");
    return words.join(' ');
}

} // namespace

void TestOverrides::initTestCase()
{
    // Test mode moves this process's QStandardPaths to separate test locations, away from the
    // user's own settings and data.
    QStandardPaths::setTestModeEnabled(true);
    // A skip in initTestCase skips the whole test class. Without these fonts the renders to
    // compare with, and the font names in the messages, could not match.
    if (!QFileInfo::exists(mono) || !QFileInfo::exists(microHei))
        QSKIP("DejaVu Sans Mono and WenQuanYi Micro Hei are needed (fonts-dejavu-core, fonts-wqy-microhei)");
}

void TestOverrides::init()
{
    // Qt Test calls init before each test function and each data row, so a row of badInput finds
    // no override file left by the row before it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(writeBases(m_dir->path()));
}

QByteArray TestOverrides::rendered(const QString &slot, const QStringList &options)
{
    // The hash of options and slot gives each different render its own directory, so several
    // results can be made in one test without one replacing another. These directories lie inside
    // m_dir, so do not call this between two snapshots that must be equal.
    const QString out = path("byhand-" + QString::number(qHash(options.join(' ') + slot)));
    if (!QDir().mkpath(out))
        return QByteArray();
    const ProgramRun run = runProgram(TYPELOOM_CLI,
                                      QStringList { "render" } + options + QStringList { "--slots", slot, "-o", out },
                                      m_dir->path());
    // A failed render only prints its error here. The caller notices it through the bytes it
    // compares.
    if (run.exitCode != 0)
        qWarning() << run.err;
    return readFile(out + '/' + slot + ".DZK");
}

// Rules in the order written, the rule file's after the recipe's, the
// pixels last; each drawn as render draws it with the rule's options. A
// change of the slot's size draws it again with every override still in it.
void TestOverrides::appliedInOrderAndKeptAcrossRedraw()
{
    const QByteArray recipe = QByteArray("fonts = [\"") + mono
            + "\"]\nslots = \"e16\"\n\n[slot.e16]\nsize = %1\n\n"
              "[slot.e16.rules]\n\"A-D\" = { size = 11 }\n"
              "\"B\" = { shift = [1, 0] }\n";
    // replace edits in place, so it works on a copy and leaves the template whole for the loop
    // below.
    QVERIFY(writeFile(path("typeloom.toml"), QByteArray(recipe).replace("%1", "13")));
    QVERIFY(QDir(m_dir->path()).mkpath("overrides"));
    QVERIFY(writeFile(path("overrides/e16.toml"),
                      "# more\n\"C\" = { font = \"" + QByteArray(mono) + "\", bold = 1 }\n"));
    const QByteArray d = pattern(16, '\xAA', '\x55');
    QVERIFY(writeFile(path("overrides/e16.bdf"), cellFont({ { "68", d } })));

    const GlyphLayout &layout = e16();
    // e16's glyph indexes count from the space at 0x20, so A to D are 33 to 36.
    const int a = 'A' - 0x20, b = 'B' - 0x20, c = 'C' - 0x20, dIndex = 'D' - 0x20;
    // "A-D" matches all four letters but is reported for A alone: B, C and D each have a later
    // override, and the report names the one that won.
    const QString everyOverride
            = QStringLiteral("%1=typeloom.toml:8 %2=typeloom.toml:9 %3=overrides/e16.toml:2 %4=overrides/e16.bdf:8+")
                      .arg(a)
                      .arg(b)
                      .arg(c)
                      .arg(dIndex);
    // The first pass draws the slot from nothing. The second changes just the size from 13 to 14,
    // which forces a redraw that must put all four overrides back.
    for (const char *size : { "13", "14" }) {
        QVERIFY(writeFile(path("typeloom.toml"), QByteArray(recipe).replace("%1", size)));
        const ProgramRun run = cli({ "make", "--json" });
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(applied(run, "e16.DZK"), everyOverride);
        const QString slotSize = QStringLiteral("e16=") + size;
        // Start from the plain slot at the current size, then patch in the four glyphs that
        // differ. Comparing the whole file shows that no other glyph was touched.
        QByteArray expected = rendered("e16", { mono, "--size", slotSize });
        // The rule gives its own size, so A stays at 11 in both passes, whatever the slot's size
        // is.
        putGlyph(&expected, layout, a, glyphOf(rendered("e16", { mono, "--size", "e16=11" }), layout, a));
        // The later rule replaces the earlier one whole instead of adding to it: B is drawn at the
        // slot's 13 or 14 with its shift, not at the 11 of "A-D".
        putGlyph(&expected, layout, b,
                 glyphOf(rendered("e16", { mono, "--size", slotSize, "--shift", "e16=1,0" }), layout, b));
        putGlyph(&expected, layout, c,
                 glyphOf(rendered("e16", { mono, "--size", slotSize, "--bold", "e16=1" }), layout, c));
        putGlyph(&expected, layout, dIndex, d);
        // The 95 glyphs from 0x20 on end at byte (32 + 95) * 16 = 2032, so a complete font file is
        // well over this bound.
        QVERIFY(expected.size() > 1000);
        QCOMPARE(readFile(path("small/e16.DZK")), expected);
        QCOMPARE(cli({ "make", "--check" }).exitCode, 0);
    }

    // Where each glyph came from, as explain reads it from the manifest: a
    // rule's glyph by the font and size that drew it and the rule, the
    // pixels by their file and line, the rest as the slot drew them.
    const ProgramRun explained = cli({ "explain", "small/e16.DZK", "--text", "ABCDE" });
    // The loop ended on size 14, so the untouched E is at 14 px while A still shows the 11 px of
    // its rule.
    QCOMPARE(explained.exitCode, 0);
    QCOMPARE(explained.out,
             QString("A e16: DejaVuSansMono.ttf at 11 px, outline, hinted, by the rule at typeloom.toml:8\n"
                     "B e16: DejaVuSansMono.ttf at 14 px, outline, hinted, by the rule at typeloom.toml:9\n"
                     "C e16: DejaVuSansMono.ttf at 14 px, outline, hinted, 1 px bolder, by the rule at "
                     "overrides/e16.toml:2\n"
                     "D e16: pixels from overrides/e16.bdf:8\n"
                     "E e16: DejaVu Sans Mono Book (DejaVuSansMono.ttf) at 14 px, outline, hinted\n"));

    // The manifest records each override; a change to the pixel file draws
    // the slot again.
    const QJsonObject lock = QJsonDocument::fromJson(readFile(path("typeloom.lock"))).object();
    const QJsonArray overrides = lock["slots"].toArray().at(0)["options"]["overrides"].toArray();
    QCOMPARE(overrides.size(), 4);
    // The object is compared as a whole, so keys the rule does not give, such as font or shift,
    // must be absent from the manifest. The range stays "A-D" although other overrides won three
    // of its letters.
    QCOMPARE(overrides.at(0).toObject(),
             QJsonObject({ { "rule", "typeloom.toml:8" }, { "characters", "A-D" }, { "size", 11 } }));
    QCOMPARE(overrides.at(3)["pixels"].toString(), QString("overrides/e16.bdf"));
    QCOMPARE(overrides.at(3)["glyphs"].toInt(), 1);
    QCOMPARE(
            overrides.at(3)["sha256"].toString(),
            QString(QCryptographicHash::hash(readFile(path("overrides/e16.bdf")), QCryptographicHash::Sha256).toHex()));
    QCOMPARE(applied(cli({ "make", "--json" }), "e16.DZK"), everyOverride); // unchanged, as the last make left it
    QCOMPARE(cli({ "make" }).out,
             QString("small/e16.DZK: unchanged\nsmall/ziku.bin: unchanged\nnothing changed; nothing written\n"));
    // Same path, same character and same line numbers: nothing but the row bytes differs, so the
    // redraw has to come from the file's content.
    QVERIFY(writeFile(path("overrides/e16.bdf"), cellFont({ { "68", pattern(16, '\x0F', '\xF0') } })));
    const ProgramRun again = cli({ "make" });
    // The count is of glyphs, not of matches: B, C and D are each covered by "A-D" and by a later
    // override, yet the total is 4.
    QVERIFY2(again.out.startsWith(
                     "small/e16.DZK: drawn (its options changed): 95 of 95 characters; 4 glyphs overridden\n"),
             qPrintable(again.out));
    QCOMPARE(glyphOf(readFile(path("small/e16.DZK")), layout, dIndex), pattern(16, '\x0F', '\xF0'));
}

// A Chinese slot: a glyph under its Unicode character, one of no character
// under its GB2312 code, placed by their BBX from the baseline.
void TestOverrides::codesAndCharactersOfAChineseSlot()
{
    QVERIFY(writeFile(path("typeloom.toml"), QByteArray("fonts = [\"") + microHei + "\"]\nslots = \"c16\"\n"));
    QVERIFY(QDir(m_dir->path()).mkpath("overrides"));
    // 啊 a 2x2 block at the cell's left, one row above the baseline; A2AB
    // (no character) a full row on the baseline's row.
    QVERIFY(writeFile(path("overrides/c16.bdf"),
                      "STARTFONT 2.1\nFONTBOUNDINGBOX 16 16 0 -2\nSTARTPROPERTIES 1\nFONT_ASCENT 14\nENDPROPERTIES\n"
                      "CHARS 2\nSTARTCHAR uni554A\nENCODING 21834\nBBX 2 2 3 1\nBITMAP\nC0\nC0\nENDCHAR\n"
                      "STARTCHAR code A2AB\nENCODING -1 41643\nBBX 16 1 0 0\nBITMAP\nFFFF\nENDCHAR\nENDFONT\n"));
    const ProgramRun run = cli({ "make", "--json" });
    QCOMPARE(run.exitCode, 0);
    const GlyphLayout &layout = glyphLayout(smallGroup(), slotIndex(smallGroup(), "c16.DZK"));
    // GB2312 rows hold 94 characters. 啊 is B0A1, so its index is (0xB0 - 0xA1) * 94 + 0 = 1410;
    // A2AB is (0xA2 - 0xA1) * 94 + (0xAB - 0xA1) = 104.
    const int ah = 15 * 94, a2ab = 104;
    QCOMPARE(applied(run, "c16.DZK"),
             QStringLiteral("%1=overrides/c16.bdf:14+ %2=overrides/c16.bdf:7+").arg(a2ab).arg(ah));
    QByteArray expected = rendered("c16", { microHei });
    QByteArray ahBits(32, '\0'), codeBits(32, '\0');
    // C0 is two pixels at the left of its row; the x offset 3 moves them to columns 3 and 4, which
    // are the bits 0x10 and 0x08 of the row's first byte.
    ahBits[11 * 2] = ahBits[12 * 2] = char(0x18); // rows 11 and 12 (baseline row 13, one above), columns 3-4
    // An offset of 0 puts the lowest row right above the baseline, which is row 13 for an ascent
    // of 14. Its two bytes are 26 and 27.
    codeBits[13 * 2] = codeBits[13 * 2 + 1] = char(0xFF);
    putGlyph(&expected, layout, ah, ahBits);
    putGlyph(&expected, layout, a2ab, codeBits);
    QCOMPARE(readFile(path("small/c16.DZK")), expected);
}

// A slot exported to BDF and put back as its own pixel overrides is the
// same file byte for byte.
void TestOverrides::exportedFontRoundTrips()
{
    QVERIFY(writeFile(path("typeloom.toml"), QByteArray("fonts = [\"") + mono + "\"]\nslots = \"e16\"\n"));
    QCOMPARE(cli({ "make" }).exitCode, 0);
    // Kept from before any override exists, to be compared with what the second make writes.
    const QByteArray drawn = readFile(path("small/e16.DZK"));
    QVERIFY(QDir(m_dir->path()).mkpath("overrides"));
    // Exports straight to the place where make looks for e16's pixel overrides, so the next make
    // picks the file up with no change to the recipe.
    QCOMPARE(cli({ "export", "small/e16.DZK", "-o", "overrides/e16.bdf" }).exitCode, 0);
    const ProgramRun run = cli({ "make" });
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains("; 94 glyphs overridden"), qPrintable(run.out));
    QCOMPARE(readFile(path("small/e16.DZK")), drawn);
    // The slot's bytes came out the same, so the output must not say that ziku.bin was built
    // again.
    QVERIFY(!run.out.contains("ziku.bin: built"));
}

// --check names each override that no longer applies, with its file and
// line, and still checks the other slots.
void TestOverrides::checkNamesWhatNoLongerApplies()
{
    const QByteArray recipe = QByteArray("fonts = [\"") + mono
            + "\"]\nslots = \"e16,e48\"\n%1\n[slot.e48.rules]\n\"é\" = { size = 30 }\n";
    QVERIFY(writeFile(path("typeloom.toml"), QByteArray(recipe).replace("%1", "upper-codes = \"latin1\"")));
    QVERIFY(QDir(m_dir->path()).mkpath("overrides"));
    QVERIFY(writeFile(path("overrides/e16.bdf"), cellFont({ { "65", pattern(16, '\x81', '\x42') } })));
    QCOMPARE(cli({ "make" }).exitCode, 0);
    QCOMPARE(cli({ "make", "--check" }).exitCode, 0);

    // The upper codes dropped: é left e48. The pixel file edited to
    // another cell.
    QVERIFY(writeFile(path("typeloom.toml"), QByteArray(recipe).replace("%1", "")));
    QVERIFY(writeFile(path("overrides/e16.bdf"), cellFont({ { "65", pattern(18, '\x81', '\x42') } }, 8, 18)));
    const ProgramRun run = cli({ "make", "--check" });
    // A check that finds differences exits with 1, whereas the make below, which cannot use its
    // input, exits with 2.
    QCOMPARE(run.exitCode, 1);
    // The font file on disk still holds the A of the old pixel file, so that one glyph differs.
    // Its place is 0x41 * 16 = 0x410.
    QVERIFY2(run.err.contains("overrides/e16.bdf:2: its cell is 8x18; e16 glyphs are 8x16\n"
                              "small/e16.DZK: differs in 1 glyph (its options changed): A (0x41) at 0x410\n"),
             qPrintable(run.err));
    QVERIFY2(run.err.contains("typeloom.toml:5: glyph U+00E9: é is no character of e48.DZK\n"), qPrintable(run.err));
    QVERIFY2(run.out.contains("large/ziku48.bin: exact\n") || run.err.contains("ziku48.bin"), qPrintable(run.out));
    // make itself refuses, and writes nothing.
    const QMap<QString, QByteArray> before = snapshot(m_dir->path());
    // The snapshots on either side show that a refusal leaves every file as it was, including the
    // slots drawn earlier.
    const ProgramRun refused = cli({ "make" });
    QCOMPARE(refused.exitCode, 2);
    QCOMPARE(refused.err,
             QString("typeloom-cli: overrides/e16.bdf:2: its cell is 8x18; e16 glyphs are 8x16\n"
                     "typeloom-cli: typeloom.toml:5: glyph U+00E9: é is no character of e48.DZK\n"));
    QCOMPARE(snapshot(m_dir->path()), before);
}

void TestOverrides::badInput_data()
{
    // Rows normally fill one of the first three columns. In `err`, a %1 stands for the temporary
    // directory, whose name is not known until the test runs.
    QTest::addColumn<QByteArray>("rules");    // the recipe's [slot.e16.rules]
    QTest::addColumn<QByteArray>("ruleFile"); // overrides/e16.toml
    QTest::addColumn<QByteArray>("bdf");      // overrides/e16.bdf
    QTest::addColumn<QString>("err");

    const QByteArray glyph = "STARTFONT 2.1\nFONTBOUNDINGBOX 8 16 0 -2\nSTARTPROPERTIES 1\nFONT_ASCENT 14\n"
                             "ENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING %e\nBBX %b\nBITMAP\n%r"
                             "ENDCHAR\nENDFONT\n";
    // The box and the number of rows are given separately so that they can disagree. Each row is
    // 18, the two middle pixels of eight.
    const auto bdf = [&](const QByteArray &encoding, const QByteArray &box, int rows) {
        return QByteArray(glyph)
                .replace("%e", encoding)
                .replace("%b", box)
                .replace("%r", QByteArray("18\n").repeated(rows));
    };
    QTest::newRow("not a BDF font") << QByteArray() << QByteArray() << QByteArray("FONT x\n")
                                    << "overrides/e16.bdf:1: not a BDF font: it does not start with STARTFONT";
    QTest::newRow("rows short of the BBX")
            << QByteArray() << QByteArray() << bdf("65", "8 3 0 0", 2)
            << "overrides/e16.bdf:13: glyph U+0041: its BITMAP has 2 of the 3 rows its BBX gives";
    QTest::newRow("a row that is no hexadecimal")
            << QByteArray() << QByteArray() << QByteArray(bdf("65", "8 1 0 0", 1)).replace("18\n", "1G\n")
            << "overrides/e16.bdf:11: glyph U+0041: a BITMAP row of 8 pixels is 2 hexadecimal digits, not \"1G\"";
    QTest::newRow("no ENDFONT") << QByteArray() << QByteArray()
                                << QByteArray(bdf("65", "8 1 0 0", 1)).replace("ENDFONT\n", "")
                                << "overrides/e16.bdf:12: ENDFONT is missing: is the file whole?";
    QTest::newRow("a glyph of another height")
            << QByteArray() << QByteArray() << bdf("65", "8 17 0 -3", 17)
            << "overrides/e16.bdf:7: glyph U+0041: its bitmap is 17 rows; e16 glyphs are 16";
    // Eight columns starting at column 5 would end at 13, past the cell's 8.
    QTest::newRow("a glyph past the cell")
            << QByteArray() << QByteArray() << bdf("65", "8 2 5 0", 2)
            << "overrides/e16.bdf:7: glyph U+0041: its bitmap falls outside the 8x16 cell (BBX 8 2 5 0)";
    QTest::newRow("no character of the slot") << QByteArray() << QByteArray() << bdf("21834", "8 1 0 0", 1)
                                              << "overrides/e16.bdf:7: glyph U+554A: it is no character of e16.DZK";
    // 31 is 0x1F, one below the slot's first code 0x20.
    QTest::newRow("no code of the slot") << QByteArray() << QByteArray() << bdf("-1 31", "8 1 0 0", 1)
                                         << "overrides/e16.bdf:7: glyph code 0x1F: no glyph of e16.DZK has that code";
    QTest::newRow("ENCODING -1 alone") << QByteArray() << QByteArray() << bdf("-1", "8 1 0 0", 1)
                                       << "overrides/e16.bdf:8: glyph A: ENCODING -1 needs the slot's "
                                          "code after it, such as ENCODING -1 45217 for B0A1";
    QTest::newRow("a rule naming an unknown font")
            << QByteArray("\"A\" = { font = \"fonts/none.ttf\" }\n") << QByteArray() << QByteArray()
            << "typeloom.toml:4: \"A\": %1/fonts/none.ttf: No such file or directory";
    QTest::newRow("an unknown key of a rule")
            << QByteArray("\"A\" = { colour = 1 }\n") << QByteArray() << QByteArray()
            << "typeloom.toml:4:9: slot.e16.rules.A.colour: no such key; use font, size, shift, bold";
    QTest::newRow("a rule that changes nothing") << QByteArray("\"A\" = {}\n") << QByteArray() << QByteArray()
                                                 << "typeloom.toml:4:7: slot.e16.rules.A: give at least one of font, "
                                                    "size, shift, bold";
    QTest::newRow("a range backwards") << QByteArray() << QByteArray("\n\"Z-A\" = { bold = 1 }\n") << QByteArray()
                                       << "overrides/e16.toml:2:1: Z-A: the range ends before it starts; write the "
                                          "lower character first";
    // A is in the slot and 啊 is not; one missing character is enough to refuse the rule.
    QTest::newRow("a character the slot lacks")
            << QByteArray("\"A啊\" = { size = 12 }\n") << QByteArray() << QByteArray()
            << "typeloom.toml:4: glyph U+554A: 啊 is no character of e16.DZK";
    QTest::newRow("a rule file that does not parse")
            << QByteArray() << QByteArray("\"A\" = { size = }\n") << QByteArray()
            << "overrides/e16.toml:1:16: Error while parsing key-value pair: expected value, saw '}'";
}

// Every problem named with its file, line and glyph; exit 2 and nothing
// written.
void TestOverrides::badInput()
{
    QFETCH(QByteArray, rules);
    QFETCH(QByteArray, ruleFile);
    QFETCH(QByteArray, bdf);
    QFETCH(QString, err);
    QVERIFY(writeFile(path("typeloom.toml"),
                      QByteArray("fonts = [\"") + mono + "\"]\nslots = \"e16\"\n[slot.e16.rules]\n" + rules));
    QVERIFY(QDir(m_dir->path()).mkpath("overrides"));
    // An empty column means that the file does not exist, which is different from an empty file:
    // an empty BDF would be an error itself.
    if (!ruleFile.isEmpty())
        QVERIFY(writeFile(path("overrides/e16.toml"), ruleFile));
    if (!bdf.isEmpty())
        QVERIFY(writeFile(path("overrides/e16.bdf"), bdf));
    const QMap<QString, QByteArray> before = snapshot(m_dir->path());
    const ProgramRun run = cli({ "make" });
    // All of stderr is compared, so an extra message fails the row too. arg is called just for
    // texts with a %1, as Qt warns when there is no place for the argument. The canonical path is
    // used because the temporary directory may be reached through a symbolic link.
    QCOMPARE(run.err,
             "typeloom-cli: " + (err.contains("%1") ? err.arg(QFileInfo(m_dir->path()).canonicalFilePath()) : err)
                     + '\n');
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QCOMPARE(snapshot(m_dir->path()), before);
}

// What the viewer saves with: glyphs into the pixel file and rules into the
// rule file, kept by the next make; a second save keeps the first.
void TestOverrides::writersRoundTrip()
{
    QVERIFY(writeFile(path("typeloom.toml"), QByteArray("fonts = [\"") + mono + "\"]\nslots = \"c16,e16\"\n"));
    QCOMPARE(cli({ "make" }).exitCode, 0);
    // Read once and used for all the saves: the recipe tells the writers where the override files
    // belong.
    Recipe recipe;
    QString error;
    QVERIFY2(readRecipe(path("typeloom.toml"), &recipe, &error), qPrintable(error));
    const int e16Slot = slotIndex(smallGroup(), "e16.DZK"), c16Slot = slotIndex(smallGroup(), "c16.DZK");
    QCOMPARE(pixelOverridePath(recipe, "e16.DZK"), path("overrides/e16.bdf"));
    QCOMPARE(ruleOverridePath(recipe, "c16.DZK"), path("overrides/c16.toml"));

    const GlyphLayout &layout = e16();
    const QByteArray first = pattern(16, '\x3C', '\x00'), second = pattern(16, '\x00', '\x7E');
    QByteArray blank(16, '\0');
    QVERIFY2(savePixelOverrides(recipe, smallGroup(), e16Slot, { { 'A' - 0x20, first } }, &error), qPrintable(error));
    // The second save must add to the first one's file. Index 0 is the space, and its blank cell
    // has to be kept as an override although it has no ink.
    QVERIFY2(savePixelOverrides(recipe, smallGroup(), e16Slot, { { 'B' - 0x20, second }, { 0, blank } }, &error),
             qPrintable(error));
    // A glyph of no character: the unassigned A2AB of a Chinese slot.
    QByteArray c16Glyph(32, '\0');
    // The first and the last pixel of the 16x16 cell: a glyph cut or moved by one row or column on
    // its way through the BDF would lose one of them.
    c16Glyph[0] = char(0x80);
    c16Glyph[31] = char(0x01);
    QVERIFY2(savePixelOverrides(recipe, smallGroup(), c16Slot, { { 104, c16Glyph } }, &error), qPrintable(error));
    // An empty font list, a size of 0 and a null shift each mean that the key is left out, as the
    // expected rule file shows: C gets no shift, and D gets nothing else.
    QVERIFY2(saveOverrideRule(recipe, smallGroup(), e16Slot, "C", { mono }, 11, QPoint(), &error), qPrintable(error));
    QVERIFY2(saveOverrideRule(recipe, smallGroup(), e16Slot, "D", QStringList(), 0, QPoint(1, 0), &error),
             qPrintable(error));
    // Saving the same characters again replaces their rule where it stands: C has size 12 in the
    // end and still comes before D.
    QVERIFY2(saveOverrideRule(recipe, smallGroup(), e16Slot, "C", { mono }, 12, QPoint(), &error), qPrintable(error));
    QCOMPARE(QString::fromUtf8(readFile(path("overrides/e16.toml"))),
             QStringLiteral("# Rules for e16.DZK, written by Typeloom: comments are not kept when it writes this file "
                            "again.\n\"C\" = { font = \"%1\", size = 12 }\n\"D\" = { shift = [1, 0] }\n")
                     .arg(mono));
    // The message has no file or line, since the rule is refused before it is in a file.
    QVERIFY(!saveOverrideRule(recipe, smallGroup(), e16Slot, "啊", { mono }, 12, QPoint(), &error));
    QCOMPARE(error, QString("glyph U+554A: 啊 is no character of e16.DZK"));

    const ProgramRun run = cli({ "make", "--json" });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(applied(run, "e16.DZK"),
             QStringLiteral("0=overrides/e16.bdf:12+ %1=overrides/e16.bdf:19+ %2=overrides/e16.bdf:41+ "
                            "%3=overrides/e16.toml:2 %4=overrides/e16.toml:3")
                     .arg('A' - 0x20)
                     .arg('B' - 0x20)
                     .arg('C' - 0x20)
                     .arg('D' - 0x20));
    const QByteArray file = readFile(path("small/e16.DZK"));
    QCOMPARE(glyphOf(file, layout, 0), blank);
    QCOMPARE(glyphOf(file, layout, 'A' - 0x20), first);
    QCOMPARE(glyphOf(file, layout, 'B' - 0x20), second);
    QCOMPARE(glyphOf(file, layout, 'C' - 0x20),
             glyphOf(rendered("e16", { mono, "--size", "e16=12" }), layout, 'C' - 0x20));
    // A rule with just a shift takes font and size from the slot, so the render to compare with is
    // given no size either.
    QCOMPARE(glyphOf(file, layout, 'D' - 0x20),
             glyphOf(rendered("e16", { mono, "--shift", "e16=1,0" }), layout, 'D' - 0x20));
    const GlyphLayout &c16 = glyphLayout(smallGroup(), c16Slot);
    QCOMPARE(glyphOf(readFile(path("small/c16.DZK")), c16, 104), c16Glyph);
    QVERIFY(readFile(path("overrides/c16.bdf")).contains("STARTCHAR code A2AB\nENCODING -1 41643\n"));
    QCOMPARE(cli({ "make", "--check" }).exitCode, 0);
}

// No GUI application is needed, so the test also runs without a display.
QTEST_GUILESS_MAIN(TestOverrides)
#include "tst_overrides.moc"
