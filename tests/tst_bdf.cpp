#include "actions/glyphs/charactermap.h"
#include "model/fontslots.h"
#include "model/gb2312set.h"
#include "tests/testsupport.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// typeloom-cli export: slots written as BDF fonts, compared whole with the
// text they must be, refused where they must be, and drawn back by render
// into the same font file, byte for byte.
class TestBdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exportedWhole_data();
    void exportedWhole();
    void refused_data();
    void refused();
    void renderGivesTheSameFontFileBack_data();
    void renderGivesTheSameFontFileBack();
    void everyGlyphsCharacter_data();
    void everyGlyphsCharacter();

private:
    ProgramRun cli(const QStringList &args) { return saysWhy(runProgram(TYPELOOM_CLI, args, m_dir.path())); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

namespace {

// Glyphs set by hand: a rectangle of ink in glyph `index` of a slot.
struct HandGlyph
{
    int index;
    QRect ink;
};

// A whole font file of the slot `font` names, empty but for `glyphs`.
QByteArray fontFile(const QString &font, const QVector<HandGlyph> &glyphs)
{
    const FontGroup *group = nullptr;
    int slot = 0;
    if (!slotNamed(font, &group, &slot))
        return QByteArray();
    const FontSlot &row = group->slot(slot);
    const GlyphLayout &layout = row.layout;
    QByteArray bytes(row.sourceOffset + row.sourceSize, '\0');
    for (const HandGlyph &glyph : glyphs) {
        char *bits = bytes.data() + row.sourceOffset + layout.glyphOffset(glyph.index);
        for (int y = glyph.ink.top(); y <= glyph.ink.bottom(); ++y) {
            for (int x = glyph.ink.left(); x <= glyph.ink.right(); ++x)
                layout.setInk(bits, x, y);
        }
    }
    return bytes;
}

QByteArray header(const QByteArray &family, int width, int height, int ascent, int chars)
{
    const QByteArray w = QByteArray::number(width), h = QByteArray::number(height);
    return "STARTFONT 2.1\n"
           "COMMENT "
            + family + ".DZK, " + w + "x" + h + " cell, written by Typeloom\nFONT -Typeloom-" + family
            + "-Medium-R-Normal--" + h + "-" + h + "0-72-72-C-" + w + "0-ISO10646-1\nSIZE " + h
            + " 72 72\nFONTBOUNDINGBOX " + w + " " + h + " 0 -" + QByteArray::number(height - ascent)
            + "\nSTARTPROPERTIES 16\nFOUNDRY \"Typeloom\"\nFAMILY_NAME \"" + family
            + "\"\nWEIGHT_NAME \"Medium\"\nSLANT \"R\"\nSETWIDTH_NAME \"Normal\"\nADD_STYLE_NAME \"\"\nPIXEL_SIZE " + h
            + "\nPOINT_SIZE " + h + "0\nRESOLUTION_X 72\nRESOLUTION_Y 72\nSPACING \"C\"\nAVERAGE_WIDTH " + w
            + "0\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nFONT_ASCENT " + QByteArray::number(ascent)
            + "\nFONT_DESCENT " + QByteArray::number(height - ascent) + "\nENDPROPERTIES\nCHARS "
            + QByteArray::number(chars) + "\n";
}

const char wqyMicroHei[] = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const char dejaVuSansMono[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

} // namespace

void TestBdf::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // e16 (8 x 16, code c is glyph c - 0x20): A and 1 stand on row 12, g
    // reaches down to row 14. c16: GB2312 A1A4 (glyph 3) is a dot, and the
    // unassigned A2AB (glyph 104) has ink that no character stands for.
    QVERIFY(QDir(m_dir.path()).mkpath("fonts"));
    QVERIFY(writeFile(path("fonts/e16.DZK"),
                      fontFile("e16",
                               { { 0x21, QRect(QPoint(1, 3), QPoint(6, 12)) },
                                 { 0x11, QRect(QPoint(3, 3), QPoint(4, 12)) },
                                 { 0x47, QRect(QPoint(1, 6), QPoint(6, 14)) } })));
    QVERIFY(QFile::copy(path("fonts/e16.DZK"), path("fonts/e16.dat")));
    // e48 with A at 0x41 and at 0xc1.
    QVERIFY(QDir(m_dir.path()).mkpath("large"));
    QVERIFY(writeFile(path("large/e48.DZK"),
                      fontFile("e48",
                               { { 0x21, QRect(QPoint(4, 8), QPoint(18, 38)) },
                                 { 0xa1, QRect(QPoint(4, 8), QPoint(18, 38)) } })));
    QVERIFY(writeFile(
            path("fonts/c16.DZK"),
            fontFile("c16",
                     { { 3, QRect(QPoint(7, 7), QPoint(8, 8)) }, { 104, QRect(QPoint(0, 0), QPoint(15, 15)) } })));
}

void TestBdf::exportedWhole_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("bdf");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    // Baseline under row 12, where A and 1 end: ascent 13, descent 3. Each
    // glyph's box is its ink; y offsets count up from the baseline.
    const QByteArray codes = header("e16", 8, 16, 13, 3)
            + "STARTCHAR uni0031\nENCODING 49\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 2 10 3 0\nBITMAP\n"
              "C0\nC0\nC0\nC0\nC0\nC0\nC0\nC0\nC0\nC0\nENDCHAR\n"
              "STARTCHAR uni0041\nENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 6 10 1 0\nBITMAP\n"
              "FC\nFC\nFC\nFC\nFC\nFC\nFC\nFC\nFC\nFC\nENDCHAR\n"
              "STARTCHAR uni0067\nENCODING 103\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 6 9 1 -2\nBITMAP\n"
              "FC\nFC\nFC\nFC\nFC\nFC\nFC\nFC\nFC\nENDCHAR\n"
              "ENDFONT\n";
    QTest::newRow("code slot, from a font file")
            << QStringList { "fonts/e16.DZK" } << codes << "out.bdf: 3 glyphs from e16.DZK, 92 empty left out\n"
            << "";
    // BDF is the first format, and the default.
    QTest::newRow("code slot, --format bdf") << QStringList { "fonts/e16.DZK", "--format", "bdf" } << codes
                                             << "out.bdf: 3 glyphs from e16.DZK, 92 empty left out\n"
                                             << "";
    QTest::newRow("code slot, --format in capitals") << QStringList { "fonts/e16.DZK", "--format", "BDF" } << codes
                                                     << "out.bdf: 3 glyphs from e16.DZK, 92 empty left out\n"
                                                     << "";
    // A slot without codes above 0x7E has no use for upper codes.
    QTest::newRow("code slot, a codec for codes it lacks")
            << QStringList { "fonts/e16.DZK", "--upper-codes", "IBM037" } << codes
            << "out.bdf: 3 glyphs from e16.DZK, 92 empty left out\n"
            << "";
    QTest::newRow("code slot, from a folder") << QStringList { "fonts", "--slot", "e16" } << codes
                                              << "out.bdf: 3 glyphs from e16.DZK, 92 empty left out\n"
                                              << "";

    // Empty glyphs kept: a box of nothing. Only the first and last are
    // compared here; the rest is the table above.
    QTest::newRow("code slot, empty glyphs kept") << QStringList { "fonts/e16.DZK", "--keep-empty" }
                                                  << header("e16", 8, 16, 13, 95)
                    + "STARTCHAR uni0020\nENCODING 32\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 0 0 0 0\nBITMAP\nENDCHAR\n"
                                                  << "out.bdf: 95 glyphs from e16.DZK\n"
                                                  << "";

    // No letters or digits: seven eighths of the cell above the baseline.
    // A1A4 under both spellings; the ink at A2AB is named, not dropped silently.
    const QByteArray dot = "SWIDTH 1000 0\nDWIDTH 16 0\nBBX 2 2 7 5\nBITMAP\nC0\nC0\nENDCHAR\n";
    QTest::newRow("Chinese slot, both spellings")
            << QStringList { "fonts/c16.DZK" }
            << header("c16", 16, 16, 14, 2) + "STARTCHAR uni00B7\nENCODING 183\n" + dot
                    + "STARTCHAR uni30FB\nENCODING 12539\n" + dot + "ENDFONT\n"
            << "out.bdf: 1 glyph from c16.DZK, 7477 empty left out\n"
            << "c16.DZK: 1 glyph with ink left out, as no character stands for it: A2AB\n";
}

void TestBdf::exportedWhole()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, bdf);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFile::remove(path("out.bdf"));
    const ProgramRun run = cli(QStringList { "export" } + args + QStringList { "-o", "out.bdf" });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, err);
    const QByteArray written = readFile(path("out.bdf"));
    if (args.contains("--keep-empty")) {
        QVERIFY(written.startsWith(bdf));
        QVERIFY(written.endsWith("STARTCHAR uni007E\nENCODING 126\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 0 0 0 0\nBITMAP\n"
                                 "ENDCHAR\nENDFONT\n"));
        QCOMPARE(written.count("STARTCHAR"), 95);
    } else {
        QCOMPARE(written, bdf);
    }
}

void TestBdf::refused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");

    const QString help = " (see typeloom-cli --help)\n";
    QTest::newRow("a folder without --slot")
            << QStringList { "fonts", "-o", "out.bdf" } << 2
            << "typeloom-cli: export needs --slot: fonts holds c16.DZK, e16.DZK" + help;
    QTest::newRow("a slot the folder lacks") << QStringList { "fonts", "--slot", "c24", "-o", "out.bdf" } << 2
                                             << "typeloom-cli: --slot: fonts holds no font c24.DZK; it holds "
                                                "c16.DZK, e16.DZK"
                    + help;
    QTest::newRow("no such slot")
            << QStringList { "fonts", "--slot", "c17", "-o", "out.bdf" } << 2
            << "typeloom-cli: --slot: c17 is no slot (did you mean c16?); use a font file's name such as c16 or "
               "e16.DZK"
                    + help;
    QTest::newRow("a font file named for another slot")
            << QStringList { "fonts/c16.DZK", "--slot", "e16", "-o", "out.bdf" } << 2
            << "typeloom-cli: --slot: fonts/c16.DZK is c16's font file by its name, not e16's: read it as c16, or name "
               "it e16.DZK if it holds e16's glyphs"
                    + help;
    QTest::newRow("without -o") << QStringList { "fonts/e16.DZK" } << 2
                                << "typeloom-cli: export needs -o FILE, the BDF file to write" + help;
    QTest::newRow("an unknown format") << QStringList { "fonts/e16.DZK", "--format", "ttf", "-o", "out.bdf" } << 2
                                       << "typeloom-cli: --format: ttf is no format; use bdf" + help;
    QTest::newRow("an empty format") << QStringList { "fonts/e16.DZK", "--format=", "-o", "out.bdf" } << 2
                                     << "typeloom-cli: --format: the name is empty; use bdf" + help;
    QTest::newRow("two formats") << QStringList {
        "fonts/e16.DZK", "--format", "bdf", "--format", "bdf", "-o", "out.bdf"
    } << 2 << "typeloom-cli: --format given more than once" + help;
    QTest::newRow("a codec of several bytes")
            << QStringList { "fonts/e16.DZK", "--upper-codes", "UTF-8", "-o", "out.bdf" } << 2
            << "typeloom-cli: --upper-codes: UTF-8 is not a single-byte codec (byte 0xC2 alone is no character); "
               "use one such as latin1 or windows-1252"
                    + help;
    // In code page 037 (EBCDIC) 0xc1 is A, as 0x41 is here, and 68 more
    // codes repeat a character: a BDF font could hold only one of each
    // pair, and its count would not be what it holds.
    QTest::newRow("a codec that gives two codes one character")
            << QStringList { "large/e48.DZK", "--upper-codes", "IBM037", "-o", "out.bdf" } << 2
            << "typeloom-cli: --upper-codes IBM037: code 0x81 stands for a, as code 0x61 does (69 codes repeat "
               "another's character); a BDF font holds one glyph per character; use a codec that gives each code a "
               "character of its own, such as latin1"
                    + help;
    QTest::newRow("over the file it reads")
            << QStringList { "fonts/e16.dat", "--slot", "e16", "-o", "fonts/e16.dat" } << 1
            << "typeloom-cli: cannot write fonts/e16.dat: the glyphs come from it\n";
    // Never named as one of the tool's own files, in any letter case, nor
    // as another slot's BDF font: as asked, a usage error; through links,
    // refused before anything is written.
    const QString bdfName = ": write the BDF font under a name of its own, such as e16.bdf";
    QTest::newRow("over the font file it reads")
            << QStringList { "fonts/e16.DZK", "-o", "fonts/e16.DZK" } << 2
            << "typeloom-cli: --output: fonts/e16.DZK is named as a font file (.DZK)" + bdfName + help;
    QTest::newRow("over another font file")
            << QStringList { "fonts/e16.DZK", "-o", "fonts/c16.dzk" } << 2
            << "typeloom-cli: --output: fonts/c16.dzk is named as a font file (.DZK)" + bdfName + help;
    QTest::newRow("as a base image") << QStringList { "fonts/e16.DZK", "-o", "t2m.bin" } << 2
                                     << "typeloom-cli: --output: t2m.bin is named as a base image (T2M.bin, B3M.bin)"
                    + bdfName + help;
    QTest::newRow("as an image") << QStringList { "fonts", "--slot", "e16", "-o", "fonts/ziku.bin" } << 2
                                 << "typeloom-cli: --output: fonts/ziku.bin is named as an image (ziku.bin, "
                                    "ziku48.bin)"
                    + bdfName + help;
    QTest::newRow("as another slot's BDF font")
            << QStringList { "fonts", "--slot", "e16", "-o", "C16.bdf" } << 2
            << "typeloom-cli: --output: C16.bdf is named as slot c16's BDF font, and the glyphs are e16's: write them "
               "to e16.bdf, or write c16's glyphs there"
                    + help;
    QTest::newRow("over a font file, through a link")
            << QStringList { "fonts/e16.DZK", "-o", "font.bdf" } << 1
            << "typeloom-cli: cannot write the BDF font: font.bdf leads to ./fonts/c16.DZK, named as a font file (.DZK)"
                    + bdfName + "\n";
    QTest::newRow("as another slot's BDF font, through a link")
            << QStringList { "fonts/e16.DZK", "-o", "slot.bdf" } << 1
            << "typeloom-cli: cannot write the BDF font: slot.bdf leads to ./c16.bdf, named as slot c16's BDF font, "
               "and "
               "the glyphs are e16's: write them to e16.bdf, or write c16's glyphs there\n";
    QTest::newRow("over the font file it reads, through a link")
            << QStringList { "fonts/e16.DZK", "-o", "link.bdf" } << 1
            << "typeloom-cli: cannot write link.bdf: it is fonts/e16.DZK, which the glyphs come from\n";
    QTest::newRow("into a missing folder")
            << QStringList { "fonts/e16.DZK", "-o", "missing/out.bdf" } << 1
            << "typeloom-cli: writing missing/out.bdf failed: No such file or directory\n";
    QTest::newRow("over a folder") << QStringList { "fonts/e16.DZK", "-o", "fonts" } << 1
                                   << "typeloom-cli: fonts is not a regular file\n";
}

void TestBdf::refused()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    QFile::remove(path("link.bdf"));
    QVERIFY(QFile::link("fonts/e16.DZK", path("link.bdf")));
    QFile::remove(path("font.bdf"));
    QVERIFY(QFile::link("fonts/c16.DZK", path("font.bdf")));
    QFile::remove(path("slot.bdf"));
    QVERIFY(QFile::link("c16.bdf", path("slot.bdf"))); // none yet
    const QMap<QString, QByteArray> before = snapshot(m_dir.path());
    const ProgramRun run = cli(QStringList { "export" } + args);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, err);
    QCOMPARE(snapshot(m_dir.path()), before);
}

void TestBdf::renderGivesTheSameFontFileBack_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QStringList>("options"); // for render and export alike

    QTest::newRow("Chinese slot") << wqyMicroHei << "c16" << QStringList();
    QTest::newRow("code slot with its upper codes")
            << dejaVuSansMono << "e48" << QStringList { "--upper-codes", "latin1" };
}

void TestBdf::renderGivesTheSameFontFileBack()
{
    QFETCH(QString, font);
    QFETCH(QString, slot);
    QFETCH(QStringList, options);
    const QString file = slot + ".DZK";
    QVERIFY(QDir(m_dir.path()).mkpath("drawn") && QDir(m_dir.path()).mkpath("back"));

    QCOMPARE(cli(QStringList { "render", font, "--slots", slot, "-o", "drawn" } + options).exitCode, 0);
    const ProgramRun exported = cli(QStringList { "export", "drawn/" + file, "-o", slot + ".bdf" } + options);
    QCOMPARE(exported.exitCode, 0);
    // The glyphs counted are those written (A1A4 and A1AA twice, under both
    // of their spellings).
    const int written = int(readFile(path(slot + ".bdf")).count("STARTCHAR"));
    QCOMPARE(exported.out.section(' ', 1, 1).toInt(), slot.startsWith('c') ? written - 2 : written);
    const ProgramRun back = cli(QStringList { "render", slot + ".bdf", "--slots", slot, "-o", "back" } + options);
    QCOMPARE(back.exitCode, 0);
    QVERIFY2(back.out.contains("(bitmap strike)"), qPrintable(back.out));

    const QByteArray drawn = readFile(path("drawn/" + file));
    QVERIFY(drawn.count('\0') < drawn.size()); // glyphs were drawn
    const QByteArray again = readFile(path("back/" + file));
    QCOMPARE(again.size(), drawn.size());
    QVERIFY2(again == drawn, "render from the exported BDF gave other bytes");
}

void TestBdf::everyGlyphsCharacter_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("codec");
    for (const FontGroup *group : fontGroups()) {
        for (int slot = 0; slot < group->slotCount; ++slot) {
            const QString name = group->slot(slot).fontName();
            QTest::newRow(qPrintable(name)) << name << QString();
            if (group->slot(slot).layout.charset == GlyphLayout::Codes)
                QTest::newRow(qPrintable(name + ", latin1")) << name << "latin1";
        }
    }
}

// The character each glyph is written under, and drawn for by render: a
// code slot's codes up to 0x7E as themselves, 0x7F as none, and 0x80-0xFF
// only with upper codes (in Latin-1, the C1 controls 0x80-0x9F none, the
// rest their own number); in a Chinese slot every one of GB2312's
// characters, each leading back to its glyph through GB2312's encoding.
void TestBdf::everyGlyphsCharacter()
{
    QFETCH(QString, slot);
    QFETCH(QString, codec);
    const FontGroup *group = nullptr;
    int number = 0;
    QVERIFY(slotNamed(slot, &group, &number));
    const GlyphLayout &layout = group->slot(number).layout;
    QVector<char32_t> upper;
    QString error;
    QVERIFY2(codec.isEmpty() || upperCodesOption(codec, &upper, &error), qPrintable(error));
    const SlotCharacters characters(layout, upper);
    for (int index = 0; index < layout.glyphs(); ++index) {
        const char32_t character = characters.at(index);
        if (layout.charset == GlyphLayout::Codes) {
            const int code = 0x20 + index;
            const bool none = code == 0x7F || (code >= 0x80 && (codec.isEmpty() || code < 0xA0));
            QCOMPARE(uint(character), none ? 0u : uint(code));
            continue;
        }
        if (isGb2312Character(index))
            QVERIFY2(character != 0, qPrintable(QString::number(index)));
        if (character) {
            GlyphKey key;
            key.character = character;
            QCOMPARE(glyphIndex(layout, key), index);
        }
    }
}

QTEST_GUILESS_MAIN(TestBdf)
#include "tst_bdf.moc"
