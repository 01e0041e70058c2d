/*
 * Runs recipes through their whole life in a temporary folder and compares exit codes, messages
 * and file bytes with what is expected. Helpers write small BDF fonts, pattern-filled base images
 * and a recipe; firstMake() turns them into a finished make, and many tests then change one thing
 * and look at what the next make, --check or explain says of it. Reading a recipe and writing a
 * starter one are called in process, while the rest goes through typeloom-cli. Each test gets its
 * own empty folder, so none leans on another's files, but within a test the order of changes,
 * snapshots and runs matters.
 */
#include "actions/recipe/recipe.h"
#include "actions/recipe/recipeinit.h"
#include "model/fontslots.h"
#include "tests/testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

// Recipes: how typeloom.toml is read, and typeloom-cli make and make --check
// on it, against render and build run by hand.
class TestRecipe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void read_data();
    void read();
    void missingRecipe();
    void makeEqualsRenderAndBuild();
    void explainFromTheManifest();
    void remakeDrawsWhatChanged_data();
    void remakeDrawsWhatChanged();
    void sameStampIsNotRead_data();
    void sameStampIsNotRead();
    void check_data();
    void check();
    void refusedWritesNothing_data();
    void refusedWritesNothing();
    void unwrittenFontFileKeepsItsImage();
    void initThenMake();
    void initNamesBitmapFonts();
    void firmwareTexts();
    void renderSavesItsRecipe();
    void namedHintingIsSaved();

private:
    // An empty `dir` means the test's own folder. Relative names in `args`, and the default
    // typeloom.toml, are looked up from the folder the program runs in, so `dir` decides which
    // recipe and which files a run sees.
    ProgramRun cli(const QStringList &args, const QString &dir = QString())
    {
        return saysWhy(runProgram(TYPELOOM_CLI, args, dir.isEmpty() ? m_dir->path() : dir));
    }
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // The slots' states of a make --json, "c16.DZK=drawn ...", and the
    // images', "small=built ...".
    static QString states(const ProgramRun &run);
    // Declared outside the slots section, since Qt Test would run a private slot as a test of its
    // own.
    void firstMake();

    // Replaced by init() before each test; letting go of the old QTemporaryDir deletes its folder
    // with all that the last test wrote.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

const char dejaVuSansMono[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// A 16-pixel BDF font with A and 啊, the A as `rowA` gives its top row.
QByteArray bdfFont(const QByteArray &rowA = "F8")
{
    // The counts in the text must hold when it is edited: seven properties after STARTPROPERTIES,
    // two glyphs after CHARS. Ascent 14 and descent 2 add up to the 16 pixels that let c16 and e16
    // take the glyphs as a strike.
    QByteArray text = "STARTFONT 2.1\nFONT -test-Recipe-medium-r-normal--16-160-75-75-c-80-iso10646-1\n"
                      "SIZE 16 75 75\nFONTBOUNDINGBOX 16 16 0 -2\nSTARTPROPERTIES 7\nFAMILY_NAME \"Recipe\"\n"
                      "COPYRIGHT \"Copyright 2026 the recipe test\"\n"
                      "PIXEL_SIZE 16\nFONT_ASCENT 14\nFONT_DESCENT 2\nCHARSET_REGISTRY \"ISO10646\"\n"
                      "CHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 2\n";
    // The bitmap is five pixels wide and four rows high, so F8 is a full row and 88 its two outer
    // pixels. `rowA` should stay two hex digits: sameStampIsNotRead() needs the font with 88 to be
    // as long as the one with F8.
    text += "STARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 5 4 1 0\nBITMAP\n" + rowA
            + "\n88\nF8\n88\nENDCHAR\n";
    // 21834 is 0x554A, the code point of 啊. The glyph fills its 16x16 cell: a full top row, then
    // fifteen rows of the left and right edge.
    text += "STARTCHAR U+554A\nENCODING 21834\nSWIDTH 1000 0\nDWIDTH 16 0\nBBX 16 16 0 -2\nBITMAP\n";
    for (int y = 0; y < 16; ++y)
        text += y == 0 ? "FFFF\n" : "8001\n";
    return text + "ENDCHAR\nENDFONT\n";
}

// The recipe the make tests start from: DejaVu Sans Mono for every slot,
// the test's BDF font first for c16 and e16.
QByteArray makeRecipe(const QByteArray &c16Size = "15")
{
    // The argument ends up as the size of c24; c16 and e16 get no size of their own. The text ends
    // inside the table of c24, so whatever a test appends must open a table itself, as
    // unwrittenFontFileKeepsItsImage() does with [slot.c32].
    return QByteArray("# the test's recipe\nfonts = [\"") + dejaVuSansMono
            + "\"]\n\n[slot.\"c16,e16\"]\nfonts = [\"test.bdf\", \"" + dejaVuSansMono + "\"]\n"
            + "\n[slot.c24]\nsize = " + c16Size + "\n";
}

// A BDF font of `width` x `height` cells, every glyph a full block, holding
// the printable ASCII characters but those in `lacking`.
QByteArray blockFont(int width, int height, const QByteArray &lacking = QByteArray())
{
    // The glyphs are put together before the header, because the header's CHARS line needs their
    // count.
    QByteArray glyphs;
    int count = 0;
    // BDF pads each row to whole bytes: a width of 8 gives FF, 16 gives FFFF and 20 gives (20 + 7)
    // / 8 = 3 bytes, FFFFFF, whose last four bits lie outside the glyph's box.
    const QByteArray row = QByteArray((width + 7) / 8, '\xff').toHex().toUpper();
    // Space to tilde is 95 characters, or 94 when one of them is in `lacking`. The loop ends with
    // c at 0x7F, which still fits a signed char.
    for (char c = 0x20; c <= 0x7E; ++c) {
        if (lacking.contains(c))
            continue;
        ++count;
        // int(c) makes arg() write the code as a number, 65 for A; a plain char would go in as the
        // letter itself. Each arg() fills every place of the lowest number left, so the code lands
        // in both STARTCHAR and ENCODING.
        glyphs += QStringLiteral("STARTCHAR c%1\nENCODING %1\nSWIDTH 500 0\nDWIDTH %2 0\nBBX %2 %3 0 -2\nBITMAP\n")
                          .arg(int(c))
                          .arg(width)
                          .arg(height)
                          .toLatin1();
        for (int y = 0; y < height; ++y)
            glyphs += row + '\n';
        glyphs += "ENDCHAR\n";
    }
    // Ascent and descent add up to `height`, so a block font of 8x16 has ascent 14, descent 2 and
    // a strike of 16 pixels. The name's average width is in tenths of a pixel, hence width * 10,
    // or 80 for a width of 8.
    return QStringLiteral("STARTFONT 2.1\nFONT -test-Block-medium-r-normal--%2-%2-75-75-c-%3-iso10646-1\n"
                          "SIZE %2 75 75\nFONTBOUNDINGBOX %1 %2 0 -2\nSTARTPROPERTIES 6\nFAMILY_NAME \"Block\"\n"
                          "PIXEL_SIZE %2\nFONT_ASCENT %4\nFONT_DESCENT 2\nCHARSET_REGISTRY \"ISO10646\"\n"
                          "CHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS %5\n")
                   .arg(width)
                   .arg(height)
                   .arg(width * 10)
                   .arg(height - 2)
                   .arg(count)
                   .toLatin1()
            + glyphs + "ENDFONT\n";
}

// The folder has to be there before the files, and && keeps that order and stops at the first
// failure. The two images get different patterns, 1 and 2; a test that wants a changed large image
// writes pattern 3 at the same size.
bool writeBaseImages(const QString &root)
{
    return QDir(root).mkpath("basefile")
            && writeFile(root + "/basefile/T2M.bin", patternBytes(smallGroup().sampleBaseSize, 1))
            && writeFile(root + "/basefile/B3M.bin", patternBytes(largeGroup().sampleBaseSize, 2));
}

// What a recipe asks for, with paths relative to `root`: the slots it
// draws with their fonts and the settings that are not the default.
QString describe(const Recipe &recipe, const QString &root)
{
    // The base is told in one of two forms: a folder with a slash at its end, or, when the recipe
    // names no folder, the two files. The expected texts in read_data() depend on this, on the
    // order of the settings below and on there being no newline at the end.
    const QDir dir(root);
    QStringList lines;
    lines << (recipe.baseFolder.isEmpty() ? QStringLiteral("base: %1, %2")
                                                    .arg(dir.relativeFilePath(recipe.baseFiles[0]),
                                                         dir.relativeFilePath(recipe.baseFiles[1]))
                                          : QStringLiteral("base: %1/").arg(dir.relativeFilePath(recipe.baseFolder)));
    lines << QStringLiteral("output: %1/, %2/")
                     .arg(dir.relativeFilePath(recipe.outputs[0]), dir.relativeFilePath(recipe.outputs[1]));
    // The lines come in the recipe's own order of slots. For slots = "e16,c16,e96" that is c16,
    // e16, e96, so the expected text does not follow the list as it was typed.
    for (const SlotRecipe &slot : recipe.slotRecipes) {
        QStringList fonts;
        // A font path under `root` is made relative, so that expected texts need no temporary
        // path. Family names such as DejaVu Sans Mono, and absolute paths elsewhere, stay as the
        // recipe holds them.
        for (const QString &font : slot.fonts)
            fonts << (QDir::isAbsolutePath(font) && font.startsWith(root) ? dir.relativeFilePath(font) : font);
        QString line = slot.fontName() + ": " + fonts.join(" | ");
        const QString name = slot.fontName();
        // Sizes, shifts and emboldening are maps keyed by the slot's file name, such as c16.DZK,
        // so a value counts for this line if its own name is in the map. The other settings hold
        // for the whole SlotRecipe.
        const RenderSettings &s = slot.settings;
        if (s.sizes.contains(name))
            line += QStringLiteral(", size %1").arg(s.sizes.value(name));
        if (s.shifts.contains(name))
            line += QStringLiteral(", shift %1,%2").arg(s.shifts.value(name).x()).arg(s.shifts.value(name).y());
        if (s.bold.contains(name))
            line += QStringLiteral(", bold %1").arg(s.bold.value(name));
        if (s.hinting != RenderSettings::Hinting::Native)
            line += s.hinting == RenderSettings::Hinting::Auto ? ", auto-hinted" : ", unhinted";
        if (!s.bitmaps)
            line += ", no bitmaps";
        // Zero stands for a threshold the recipe does not give, as it does for jobs further down;
        // read_data() shows that a threshold of 0 written in a recipe is refused.
        if (s.threshold)
            line += QStringLiteral(", threshold %1").arg(s.threshold);
        if (!s.upperCodec.isEmpty())
            line += ", upper codes " + s.upperCodec;
        lines << line;
    }
    for (const QString &text : recipe.texts)
        lines << "text: " + dir.relativeFilePath(text);
    if (recipe.jobs)
        lines << QStringLiteral("jobs: %1").arg(recipe.jobs);
    return lines.join('\n');
}

// Sets the times of the file at `path` to those `then` gives, to the
// nanosecond.
bool restoreTimes(const QString &path, const struct stat &then)
{
    // utimensat() takes the time of access first and that of modification second. It cannot set
    // the inode's change time, which moves to now, so the row written over in place passes as long
    // as make does not go by that time.
    const struct timespec times[2] = { then.st_atim, then.st_mtim };
    return utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// Sets the time of change of the file at `path` a minute on.
bool touch(const QString &path)
{
    // ReadWrite opens the file without cutting it short, so its bytes stay as they are;
    // setFileTime() needs an open file. The time set lies a minute ahead, so it differs from the
    // recorded one even where file times are coarse.
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
            && file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
}

// Output that is no JSON gives an empty object and not an error, so the comparisons that follow
// are what fails.
QJsonObject json(const ProgramRun &run)
{
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

} // namespace

void TestRecipe::initTestCase()
{
    // Test mode holds for this process and not for the typeloom-cli processes it starts.
    QStandardPaths::setTestModeEnabled(true);
    // Nearly every recipe here draws with this font. A failure in initTestCase() makes Qt Test run
    // none of the tests, so a machine without the package reports one clear reason.
    QVERIFY2(QFile::exists(dejaVuSansMono), "the package fonts-dejavu-core is not installed");
}

// Qt Test calls this before each test function and, for those with data, before each row, so a row
// finds neither the manifest nor the font files of the row before it.
void TestRecipe::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Puts the slots first, then the images, then the manifest, so that one string comparison covers
// the whole report and its order. A slot entry with slot c16.DZK and state drawn becomes
// "c16.DZK=drawn"; images go by their group, as in "small=built". A report that says nothing of
// the manifest reads as "manifest=kept".
QString TestRecipe::states(const ProgramRun &run)
{
    const QJsonObject report = json(run);
    QStringList words;
    for (const QJsonValue &slot : report.value("slots").toArray())
        words << slot["slot"].toString() + '=' + slot["state"].toString();
    for (const QJsonValue &image : report.value("images").toArray())
        words << image["group"].toString() + '=' + image["state"].toString();
    words << "manifest=" + QString(report["manifest"]["written"].toBool() ? "written" : "kept");
    return words.join(' ');
}

void TestRecipe::read_data()
{
    // Each row is a recipe and the one string that reading it must give, so rows that succeed and
    // rows that fail share the test body.
    QTest::addColumn<QByteArray>("toml");
    QTest::addColumn<QString>("expected"); // the recipe described, or "error: " and the messages; %1 is the file

    // %2 stands for the font chain, since read() puts the file's path in place of %1. The ten
    // slots are in the order a recipe lists them, small group first.
    const QString everySlot = "c16.DZK: %2\nc24.DZK: %2\nc32.DZK: %2\ne32.DZK: %2\ne24.DZK: %2\ne16.DZK: %2\n"
                              "e48.DZK: %2\nc48.DZK: %2\ne72.DZK: %2\ne96.DZK: %2";
    // replace() changes the string it is called on, so it works on a copy of the constant. The +
    // binds tighter than <<, which makes both pieces one column.
    QTest::newRow("defaults") << QByteArray("fonts = [\"DejaVu Sans Mono\", \"WenQuanYi Micro Hei\"]\n")
                              << "base: basefile/\noutput: small/, large/\n"
                    + QString(everySlot).replace("%2", "DejaVu Sans Mono | WenQuanYi Micro Hei");
    // A slot's own table wins over the top of the file: e16 and e96 are unhinted although the top
    // says auto, and get their own fonts. What the table leaves out is inherited, here the
    // threshold of 100.
    QTest::newRow("settings for all, and per group of slots")
            << QByteArray("fonts = [\"A\"]\nhinting = \"auto\"\nthreshold = 100\nslots = \"e16,c16,e96\"\n"
                          "[slot.\"e16,e96\"]\nfonts = [\"fonts/x.bdf\", \"B\"]\nsize = 15\nshift = [-1, 2]\n"
                          "bold = 1\nhinting = \"none\"\nbitmaps = false\nupper-codes = \"latin1\"\n")
            << "base: basefile/\noutput: small/, large/\nc16.DZK: A, auto-hinted, threshold 100\n"
               "e16.DZK: fonts/x.bdf | B, size 15, shift -1,2, bold 1, unhinted, no bitmaps, threshold 100, upper "
               "codes latin1\ne96.DZK: fonts/x.bdf | B, size 15, shift -1,2, bold 1, unhinted, no bitmaps, "
               "threshold 100, upper codes latin1";
    // c16 has a size but no fonts, and there is no chain at the top to fall back on, so it is left
    // out without an error; the four large slots are drawn.
    QTest::newRow("without a default chain, the slots given fonts")
            << QByteArray("[slot.large]\nfonts = [\"Big\"]\n[slot.c16]\nsize = 14\n")
            << "base: basefile/\noutput: small/, large/\ne48.DZK: Big\nc48.DZK: Big\ne72.DZK: Big\ne96.DZK: Big";
    // A table for base names the two files, where a plain string, as in the next row, names a
    // folder. All of these paths are relative to the recipe.
    QTest::newRow("base images, folders, texts, jobs")
            << QByteArray("fonts = [\"A\"]\nslots = \"e16\"\nbase = { small = \"b/s.bin\", large = \"b/l.bin\" }\n"
                          "output = { small = \"out/s\", large = \"out/l\" }\ntexts = [\"po/zh.po\"]\njobs = 3\n")
            << "base: b/s.bin, b/l.bin\noutput: out/s/, out/l/\ne16.DZK: A\ntext: po/zh.po\njobs: 3";
    QTest::newRow("base folder") << QByteArray("fonts = [\"A\"]\nslots = \"e16\"\nbase = \"images\"\n")
                                 << "base: images/\noutput: small/, large/\ne16.DZK: A";

    QTest::newRow("syntax error") << QByteArray("fonts = [\"A\"\n")
                                  << "error: %1:1:14: Error while parsing array: encountered end-of-file";
    // An error about a key points at the key, column 1 here. An error about a value points at the
    // value, as the rows for wrong types and for ranges show.
    QTest::newRow("unknown key, near a known one") << QByteArray("fonts = [\"A\"]\nhintng = \"auto\"\n")
                                                   << "error: %1:2:1: hintng: no such key; did you mean hinting?";
    QTest::newRow("unknown key, near none")
            << QByteArray("fonts = [\"A\"]\ncolour = 1\n")
            << "error: %1:2:1: colour: no such key; use fonts, base, output, slots, slot, hinting, bitmaps, "
               "threshold, upper-codes, jobs, texts, overrides";
    QTest::newRow("unknown key in a slot table")
            << QByteArray("fonts = [\"A\"]\n[slot.\"c16,e16\"]\nsise = 15\n")
            << "error: %1:3:1: slot.\"c16,e16\".sise: no such key; did you mean size?";
    QTest::newRow("unknown group") << QByteArray("fonts = [\"A\"]\noutput = { smal = \"s\" }\n")
                                   << "error: %1:2:12: output.smal: no such key; did you mean small?";
    // One reading reports all four mistakes instead of stopping at the first, each on its own line
    // and in the order of the file.
    QTest::newRow("wrong types, in the order of the file")
            << QByteArray("fonts = \"A\"\nbitmaps = 1\n[slot.c16]\nsize = 15.5\nshift = \"1,2\"\n")
            << "error: %1:1:9: fonts: give a list of fonts, not text\n"
               "%1:2:11: bitmaps: give true or false, not a whole number\n"
               "%1:4:8: slot.c16.size: give a whole number, not a number with a fraction\n"
               "%1:5:9: slot.c16.shift: give the move as [dx, dy] in whole pixels, such as [-1, 2]";
    // Each value lies one step outside its range: 0 below 1, 65 above 64, 1001 above 1000, 9 above
    // 8 and -1000 below -999. Moving a limit in the reader by one would make this row fail.
    QTest::newRow("out of range") << QByteArray(
            "fonts = [\"A\"]\nthreshold = 0\njobs = 65\n[slot.c16]\nsize = 1001\nbold = 9\n"
            "shift = [0, -1000]\n")
                                  << "error: %1:2:13: threshold: use a whole number from 1 to 255\n"
                                     "%1:3:8: jobs: use a whole number from 1 to 64\n"
                                     "%1:5:8: slot.c16.size: give the size in pixels, 1 to 1000\n"
                                     "%1:6:8: slot.c16.bold: give the emboldening in whole pixels, 0 to 8\n"
                                     "%1:7:9: slot.c16.shift: give the move in whole pixels, -999 to 999 each";
    QTest::newRow("words that are not the option's")
            << QByteArray("fonts = [\"A\"]\nhinting = \"light\"\nupper-codes = \"utf-8\"\n")
            << "error: %1:2:11: hinting: use native, auto or none\n"
               "%1:3:15: upper-codes: utf-8 is not a single-byte codec (byte 0xC2 alone is no character); use one "
               "such as latin1 or windows-1252";
    // small takes in c16, so the second table clashes with the first although their names differ.
    // The error stands at the second one, at column 7 just after "[slot.".
    QTest::newRow("slot named twice")
            << QByteArray("fonts = [\"A\"]\n[slot.c16]\nsize = 15\n[slot.small]\nbold = 1\n")
            << "error: %1:4:7: slot.small: c16.DZK is named by slot.c16 too; name each slot in one table";
    QTest::newRow("no such slot")
            << QByteArray("fonts = [\"A\"]\nslots = \"small,x16\"\n")
            << "error: %1:2:9: slots: x16 is no slot (did you mean c16?); use small, large or names such as "
               "c16,e16.DZK";
    // A name of nothing but a space counts as empty. The column is that of the second entry in the
    // list, not that of the list.
    QTest::newRow("an empty font name") << QByteArray("fonts = [\"A\", \" \"]\n")
                                        << "error: %1:1:15: fonts: an empty name is no font";
    QTest::newRow("an empty list") << QByteArray("fonts = []\n") << "error: %1:1:9: fonts: give at least one font";
    // Here and in the next row the fault lies in something left out, so the message names the file
    // without a line or column.
    QTest::newRow("slots without fonts")
            << QByteArray("slots = \"e16,e24\"\n[slot.e16]\nfonts = [\"A\"]\n")
            << "error: %1: e24.DZK has no fonts: give fonts = [...] at the top, or in a [slot] table";
    QTest::newRow("nothing to draw") << QByteArray("[slot.c16]\nsize = 15\n")
                                     << "error: %1: no slot to draw: give fonts = [...] for every slot, or fonts "
                                        "in a [slot] table";
}

void TestRecipe::read()
{
    QFETCH(QByteArray, toml);
    QFETCH(QString, expected);
    // The recipe and fonts/x.bdf are written for all rows, though just one row names the font; the
    // paths in a recipe are taken from the folder the recipe is in.
    const QString file = path("typeloom.toml");
    QVERIFY(writeFile(file, toml));
    QVERIFY(QDir(m_dir->path()).mkpath("fonts"));
    QVERIFY(writeFile(path("fonts/x.bdf"), bdfFont()));
    Recipe recipe;
    QString error;
    const bool read = readRecipe(file, &recipe, &error);
    // A successful reading is compared by its description and a failed one by its message, so a
    // row that expects an error also fails if the recipe is accepted. replace() may change
    // `expected`, as QFETCH makes it a local copy.
    QCOMPARE(read ? describe(recipe, m_dir->path()) : "error: " + error, expected.replace("%1", file));
}

void TestRecipe::missingRecipe()
{
    // The folder is empty at this point, so any entry found afterwards, such as a manifest or an
    // output folder, would have come from the refused make.
    const ProgramRun run = cli({ "make" });
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err, "typeloom-cli: typeloom.toml: no such recipe; write one (see typeloom-cli make --help)\n");
    QVERIFY(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// Leaves base images, font, recipe, font files, images and manifest behind, the state the later
// changes are measured against. With no manifest yet, everything must be drawn and built. A failed
// check returns from this method alone, and the calling test goes on although it already counts as
// failed.
void TestRecipe::firstMake()
{
    QVERIFY(writeBaseImages(m_dir->path()));
    QVERIFY(writeFile(path("test.bdf"), bdfFont()));
    QVERIFY(writeFile(path("typeloom.toml"), makeRecipe()));
    const ProgramRun run = cli({ "make", "--json" });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(states(run),
             "c16.DZK=drawn c24.DZK=drawn c32.DZK=drawn e32.DZK=drawn e24.DZK=drawn e16.DZK=drawn "
             "e48.DZK=drawn c48.DZK=drawn e72.DZK=drawn e96.DZK=drawn small=built large=built "
             "manifest=written");
}

// make gives byte for byte what render, once per group and set of fonts,
// and build give from the same fonts and options.
void TestRecipe::makeEqualsRenderAndBuild()
{
    firstMake();
    // A folder of its own keeps the two sets of output apart. It lies inside the test's folder, so
    // the first snapshot below holds it too, under names starting with "byhand/", which the filter
    // on small/ and large/ drops.
    const QString byHand = path("byhand");
    QVERIFY(QDir(byHand).mkpath("small") && QDir(byHand).mkpath("large"));
    QVERIFY(writeBaseImages(byHand));
    // An absolute path, since the runs by hand take place in `byHand`, where there is no test.bdf.
    const QString bdf = path("test.bdf");
    // Repeats the small half of makeRecipe(): the BDF font before DejaVu for c16 and e16, and c24
    // at 15 pixels. The large slots need a second run, as they go to another folder.
    QCOMPARE(cli({ "render", dejaVuSansMono, "--fonts", "c16,e16=" + bdf + ',' + dejaVuSansMono, "--size", "c24=15",
                   "--slots", "small", "-o", "small" },
                 byHand)
                     .exitCode,
             0);
    QCOMPARE(cli({ "render", dejaVuSansMono, "--slots", "large", "-o", "large" }, byHand).exitCode, 0);
    QCOMPARE(cli({ "build", "--small", "small", "--large", "large" }, byHand).exitCode, 0);

    QMap<QString, QByteArray> made = snapshot(m_dir->path());
    QMap<QString, QByteArray> expected = snapshot(byHand);
    // Only the files both runs write.
    for (const QString &name : made.keys()) {
        if (!name.startsWith("small/") && !name.startsWith("large/"))
            made.remove(name);
    }
    // render writes where each glyph came from beside its font files; make
    // keeps that in its manifest.
    int sourcesFiles = 0;
    // keys() returns a list of its own, so entries can be taken out of the map inside the loop.
    // The sources files are counted before they are dropped; without the count, a render that
    // wrote none would go unnoticed.
    for (const QString &name : expected.keys()) {
        if (name.endsWith(".DZK.sources.json"))
            ++sourcesFiles;
        if ((!name.startsWith("small/") && !name.startsWith("large/")) || name.endsWith(".DZK.sources.json"))
            expected.remove(name);
    }
    QCOMPARE(sourcesFiles, 10);
    // Ten font files and two images. Checking the count first keeps the comparison below from
    // passing on two empty maps.
    QCOMPARE(made.size(), 12);
    QCOMPARE(made, expected);

    // The manifest names every input and output with its hash and size.
    const QJsonObject lock = QJsonDocument::fromJson(readFile(path("typeloom.lock"))).object();
    QCOMPARE(lock["tool"].toString(), QStringLiteral(TYPELOOM_VERSION));
    QCOMPARE(lock["freetype"].toString(), freeTypeVersion());
    // A font is listed once however many slots draw from it. Its path is kept as the recipe gives
    // it, relative for test.bdf and absolute for DejaVu.
    const QJsonArray fonts = lock["fonts"].toArray();
    QCOMPARE(fonts.size(), 2);
    QCOMPARE(fonts[0]["path"].toString(), "test.bdf");
    QCOMPARE(fonts[0]["size"].toInt(), bdfFont().size());
    QCOMPARE(fonts[0]["sha256"].toString(),
             QString(QCryptographicHash::hash(bdfFont(), QCryptographicHash::Sha256).toHex()));
    // What each font says of its licence: a BDF font its COPYRIGHT, an
    // outline font its name table and embedding permissions.
    QCOMPARE(fonts[0]["copyright"].toString(), "Copyright 2026 the recipe test");
    QCOMPARE(fonts[0]["embedding"].toString(), QString());
    // isNull() is false for a key that is not there, so the manifest has to write fsType as null
    // for a font that has no such field.
    QVERIFY(fonts[0]["fsType"].isNull());
    QCOMPARE(fonts[1]["path"].toString(), dejaVuSansMono);
    QCOMPARE(fonts[1]["licenceUrl"].toString(), "http://dejavu.sourceforge.net/wiki/index.php/License");
    QCOMPARE(fonts[1]["embedding"].toString(), "installable");
    QCOMPARE(fonts[1]["fsType"].toInt(), 0);
    const QJsonArray slotArray = lock["slots"].toArray();
    QCOMPARE(slotArray.size(), 10);
    // The slots stand in the manifest in the order make reports them, so index 1 is c24, the one
    // slot that has a size in the recipe.
    QCOMPARE(slotArray[1]["path"].toString(), "small/c24.DZK");
    QCOMPARE(slotArray[1]["sha256"].toString(),
             QString(QCryptographicHash::hash(made.value("small/c24.DZK"), QCryptographicHash::Sha256).toHex()));
    QCOMPARE(slotArray[1]["options"]["size"].toInt(), 15);
    const QJsonArray images = lock["images"].toArray();
    QCOMPARE(images.size(), 2);
    QCOMPARE(images[1]["path"].toString(), "large/ziku48.bin");
    QCOMPARE(images[1]["size"].toInt(), made.value("large/ziku48.bin").size());
}

// explain finds where a glyph came from in the manifest, for the font
// files and the images the make wrote, while they are as it made them.
void TestRecipe::explainFromTheManifest()
{
    firstMake();
    // The record of c16 carries the hash of the font it was drawn from, which ties a glyph to the
    // exact bytes of test.bdf and not just to its name.
    const QJsonArray slotArray = QJsonDocument::fromJson(readFile(path("typeloom.lock"))).object()["slots"].toArray();
    QCOMPARE(slotArray[0]["slot"].toString(), "c16.DZK");
    QCOMPARE(slotArray[0]["sources"]["fonts"][0]["sha256"].toString(),
             QString(QCryptographicHash::hash(bdfFont(), QCryptographicHash::Sha256).toHex()));

    // Each character is explained in the slots that have a place for it: 啊, B0A1 in GB2312, in c16
    // and A in e16. The image works as a source as well as a font file does.
    ProgramRun explain = cli({ "explain", "small/ziku.bin", "--text", "啊A", "--slots", "c16,e16" });
    QCOMPARE(explain.err, QString());
    QCOMPARE(explain.out,
             "啊 (B0A1) c16: Recipe (test.bdf) at 16 px, strike\n"
             "A e16: Recipe (test.bdf) at 16 px, strike\n");
    QCOMPARE(explain.exitCode, 0);
    // The recipe gives c24 no BDF font, and DejaVu has no 啊. A glyph that is lacking is still an
    // answer found in the record, so the exit code is 0.
    explain = cli({ "explain", "small/c24.DZK", "--text", "啊" });
    QCOMPARE(explain.out, "啊 (B0A1) c24: lacking (DejaVu Sans Mono Book lacks it)\n");
    QCOMPARE(explain.exitCode, 0);

    // Changed since: no record, and the manifest named.
    QByteArray c16 = readFile(path("small/c16.DZK"));
    // Changes the first byte of the file, far from 啊 at 0xb040. The record is refused all the
    // same, because it holds for the file as a whole.
    c16[0] = char(0x80);
    QVERIFY(writeFile(path("small/c16.DZK"), c16));
    explain = cli({ "explain", "small/c16.DZK", "--text", "啊" });
    QCOMPARE(explain.out,
             "啊 (B0A1) c16: no record: c16.DZK changed since the make that recorded it in "
             "typeloom.lock\n");
    QCOMPARE(explain.exitCode, 1);
}

void TestRecipe::remakeDrawsWhatChanged_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("expected");

    // Pieces of the expected report, each with a space at its end so that they join into the
    // single line states() returns.
    const QString untouched = "c32.DZK=unchanged e32.DZK=unchanged e24.DZK=unchanged ";
    const QString large = "e48.DZK=unchanged c48.DZK=unchanged e72.DZK=unchanged e96.DZK=unchanged ";
    QTest::newRow("nothing") << "nothing"
                             << "c16.DZK=unchanged c24.DZK=unchanged " + untouched + "e16.DZK=unchanged " + large
                    + "small=unchanged large=unchanged " + "manifest=kept";
    // The new file time alone does not bring about a new manifest; once the bytes prove to be the
    // same, all is kept.
    QTest::newRow("a font touched, its bytes the same") << "touch font"
                                                        << "c16.DZK=unchanged c24.DZK=unchanged " + untouched
                    + "e16.DZK=unchanged " + large + "small=unchanged large=unchanged manifest=kept";
    QTest::newRow("a font file and an image touched, their bytes the same") << "touch outputs"
                                                                            << "c16.DZK=unchanged c24.DZK=unchanged "
                    + untouched + "e16.DZK=unchanged " + large + "small=unchanged large=unchanged manifest=kept";
    // A change to c24 reaches its own group's image and no further: the small one is rebuilt and
    // the large one stays.
    QTest::newRow("one key") << "size"
                             << "c16.DZK=unchanged c24.DZK=drawn " + untouched + "e16.DZK=unchanged " + large
                    + "small=built large=unchanged manifest=written";
    // The change is to A, which e16 holds and c16 does not, yet both are drawn: what counts is
    // that test.bdf is in a slot's chain and its bytes differ, not which glyph changed.
    QTest::newRow("a font's glyph") << "font"
                                    << "c16.DZK=drawn c24.DZK=unchanged " + untouched + "e16.DZK=drawn " + large
                    + "small=built large=unchanged manifest=written";
    // No font file depends on a base image, so the large image is built again from the font files
    // as they are.
    QTest::newRow("a base image") << "base"
                                  << "c16.DZK=unchanged c24.DZK=unchanged " + untouched + "e16.DZK=unchanged " + large
                    + "small=unchanged large=built manifest=written";
    // e72 is drawn again with the same fonts and options and comes out as before, so the large
    // image needs no building.
    QTest::newRow("a font file removed") << "remove"
                                         << "c16.DZK=unchanged c24.DZK=unchanged " + untouched + "e16.DZK=unchanged "
                    + "e48.DZK=unchanged c48.DZK=unchanged e72.DZK=drawn "
                      "e96.DZK=unchanged small=unchanged large=unchanged "
                      "manifest=written";
    QTest::newRow("an image edited") << "image"
                                     << "c16.DZK=unchanged c24.DZK=unchanged " + untouched + "e16.DZK=unchanged "
                    + large + "small=built large=unchanged manifest=written";
}

void TestRecipe::remakeDrawsWhatChanged()
{
    QFETCH(QString, change);
    QFETCH(QString, expected);
    // The snapshot has to come after the first make and before the change, as it is both the state
    // to compare with and the source of the image that is edited.
    firstMake();
    const auto before = snapshot(m_dir->path());
    if (change == "touch font") {
        QVERIFY(touch(path("test.bdf")));
    } else if (change == "touch outputs") {
        QVERIFY(touch(path("small/c24.DZK")));
        QVERIFY(touch(path("large/ziku48.bin")));
    } else if (change == "size") {
        QVERIFY(writeFile(path("typeloom.toml"), makeRecipe("14")));
    } else if (change == "font") {
        // The top row of A goes from F8, five pixels, to 88, two of them; 啊 stays as it was.
        QVERIFY(writeFile(path("test.bdf"), bdfFont("88")));
    } else if (change == "base") {
        QVERIFY(writeFile(path("basefile/B3M.bin"), patternBytes(largeGroup().sampleBaseSize, 3)));
    } else if (change == "remove") {
        QVERIFY(QFile::remove(path("large/e72.DZK")));
    } else if (change == "image") {
        QByteArray image = before.value("small/ziku.bin");
        // Inverting a byte changes it whatever it was, which writing a fixed value would not
        // ensure.
        image[100] = char(~image.at(100));
        QVERIFY(writeFile(path("small/ziku.bin"), image));
    }
    const ProgramRun run = cli({ "make", "--json" });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(states(run), expected);
    QCOMPARE(json(run)["changed"].toBool(), !change.startsWith("touch") && change != "nothing");
    if (change == "nothing" || change.startsWith("touch")) {
        QCOMPARE(snapshot(m_dir->path()), before);
        // Without --json, make writes a line for each of the ten slots and two images; mid(12)
        // passes over them to the closing line.
        QCOMPARE(cli({ "make" }).out.split('\n').mid(12).join('\n'), "nothing changed; nothing written\n");
    }
    // Whatever changed, what is there now is what the recipe makes.
    const ProgramRun check = cli({ "make", "--check" });
    QCOMPARE(check.err, QString());
    QCOMPARE(check.exitCode, 0);
}

void TestRecipe::sameStampIsNotRead_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<QString>("expected");

    const QString rest = "c24.DZK=unchanged c32.DZK=unchanged e32.DZK=unchanged e24.DZK=unchanged ";
    const QString large = "e48.DZK=unchanged c48.DZK=unchanged e72.DZK=unchanged e96.DZK=unchanged ";
    // Its size and time of change say it is the font the manifest recorded:
    // it is neither opened nor hashed, so bytes that are no font go unseen.
    QTest::newRow("written over in place") << true
                                           << "c16.DZK=unchanged " + rest + "e16.DZK=unchanged " + large
                    + "small=unchanged large=unchanged manifest=kept";
    // Another file put in its place, of the same size and time of change:
    // hashed, and drawn again.
    QTest::newRow("another file in its place")
            << false
            << "c16.DZK=drawn " + rest + "e16.DZK=drawn " + large + "small=built large=unchanged manifest=written";
}

// A make with nothing changed by the fonts' stamps reads no font: a font
// whose bytes changed while its file, size and time of change did not is
// taken as it was recorded, and only --check reads it.
void TestRecipe::sameStampIsNotRead()
{
    QFETCH(bool, inPlace);
    QFETCH(QString, expected);
    firstMake();
    const QString font = path("test.bdf");
    // The times are taken before the font is changed, so that restoreTimes() can put back exactly
    // what the manifest recorded.
    struct stat then;
    QCOMPARE(stat(QFile::encodeName(font).constData(), &then), 0);
    // Both kinds of replacement are as long as the font they replace, so the size gives nothing
    // away. The bytes of 0xff are no font at all: if make did read them, it would fail and not
    // just draw something else.
    const QByteArray other = inPlace ? QByteArray(bdfFont().size(), '\xff') : bdfFont("88");
    QCOMPARE(other.size(), bdfFont().size());
    if (inPlace) {
        // ReadWrite without Truncate writes over the bytes and keeps the same file. It is closed
        // before the times are put back, since a later flush would move them again.
        QFile file(font);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QCOMPARE(file.write(other), other.size());
        file.close();
    } else {
        // The new file is written while the old one is still there, so the two cannot share an
        // inode number. The old one must then be removed, because QFile::rename() does not write
        // over a file.
        QVERIFY(writeFile(path("test.bdf.new"), other));
        QVERIFY(QFile::remove(font));
        QVERIFY(QFile::rename(path("test.bdf.new"), font));
    }
    // Has to be the last step that touches the font, as any write after it would set a new time
    // and give the change away.
    QVERIFY(restoreTimes(font, then));
    const auto before = snapshot(m_dir->path());

    const ProgramRun run = cli({ "make", "--json" });
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(states(run), expected);
    if (inPlace) {
        QCOMPARE(snapshot(m_dir->path()), before);
        // A check reads every font, and this one is none.
        const ProgramRun check = cli({ "make", "--check" });
        QCOMPARE(check.exitCode, 2);
        QCOMPARE(check.err, "typeloom-cli: typeloom.toml: " + font + ": not a font file FreeType can read\n");
    } else {
        QCOMPARE(cli({ "make", "--check" }).exitCode, 0);
    }
}

void TestRecipe::check_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");

    QTest::newRow("exact") << "nothing" << 0 << QString();
    // The image is compared with the font files as they now lie on disk, so one edited glyph gives
    // two lines. A's place follows from its code: 0x41 times 16 bytes for an 8x16 glyph is 0x410.
    QTest::newRow("a font file edited by hand")
            << "edit" << 1
            << "small/e16.DZK: differs in 1 glyph (the font file was changed after the last make: edited by "
               "hand?): A (0x41) at 0x410\n"
               "small/ziku.bin: differs from offset 0x1d1f10 (built before e16.DZK changed)\n";
    // The image gets no line here, since it still matches the font files beside it; those are what
    // no longer match the font. The place of 啊, B0A1, is (0xB0 - 0xA1) * 94 = 1410 glyphs of 32
    // bytes, 45120 or 0xb040.
    QTest::newRow("a font changed since the make")
            << "font" << 1
            << "small/c16.DZK: differs in 1 glyph (the font %1/test.bdf changed since the last make): 啊 (B0A1) at "
               "0xb040\n"
               "small/e16.DZK: differs in 1 glyph (the font %1/test.bdf changed since the last make): A (0x41) at "
               "0x410\n";
    // %2 and %3 are not filled in: check() compares the fixed parts of this message and leaves
    // this column aside.
    QTest::newRow("an option changed since the make")
            << "size" << 1 << "small/c24.DZK: differs in %2 glyphs (its options changed): %3\n";
    // 0x64 is 100, the byte that check() inverts.
    QTest::newRow("an image edited by hand")
            << "image" << 1
            << "large/ziku48.bin: differs from offset 0x64 (the image was changed after the last make: edited by "
               "hand?)\n";
}

void TestRecipe::check()
{
    QFETCH(QString, change);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    firstMake();
    if (change == "edit") {
        QByteArray file = readFile(path("small/e16.DZK"));
        // This is the first byte of A, 65 * 16 = 0x410, so exactly one glyph differs.
        file[0x410] = char(~file.at(0x410));
        QVERIFY(writeFile(path("small/e16.DZK"), file));
    } else if (change == "font") {
        QVERIFY(writeFile(path("test.bdf"), bdfFont("88")));
        // Changes one glyph for each of the two slots: A's top row for e16, and for 啊 in c16 the
        // last pixel of its top row, FFFF to FFFE. Each slot can then report one glyph of its own.
        QByteArray bdf = bdfFont("88").replace("FFFF\n", "FFFE\n");
        QVERIFY(writeFile(path("test.bdf"), bdf));
    } else if (change == "size") {
        QVERIFY(writeFile(path("typeloom.toml"), makeRecipe("14")));
    } else if (change == "image") {
        QByteArray image = readFile(path("large/ziku48.bin"));
        image[100] = char(~image.at(100));
        QVERIFY(writeFile(path("large/ziku48.bin"), image));
    }
    const auto before = snapshot(m_dir->path());
    const ProgramRun run = cli({ "make", "--check" });
    QCOMPARE(run.exitCode, exitCode);
    if (change == "size") {
        // Which glyphs a smaller size changes is the font's business: the
        // count and the first named are checked against the files.
        QVERIFY2(run.err.startsWith("small/c24.DZK: differs in "), qPrintable(run.err));
        QVERIFY2(run.err.contains("glyphs (its options changed): "), qPrintable(run.err));
        // One line in all: c24 is reported, and the small image, which still agrees with the c24
        // file on disk, is not.
        QCOMPARE(run.err.count('\n'), 1);
    } else {
        QCOMPARE(run.err, err.replace("%1", m_dir->path()));
    }
    QCOMPARE(snapshot(m_dir->path()), before); // nothing written
}

void TestRecipe::refusedWritesNothing_data()
{
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<QString>("err");

    // Each `extra` is added after a line with the fonts at the top, so keys for the whole recipe
    // have to stand before any [slot] table in it. In this row the file is the base of the small
    // image and the output of the large one.
    QTest::newRow("an output that is an input")
            << QByteArray("base = { small = \"large/ziku48.bin\", large = \"basefile/B3M.bin\" }\n")
            << "typeloom-cli: typeloom.toml: %1/large/ziku48.bin is also read by this make (%1/large/ziku48.bin); "
               "write it elsewhere; nothing written\n";
    // Both groups are reported in one run, so that a wrong base folder is seen whole at once.
    QTest::newRow("a base image missing")
            << QByteArray("base = \"nowhere\"\n")
            << "typeloom-cli: typeloom.toml: the small group's base image %1/nowhere/T2M.bin is missing; put it "
               "there or name it with base = ...\n"
               "typeloom-cli: typeloom.toml: the large group's base image %1/nowhere/B3M.bin is missing; put it "
               "there or name it with base = ...\n";
    QTest::newRow("emboldening that leaves no glyph, in a folder yet to be made")
            << QByteArray("output = { small = \"new/small\" }\n[slot.e16]\nbold = 8\n")
            << "typeloom-cli: typeloom.toml: --bold e16=8: with strokes 8 pixels thicker, the glyphs of e16.DZK fit "
               "its 8x16 cell only at 1 px, below half its height; use --bold e16=2 or less\n";
    QTest::newRow("a text file that is not UTF-8")
            << QByteArray("texts = [\"latin1.txt\"]\n")
            << "typeloom-cli: %1/latin1.txt:2: not UTF-8; save the file as UTF-8\n";
    // The path in the message is absolute, which shows that a relative font is looked for from the
    // recipe's folder.
    QTest::newRow("a font that cannot be found")
            << QByteArray("[slot.e96]\nfonts = [\"fonts/none.ttf\"]\n")
            << "typeloom-cli: typeloom.toml: %1/fonts/none.ttf: No such file or directory\n";
}

void TestRecipe::refusedWritesNothing()
{
    QFETCH(QByteArray, extra);
    QFETCH(QString, err);
    // The large folder already holds an image with known bytes, so the snapshots also tell when a
    // refused make has written over it. The same files serve all rows, whether a row uses them or
    // not.
    QVERIFY(writeBaseImages(m_dir->path()));
    QVERIFY(QDir(m_dir->path()).mkpath("large"));
    QVERIFY(writeFile(path("large/ziku48.bin"), "old image"));
    QVERIFY(writeFile(path("latin1.txt"), "caf\xc3\xa9\ncaf\xe9\n"));
    QVERIFY(writeFile(path("typeloom.toml"), QByteArray("fonts = [\"") + dejaVuSansMono + "\"]\n" + extra));
    // Comes after the last file the test writes itself, so any difference afterwards is the work
    // of the refused make.
    const auto before = snapshot(m_dir->path());
    const ProgramRun run = cli({ "make" });
    QCOMPARE(run.err, err.replace("%1", m_dir->path()));
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(snapshot(m_dir->path()), before);
}

// A slot whose font file cannot be written leaves its group's image as it
// was, and the next make draws it.
void TestRecipe::unwrittenFontFileKeepsItsImage()
{
    firstMake();
    const auto before = snapshot(m_dir->path());
    // c24 and c32 smaller: the next make draws both, and c32's file is
    // larger than the limit on file sizes lets it write.
    QVERIFY(writeFile(path("typeloom.toml"), makeRecipe("14") + "[slot.c32]\nsize = 30\n"));
    ProgramRun run;
    {
        // The limit lets c24's file through and stops c32's, so one run has a slot that succeeds
        // and one that fails. It holds for this block, and the makes after it run without it.
        FileSizeLimit limit(700000);
        QVERIFY(limit.active());
        run = runProgram(TYPELOOM_CLI, { "make" }, m_dir->path());
    }
    // 1 stands for a make that did part of its work, against the 2 of a recipe that is refused
    // before anything is written.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("small/c32.DZK: not written: writing "), qPrintable(run.err));
    QVERIFY2(run.err.endsWith("small/ziku.bin: not built, kept as it was: c32.DZK not written\n"), qPrintable(run.err));
    // The image stays as it was although c24 was written anew; built now, it would join a new c24
    // to an old c32. The old c32 file is whole too, not cut off at the limit.
    QCOMPARE(readFile(path("small/ziku.bin")), before.value("small/ziku.bin"));
    QCOMPARE(readFile(path("small/c32.DZK")), before.value("small/c32.DZK"));
    QVERIFY(readFile(path("small/c24.DZK")) != before.value("small/c24.DZK"));
    QCOMPARE(readFile(path("large/ziku48.bin")), before.value("large/ziku48.bin"));

    // The next make, with room, draws c32 and builds the small image; e32
    // with it, since the manifest still records c32 without a size, when
    // the pair shared a baseline.
    const ProgramRun again = cli({ "make", "--json" });
    // c24 is unchanged here, so the run that failed did record it; what is left to do is c32, its
    // pair e32 and the small image.
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(states(again),
             "c16.DZK=unchanged c24.DZK=unchanged c32.DZK=drawn e32.DZK=drawn e24.DZK=unchanged "
             "e16.DZK=unchanged e48.DZK=unchanged c48.DZK=unchanged e72.DZK=unchanged "
             "e96.DZK=unchanged small=built large=unchanged manifest=written");
    QCOMPARE(cli({ "make", "--check" }).exitCode, 0);
}

// make --init and make: the shortest way from a folder holding basefile/ to
// both images.
void TestRecipe::initThenMake()
{
    QVERIFY(writeBaseImages(m_dir->path()));
    const ProgramRun init = cli({ "make", "--init" });
    QCOMPARE(init.exitCode, 0);
    QCOMPARE(init.err, QString());
    QCOMPARE(init.out, "typeloom.toml: written\n");
    // Kept to show at the end that the second --init left the file as it was, byte for byte.
    const QByteArray recipe = readFile(path("typeloom.toml"));
    QVERIFY2(recipe.contains("\nfonts = [\"DejaVu Sans Mono\", \"WenQuanYi Micro Hei\"]\n"), recipe.constData());

    const ProgramRun make = cli({ "make", "--json" });
    QCOMPARE(make.exitCode, 0);
    QCOMPARE(states(make),
             "c16.DZK=drawn c24.DZK=drawn c32.DZK=drawn e32.DZK=drawn e24.DZK=drawn e16.DZK=drawn "
             "e48.DZK=drawn c48.DZK=drawn e72.DZK=drawn e96.DZK=drawn small=built large=built "
             "manifest=written");
    QCOMPARE(cli({ "make", "--check" }).exitCode, 0);

    // A recipe already there is never written over.
    const ProgramRun again = cli({ "make", "--init" });
    QCOMPARE(again.exitCode, 2);
    QCOMPARE(again.err, "typeloom-cli: typeloom.toml is there already; edit it, or name another file\n");
    QCOMPARE(readFile(path("typeloom.toml")), recipe);
}

// make --init names, for a slot, a bitmap font with a strike of its cell's
// size that holds every character the slot needs; the first such by path.
void TestRecipe::initNamesBitmapFonts()
{
    // starterRecipe() is given the folder to look in, so the bitmap fonts installed on the machine
    // play no part. a-lacking.bdf comes first by path and would be chosen if holding all the
    // characters did not count.
    const QString fonts = path("fonts");
    QVERIFY(QDir(fonts).mkpath("misc"));
    QVERIFY(writeFile(fonts + "/a-lacking.bdf", blockFont(8, 16, "~"))); // lacks a character
    QVERIFY(writeFile(fonts + "/misc/b-e16.bdf", blockFont(8, 16)));     // e16's 8x16
    QVERIFY(writeFile(fonts + "/misc/c-e16.bdf", blockFont(8, 16)));     // as good, later by path
    QVERIFY(writeFile(fonts + "/misc/d-wide.bdf", blockFont(20, 24)));   // wider than e24's 16x24
    QVERIFY(writeFile(fonts + "/e-e32.bdf", blockFont(16, 32)));         // e32's 16x32
    QVERIFY(writeFile(fonts + "/f-notafont.pcf", "not a font"));
    QStringList missing;
    const QString recipe = QString::fromUtf8(starterRecipe(&missing, fonts));
    QCOMPARE(missing, QStringList());
    // A bitmap font goes in front of the fonts of the top of the recipe, which then fill in what
    // it lacks.
    const QString chain = "\"DejaVu Sans Mono\", \"WenQuanYi Micro Hei\"]\n";
    const QString expected = "# texts = [\"firmware/strings.po\"]\n"
                             "\n"
                             "# A bitmap font installed here with a strike of e16's size: its glyphs\n"
                             "# as drawn for that size, the fonts above for what it lacks. Remove\n"
                             "# this table to draw e16 from the fonts above alone.\n"
                             "[slot.e16]\n"
                             "fonts = [\""
            + fonts + "/misc/b-e16.bdf\", " + chain
            + "\n"
              "# A bitmap font installed here with a strike of e32's size: its glyphs\n"
              "# as drawn for that size, the fonts above for what it lacks. Remove\n"
              "# this table to draw e32 from the fonts above alone.\n"
              "[slot.e32]\n"
              "fonts = [\""
            + fonts + "/e-e32.bdf\", " + chain;
    // Compares the recipe from its texts line to the end, which also shows that no slot but e16
    // and e32 got a table.
    QCOMPARE(recipe.mid(recipe.indexOf("# texts = ")), expected);

    // The recipe it makes draws e16 and e32 from them.
    QVERIFY(writeBaseImages(m_dir->path()));
    QVERIFY(writeFile(path("typeloom.toml"), recipe.toUtf8()));
    QCOMPARE(cli({ "make" }).exitCode, 0);
    const QByteArray e16 = readFile(path("small/e16.DZK"));
    // Glyphs lie in the file by character code, so A starts at 65 * 16 = 1040. Sixteen bytes of
    // 0xff are the full block of b-e16.bdf, where DejaVu would draw a letter.
    const int glyph = 16; // bytes of an 8x16 glyph
    QCOMPARE(e16.mid('A' * glyph, glyph), QByteArray(glyph, '\xff'));
}

// The characters of the firmware's texts must be in the images: drawn with
// ink in every slot that has a place for them.
void TestRecipe::firmwareTexts()
{
    QVERIFY(writeBaseImages(m_dir->path()));
    QVERIFY(writeFile(path("test.bdf"), bdfFont()));
    // The text file starts with the UTF-8 byte order mark, EF BB BF, which must not be reported as
    // a character. 啊 is on its second line and 龘 on its third, the numbers the messages give.
    QVERIFY(QDir(m_dir->path()).mkpath("texts"));
    // 啊 is in the test's font alone, which draws c16 and e16; 龘 is no
    // GB2312 character; A is in every font.
    QVERIFY(writeFile(path("texts/fw.txt"), "\xef\xbb\xbfmsgid \"A\"\nmsgstr \"\xe5\x95\x8a A\"\n\t\xe9\xbe\x98\n"));
    // texts is a key of the whole recipe and has to come before the first table, so it takes the
    // place of the comment on the first line.
    QByteArray recipe = makeRecipe();
    recipe.replace("# the test's recipe\n", "texts = [\"texts/fw.txt\"]\n");
    QVERIFY(writeFile(path("typeloom.toml"), recipe));
    // c16 is not in the list because test.bdf draws 啊 there, and the e slots are not because they
    // have no place for it. 龘 has no place anywhere and so gets a message without slots.
    const QString expected = "texts/fw.txt:2: 啊 (U+554A): blank in c24.DZK, c32.DZK, c48.DZK (in no font, or drawn "
                             "blank)\n"
                             "texts/fw.txt:3: 龘 (U+9F98): outside GB2312 and the code slots\n";
    const ProgramRun make = cli({ "make" });
    // The texts are a check on the result and not a condition for it: the exit code is 1, yet both
    // images are written.
    QCOMPARE(make.exitCode, 1);
    QCOMPARE(make.err, expected);
    QVERIFY(QFile::exists(path("small/ziku.bin")) && QFile::exists(path("large/ziku48.bin")));
    const ProgramRun check = cli({ "make", "--check" });
    QCOMPARE(check.exitCode, 1);
    QCOMPARE(check.err, expected);

    // Without the characters no font draws, the texts are held.
    QVERIFY(writeFile(path("texts/fw.txt"), "msgid \"A\"\nmsgstr \"Ab\"\n"));
    // There is no make in between, as the texts do not change what is drawn: the same images pass
    // once less is asked of them.
    QCOMPARE(cli({ "make", "--check" }).exitCode, 0);
}

// render --save-recipe writes the recipe of its command line: make draws
// the same bytes from it.
void TestRecipe::renderSavesItsRecipe()
{
    QVERIFY(writeBaseImages(m_dir->path()));
    QVERIFY(writeFile(path("test.bdf"), bdfFont()));
    QVERIFY(QDir(m_dir->path()).mkpath("out"));
    // Gives options for single slots and for all of them, so that the saved recipe has to sort
    // them into slot tables and the top of the file.
    const ProgramRun render = cli({ "render",
                                    dejaVuSansMono,
                                    "--fonts",
                                    "c16,e16=test.bdf," + QString(dejaVuSansMono),
                                    "--slots",
                                    "c16,e16,e24,e48",
                                    "--size",
                                    "e24=20",
                                    "--shift",
                                    "e48=1,-2",
                                    "--bold",
                                    "e24=1",
                                    "--hinting",
                                    "auto",
                                    "--threshold",
                                    "100",
                                    "--upper-codes",
                                    "latin1",
                                    "-o",
                                    "out",
                                    "--save-recipe",
                                    "r.toml" });
    QCOMPARE(render.exitCode, 0);
    QVERIFY2(render.out.endsWith("r.toml: recipe saved\n"), qPrintable(render.out));
    const QString dejaVu = QString("\"%1\"").arg(dejaVuSansMono);
    // c16,e16 of the command line becomes two tables, and the one folder after -o is named for
    // both groups. render takes no base image, so that key is written as a comment.
    QCOMPARE(QString::fromUtf8(readFile(path("r.toml"))),
             "# The recipe of a typeloom-cli render command line: typeloom-cli make\n"
             "# draws the same font files and builds both images from them.\n"
             "fonts = ["
                     + dejaVu
                     + "]\n"
                       "slots = \"c16,e16,e24,e48\"\n"
                       "output = { small = \"out\", large = \"out\" }\n"
                       "# base = \"basefile\"\n"
                       "hinting = \"auto\"\n"
                       "threshold = 100\n"
                       "upper-codes = \"latin1\"\n"
                       "\n[slot.c16]\nfonts = [\"test.bdf\", "
                     + dejaVu + "]\n\n[slot.e16]\nfonts = [\"test.bdf\", " + dejaVu
                     + "]\n\n[slot.e24]\nsize = 20\nbold = 1\n\n[slot.e48]\nshift = [1, -2]\n");
    auto rendered = snapshot(path("out"));
    // The sources files go from the map as well as the disk, since make keeps that record in its
    // manifest and would not write them.
    for (const QString name : { "c16", "e16", "e24", "e48" }) {
        QVERIFY(rendered.remove(name + QString(".DZK.sources.json")));
        QVERIFY(QFile::remove(path("out/" + name + ".DZK.sources.json")));
    }
    QCOMPARE(rendered.size(), 4);
    // With the rendered files gone, the comparison below can succeed only if make draws them
    // itself.
    for (const QString &name : rendered.keys())
        QVERIFY(QFile::remove(path("out/" + name)));

    const ProgramRun make = cli({ "make", "r.toml" });
    QCOMPARE(make.exitCode, 0);
    auto made = snapshot(path("out"));
    // render builds no images, so these two must be there and are taken out before comparing; any
    // other extra file in the folder fails the comparison.
    QVERIFY(made.remove("ziku.bin") && made.remove("ziku48.bin"));
    QCOMPARE(made, rendered);
    // The manifest takes the recipe's name, r.toml giving r.lock as typeloom.toml gives
    // typeloom.lock, so two recipes in one folder do not share one.
    QVERIFY(QFile::exists(path("r.lock")));
}

// WenQuanYi Micro Hei's ideographs carry no instructions: by default they
// are reduced from a larger drawing, but "native" asked for by name draws
// them as they are, and the saved recipe keeps that.
void TestRecipe::namedHintingIsSaved()
{
    const QString font = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    // This font is wanted by this one test for its ideographs, so its absence skips the test,
    // where a lack of DejaVu stops them all.
    if (!QFile::exists(font))
        QSKIP("fonts-wqy-microhei is not installed");
    QVERIFY(writeBaseImages(m_dir->path()));
    QVERIFY(QDir(m_dir->path()).mkpath("reduced"));
    QVERIFY(QDir(m_dir->path()).mkpath("out"));
    QCOMPARE(cli({ "render", font, "--slots", "c16", "-o", "reduced" }).exitCode, 0);
    QCOMPARE(cli({ "render", font, "--slots", "c16", "--hinting", "native", "-o", "out", "--save-recipe", "r.toml" })
                     .exitCode,
             0);
    const QByteArray native = readFile(path("out/c16.DZK"));
    QVERIFY(!native.isEmpty());
    // Without this difference the last comparison would prove nothing, since a make that lost the
    // setting would give the same bytes.
    QVERIFY(native != readFile(path("reduced/c16.DZK")));
    // native has to be written out: a recipe that leaves hinting out would be drawn the reduced
    // way.
    QVERIFY2(readFile(path("r.toml")).contains("\nhinting = \"native\"\n"), readFile(path("r.toml")).constData());

    // Removed so that the bytes compared at the end are those make wrote and not what render left
    // there.
    QVERIFY(QFile::remove(path("out/c16.DZK")));
    QCOMPARE(cli({ "make", "r.toml" }).exitCode, 0);
    QCOMPARE(readFile(path("out/c16.DZK")), native);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRecipe)
#include "tst_recipe.moc"
