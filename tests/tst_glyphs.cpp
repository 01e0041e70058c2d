/*
 * Runs typeloom-cli as a separate program on font files built by hand and compares its exit code,
 * output, messages and pictures with values worked out here. initTestCase has to succeed first: it
 * fills m_dir with zeroed base images and font files, sets four glyphs in them and lets the tool's
 * build command make the two images. Later tests share that folder and compute what they expect
 * from the same list of glyphs, through inked, terminalRows and glyphBytes. Most cases are rows of
 * arguments from a _data function, fed to a short test body that runs the command and compares.
 * The last part works with raw bytes and system calls, because it needs folder and file names that
 * are not UTF-8.
 */
#include "model/fontslots.h"
#include "tests/testsupport.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Looking inside fonts and images with typeloom-cli: font files that are all
// zero but for a few glyphs set by hand, at characters and codes whose
// places the test works out itself.
class TestGlyphs : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the slots in the order they are declared, with initTestCase before the others.
    // A slot whose name ends in _data supplies the rows for the slot of the same name without that
    // ending, so the two have to be renamed together.
    void initTestCase();
    void inspect_data();
    void inspect();
    void showDrawsTheGlyph_data();
    void showDrawsTheGlyph();
    void showNamesWhatAFontLacks();
    void aFontFileAlone_data();
    void aFontFileAlone();
    void showDrawsTheDevicesLine_data();
    void showDrawsTheDevicesLine();
    void showDrawsTheDevicesLinePicture();
    void verifyNamesTheGlyph();
    void shortImage();
    void refused_data();
    void refused();
    void lackingNamedOnce();
    void pictureWrittenWholeOrNotAtAll_data();
    void pictureWrittenWholeOrNotAtAll();
    void fileNamesNotUtf8_data();
    void fileNamesNotUtf8();

private:
    struct HandGlyph
    {
        // Not owned. Groups are matched by comparing this address, so smallGroup() and
        // largeGroup() have to give the same objects on each call.
        const FontGroup *group;
        // Position in the group as taken by FontGroup::slot(): in the small group 0 is c16 and 5
        // is e16; in the large group 0 is e48 and 1 is c48.
        int slot;
        int index; // glyph index in the slot
        QRect ink; // the inked pixels, plus the pixel at (0, 0) of the cell
        int width;
        int height;
    };
    using Run = ProgramRun;
    Run cli(const QStringList &args);
    // The group's name doubles as the name of its font folder, so the small group's fonts lie in
    // "small" under m_dir and the build command in initTestCase is given that same name.
    QString fonts(const FontGroup &group) const { return m_dir.filePath(QLatin1String(group.name)); }
    QString image(const FontGroup &group) const { return fonts(group) + '/' + group.imageName; }

    // Shared by the tests and removed with its contents when the test object goes. A test that has
    // to alter a font or an image in it should work on a copy, as verifyNamesTheGlyph does, since
    // later tests read the same files.
    QTemporaryDir m_dir;
    // The order matters: rows in the _data functions pick glyphs by position, 0 for 啊 in c16, 1
    // for A in e16, 2 for code 0x85 in e48 and 3 for 啊 in c48.
    QVector<HandGlyph> m_glyphs;
};

namespace {

// The corner pixel marks where the cell begins. A picture that was cropped to the ink or shifted
// by a pixel would differ from the expected one even if the rectangle itself were right.
bool inked(const QRect &ink, int x, int y)
{
    return ink.contains(x, y) || (x == 0 && y == 0);
}

// How show draws one glyph on the terminal: two pixel rows a line, in half
// blocks, without the blanks at the end of a line.
QString terminalRows(const QRect &ink, int width, int height)
{
    // Worked for 啊 in c16, 16 rows high: eight lines come out. The first covers rows 0 and 1 and
    // holds just the corner pixel, an upper half block; the last covers rows 14 and 15, of which
    // row 14 alone is inked, so it shows ten upper half blocks at columns 3 to 12.
    QString rows;
    for (int y = 0; y < height; y += 2) {
        QString row;
        for (int x = 0; x < width; ++x) {
            // With an odd height the last line would ask for a row below the cell; that row lies
            // outside the rectangle and is not row 0, so it counts as blank.
            const bool top = inked(ink, x, y), bottom = inked(ink, x, y + 1);
            row += QChar(top && bottom ? 0x2588 : top ? 0x2580 : bottom ? 0x2584 : ' ');
        }
        // remove() changes row in place and returns it. The pattern is anchored at the end, so
        // blanks to the left of ink stay and keep the columns in place.
        rows += row.remove(QRegularExpression(" +$")) + '\n';
    }
    return rows;
}

// Packs a glyph the way the font files hold it: rows from the top, each padded to whole bytes,
// with the leftmost pixel in the highest bit. A 16 x 16 glyph takes 2 * 16 = 32 bytes and a 24 x
// 48 one 3 * 48 = 144. Pixel x = 10 lands in byte 1 of its row as 0x80 >> 2 = 0x20.
QByteArray glyphBytes(int width, int height, const QRect &ink)
{
    const int bytesPerRow = (width + 7) / 8;
    QByteArray bytes(bytesPerRow * height, '\0');
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (inked(ink, x, y))
                bytes[y * bytesPerRow + x / 8] = char(uchar(bytes.at(y * bytesPerRow + x / 8)) | (0x80 >> (x % 8)));
        }
    }
    return bytes;
}

} // namespace

// The program runs with m_dir as its working folder, so rows can use relative paths such as
// small/ziku.bin and expect them back unchanged in messages, whatever the temporary folder is
// called.
TestGlyphs::Run TestGlyphs::cli(const QStringList &args)
{
    return saysWhy(runProgram(QStringLiteral(TYPELOOM_CLI), args, m_dir.path()));
}

// If a check in here fails, Qt Test runs none of the test functions, so they can take the fonts,
// the images and m_glyphs for granted. That holds for the _data functions too, which are called
// after this one.
void TestGlyphs::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // 啊 is GB2312 B0A1: glyph (0xB0 - 0xA1) * 94 + 0 of c16 (16 x 16) and c48
    // (48 x 48); A is code 0x41, glyph 0x21 of e16 (8 x 16); code 0x85 is
    // glyph 0x65 of e48 (24 x 48).
    m_glyphs = { { &smallGroup(), 0, 15 * 94, QRect(QPoint(3, 2), QPoint(12, 14)), 16, 16 },
                 { &smallGroup(), 5, 0x21, QRect(QPoint(2, 4), QPoint(6, 13)), 8, 16 },
                 { &largeGroup(), 0, 0x65, QRect(QPoint(5, 7), QPoint(20, 40)), 24, 48 },
                 { &largeGroup(), 1, 15 * 94, QRect(QPoint(10, 9), QPoint(30, 44)), 48, 48 } };

    QDir root(m_dir.path());
    QVERIFY(root.mkpath("basefile") && root.mkpath("small") && root.mkpath("large"));
    // The build below needs a base image for each group, at the place and of the size the group
    // itself states. Zeros are enough, as the tests look at the glyphs.
    for (const FontGroup *group : fontGroups()) {
        const QString base = group->baseFolderName() + '/' + group->baseFileName();
        QVERIFY(writeFile(m_dir.filePath(base), QByteArray(int(group->sampleBaseSize), '\0')));
    }
    for (const FontGroup *group : { &smallGroup(), &largeGroup() }) {
        for (int i = 0; i < group->slotCount; ++i) {
            // The file reaches from offset 0 to the end of the slice that goes into the image, so
            // a slot whose slice starts further in gets zeros in front of it.
            QByteArray font(group->slot(i).sourceOffset + group->slot(i).sourceSize, '\0');
            for (const HandGlyph &glyph : qAsConst(m_glyphs)) {
                if (glyph.group != group || glyph.slot != i)
                    continue;
                // Code slots' files start at code 0, 0x20 glyphs before the slice.
                const int bytesPerGlyph = (glyph.width + 7) / 8 * glyph.height;
                const QByteArray bits = glyphBytes(glyph.width, glyph.height, glyph.ink);
                // The replaced stretch is as long as the glyph's bits, so the file keeps its size.
                // For 啊 in c16 it starts 1410 * 32 = 45120 (0xb040) bytes into the slice; for A in
                // e16, 0x21 * 16 = 528 bytes into it.
                font.replace(group->slot(i).sourceOffset + glyph.index * bytesPerGlyph, bits.size(), bits);
            }
            QVERIFY(writeFile(fonts(*group) + '/' + group->slot(i).fontName(), font));
        }
    }
    // This writes small/ziku.bin and large/ziku48.bin, which the rows reading images depend on. It
    // comes last because it reads the font files and base images made above.
    QCOMPARE(cli({ "build", "--small", "small", "--large", "large" }).exitCode, 0);
}

void TestGlyphs::inspect_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("font folders") << "small large";
    // The same expectations serve both rows: an image has to report the same slots, fonts and
    // glyphs as the folders it was built from.
    QTest::newRow("built images") << "small/ziku.bin large/ziku48.bin";
}

void TestGlyphs::inspect()
{
    QFETCH(QString, path);
    const Run run = cli(QStringList { "inspect", "--json" } + path.split(' '));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    const QJsonArray reported = QJsonDocument::fromJson(run.out.toUtf8()).object().value("slots").toArray();
    // Six slots of the small group and four of the large one. Output that is not JSON gives an
    // empty array, so it fails here, before the loop reads any entry.
    QCOMPARE(reported.size(), 10);

    // Rows are small and large, columns are slots. 8178 is 87 * 94 and 8836 is 94 * 94 characters;
    // 224 covers codes 0x20 to 0xff and 95 covers 0x20 to 0x7e. The large group has four slots, so
    // the last two places of its row are zero and not read.
    const int glyphCounts[2][6] = { { 8178, 8178, 8178, 95, 95, 95 }, { 224, 8836, 224, 95 } };
    // Counts on across both groups, because the report is one flat list: the small group's slots
    // are entries 0 to 5 and the large group's 6 to 9.
    int entry = 0;
    for (const FontGroup *group : { &smallGroup(), &largeGroup() }) {
        for (int i = 0; i < group->slotCount; ++i, ++entry) {
            const QJsonObject slot = reported.at(entry).toObject();
            QCOMPARE(slot.value("group").toString(), QString(group->name));
            QCOMPARE(slot.value("slot").toInt(), i);
            QCOMPARE(slot.value("font").toString(), group->slot(i).fontName());
            const int glyphs = glyphCounts[group->name == QLatin1String("small") ? 0 : 1][i];
            QCOMPARE(slot.value("glyphs").toInt(), glyphs);

            const auto hand = std::find_if(m_glyphs.begin(), m_glyphs.end(), [&](const HandGlyph &glyph) {
                return glyph.group == group && glyph.slot == i;
            });
            if (hand == m_glyphs.end()) {
                QCOMPARE(slot.value("empty").toInt(), glyphs);
                // This asks for an explicit null in the report. If the key were left out, value()
                // would give an undefined value, for which isNull() is false.
                QVERIFY(slot.value("ink").isNull());
                continue;
            }
            QCOMPARE(slot.value("width").toInt(), hand->width);
            QCOMPARE(slot.value("height").toInt(), hand->height);
            // One glyph in the slot has ink, the hand-set one. For c48 that leaves 8836 - 1 = 8835
            // empty.
            QCOMPARE(slot.value("empty").toInt(), glyphs - 1);
            // The ink box of the one inked glyph: its rectangle and the corner pixel.
            const QJsonObject expected {
                { "left", 0 }, { "top", 0 }, { "right", hand->ink.right() }, { "bottom", hand->ink.bottom() }
            };
            QCOMPARE(slot.value("ink").toObject(), expected);
        }
    }
}

void TestGlyphs::showDrawsTheGlyph_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("text");
    // The rows cover each hand-set glyph once, two from images and two from folders.
    QTest::addColumn<int>("glyph"); // in the hand-set list

    QTest::newRow("啊 in c16, image") << "small/ziku.bin"
                                      << "c16.DZK"
                                      << "啊" << 0;
    QTest::newRow("A in e16, folder") << "small"
                                      << "e16.DZK"
                                      << "A" << 1;
    // The argument holds the four characters \x85, not a byte of that value. It asks for a code
    // directly, here one above 0x7f that plain ASCII text could not name.
    QTest::newRow("code 0x85 in e48, image") << "large/ziku48.bin"
                                             << "e48.DZK"
                                             << "\\x85" << 2;
    QTest::newRow("啊 in c48, folder") << "large"
                                       << "c48.DZK"
                                       << "啊" << 3;
}

void TestGlyphs::showDrawsTheGlyph()
{
    QFETCH(QString, path);
    QFETCH(QString, font);
    QFETCH(QString, text);
    QFETCH(int, glyph);
    const HandGlyph &hand = m_glyphs.at(glyph);
    const QString png = m_dir.filePath("glyph.png");
    // The rows share one file name. Without this, a run that wrote no picture could pass on the
    // one left by the row before.
    QFile::remove(png);

    const Run run = cli({ "show", path, "--font", font, "--text", text, "--png", png, "--scale", "1" });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    const QImage picture(png);
    // A picture that is missing or cannot be read loads as a null image of size 0 x 0, so it fails
    // here and pixel() is not called outside the image. At scale 1 one picture pixel stands for
    // one glyph pixel.
    QCOMPARE(picture.size(), QSize(hand.width, hand.height));
    for (int y = 0; y < hand.height; ++y) {
        for (int x = 0; x < hand.width; ++x) {
            // qRgb() sets full opacity and pixel() returns the alpha as well, so a transparent
            // background would not pass for white.
            const QRgb expected = inked(hand.ink, x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            QCOMPARE(picture.pixel(x, y), expected);
        }
    }
}

void TestGlyphs::showNamesWhatAFontLacks()
{
    // 啊 is no code of e16, and A no GB2312 character; what the font has is still drawn.
    const Run run = cli({ "show", "small", "--font", "e16.DZK", "--font", "c16.DZK", "--text", "A啊" });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QStringLiteral("e16.DZK has no glyph for 啊\nc16.DZK has no glyph for A\n"));
    const QStringList lines = run.out.split('\n');
    QCOMPARE(lines.at(0), QStringLiteral("e16.DZK"));
    QCOMPARE(lines.at(9), QStringLiteral("c16.DZK"));
    // Row 0 of the e16 line: the corner pixel and nothing else ("A" rows 0-1: top pixel at x 0).
    QCOMPARE(lines.at(1), QString(QChar(0x2580)));
}

void TestGlyphs::aFontFileAlone_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    // 啊 in c48 (hand-set glyph 3), read from the font file alone, as diff
    // and export read one; a font is named by its slot or its file alike.
    const HandGlyph &hand = m_glyphs.at(3);
    // Expected output is the label and then 48 / 2 = 24 lines. The label is the font's full name
    // even in the rows that ask for it as c48.
    const QString drawn = "c48.DZK\n" + terminalRows(hand.ink, hand.width, hand.height);
    QTest::newRow("show, a font file named as its slot")
            << QStringList { "show", "large/c48.DZK", "--text", "啊" } << 0 << drawn << "";
    QTest::newRow("show, a font file and its slot")
            << QStringList { "show", "large/c48.DZK", "--slot", "c48", "--font", "c48", "--text", "啊" } << 0 << drawn
            << "";
    QTest::newRow("show, a font file named otherwise, with --slot")
            << QStringList { "show", "loose/glyphs.bin", "--slot", "c48.DZK", "--text", "啊" } << 0 << drawn << "";
    QTest::newRow("show, a folder's font named by its slot")
            << QStringList { "show", "large", "--font", "c48", "--text", "啊" } << 0 << drawn << "";
    // The empty list names the first five characters in code order and then breaks off. The ink
    // starts at 0 because of the corner pixel; its far edges 30 and 44 leave 47 - 30 = 17 columns
    // and 47 - 44 = 3 rows free in a 48 x 48 cell.
    const QString summary = "slot 1 (c48.DZK), 48x48, 8836 glyphs, 8835 empty (　 (A1A1), 、 (A1A2), 。 (A1A3), "
                            "· (A1A4), ˉ (A1A5), ...); ink x 0-30, y 0-44; margins left 0, right 17, top 0, "
                            "bottom 3\n";
    QTest::newRow("inspect, a font file named as its slot")
            << QStringList { "inspect", "large/c48.DZK" } << 0 << "large/c48.DZK: " + summary << "";
    QTest::newRow("inspect, a font file named otherwise, with --slot")
            << QStringList { "inspect", "loose/glyphs.bin", "--slot", "c48" } << 0 << "loose/glyphs.bin: " + summary
            << "";
    // The same file as in the row above, without --slot: its name says nothing about the font, and
    // the program asks for it instead of going by size or contents.
    QTest::newRow("inspect, a font file named otherwise")
            << QStringList { "inspect", "loose/glyphs.bin" } << 2 << ""
            << "typeloom-cli: loose/glyphs.bin is neither an image (ziku.bin, ziku48.bin) nor a font file (c16.DZK "
               "...): say which group or slot it is with --group or --slot (see typeloom-cli --help)\n";
    // --slot decides for a file whose name tells nothing, but it may not contradict a name that is
    // already a font file's.
    QTest::newRow("show, a font file and another slot")
            << QStringList { "show", "large/c48.DZK", "--slot", "c16", "--text", "啊" } << 2 << ""
            << "typeloom-cli: --slot: large/c48.DZK is c48's font file by its name, not c16's: read it as c48, or "
               "name it c16.DZK if it holds c16's glyphs (see typeloom-cli --help)\n";
    QTest::newRow("show, a font the font file is not")
            << QStringList { "show", "large/c48.DZK", "--font", "e48", "--text", "啊" } << 2 << ""
            << "typeloom-cli: --font: large/c48.DZK holds no font e48.DZK; it holds c48.DZK (see typeloom-cli "
               "--help)\n";
}

void TestGlyphs::aFontFileAlone()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QVERIFY(QDir(m_dir.path()).mkpath("loose"));
    // A byte-for-byte copy of c48.DZK under a name that belongs to no slot, so the rows reading it
    // differ from the others in the name alone.
    QVERIFY(writeFile(m_dir.filePath("loose/glyphs.bin"), readFile(fonts(largeGroup()) + "/c48.DZK")));
    const Run run = cli(args);
    // The messages come first because QCOMPARE leaves the function on the first mismatch: a
    // failing row then shows what the program said, and not just a different exit code.
    QCOMPARE(run.err, err);
    QCOMPARE(run.out, out);
    QCOMPARE(run.exitCode, exitCode);
}

void TestGlyphs::showDrawsTheDevicesLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("err");

    // 啊 from c16 (16 columns), A from e16 (8 columns); the rest lacking.
    QTest::newRow("image") << QStringList { "small/ziku.bin", "--font", "c16.DZK+e16.DZK", "--text", "啊A" } << "";
    // The fonts are asked for the other way round, yet the expected label and order of drawing
    // stay the same: the Chinese font is named first, and the text decides which glyph stands
    // where.
    QTest::newRow("folder, code font first")
            << QStringList { "small", "--font", "e16.DZK+c16.DZK", "--text", "啊A" } << "";
    // U+00A0 is no GB2312 character, U+0001 no code of e16: each named by
    // the font asked for it, and drawn blank.
    QTest::newRow("what each font lacks")
            << QStringList { "small", "--font", "c16.DZK+e16.DZK", "--text", QStringLiteral("啊A\u00a0\u0001") }
            << "c16.DZK has no glyph for U+00A0\ne16.DZK has no glyph for U+0001\n";
}

void TestGlyphs::showDrawsTheDevicesLine()
{
    QFETCH(QStringList, args);
    QFETCH(QString, err);
    const Run run = cli(QStringList { "show" } + args);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, err);
    // One drawing fits all three rows, since blanks for lacking characters at the end of the line
    // are cut off. A's cell starts at column 16, after the c16 glyph, so its corner pixel is at 16
    // and its ink, columns 2 to 6, at 18 to 22. A has ink in rows 4 to 13, hence nothing of it in
    // the second and the last line.
    QCOMPARE(run.out,
             QString::fromUtf8("c16.DZK+e16.DZK\n"
                               "▀               ▀\n"
                               "   ██████████\n"
                               "   ██████████     █████\n"
                               "   ██████████     █████\n"
                               "   ██████████     █████\n"
                               "   ██████████     █████\n"
                               "   ██████████     █████\n"
                               "   ▀▀▀▀▀▀▀▀▀▀\n"));
}

void TestGlyphs::showDrawsTheDevicesLinePicture()
{
    // One line without a label: exactly the two glyphs side by side.
    const QString png = m_dir.filePath("pair.png");
    const Run run = cli(
            { "show", "large", "--font", "c48.DZK+e48.DZK", "--text", "啊\\x85", "--png", png, "--scale", "1" });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    const QImage picture(png);
    QCOMPARE(picture.size(), QSize(48 + 24, 48));
    const HandGlyph &chinese = m_glyphs.at(3), &code = m_glyphs.at(2);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 72; ++x) {
            // The picture is split at column 48, the width of the c48 glyph. To the right of it,
            // 48 is taken off to get the column within the e48 cell: picture column 53 is that
            // glyph's column 5, where its rectangle begins.
            const bool ink = x < 48 ? inked(chinese.ink, x, y) : inked(code.ink, x - 48, y);
            QCOMPARE(picture.pixel(x, y), ink ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
}

void TestGlyphs::verifyNamesTheGlyph()
{
    // The image is damaged on purpose below, so this works in a folder of its own with just the
    // small group and the base images. The command is run through runProgram for the same reason,
    // as cli would run it in m_dir.
    QTemporaryDir copy;
    for (const QString sub : { "basefile", "small" }) {
        QDir().mkpath(copy.filePath(sub));
        for (const QString &file : QDir(m_dir.filePath(sub)).entryList(QDir::Files))
            QVERIFY(QFile::copy(m_dir.filePath(sub + '/' + file), copy.filePath(sub + '/' + file)));
    }
    // One bit of 啊 in c16, which starts at 1410 * 32 = 0xb040, and one bit of
    // the glyph after it and of 0xB0A5.
    QFile image(copy.filePath("small/ziku.bin"));
    QVERIFY(image.open(QIODevice::ReadWrite));
    // The three offsets fall in three different glyphs of 32 bytes: 0xb045 in 啊, 0xb07f in the
    // last byte of the next one, and 0xb0c0 in the first byte of B0A5, four glyphs on.
    for (qint64 offset : { 0xb040 + 5, 0xb060 + 31, 0xb040 + 4 * 32 }) {
        QVERIFY(image.seek(offset));
        char byte = 0;
        // Reading the byte moves the position on by one, so it has to be set back before writing.
        // XOR changes the byte whatever it held, whereas setting a bit might leave it as it was.
        QVERIFY(image.getChar(&byte) && image.seek(offset) && image.putChar(char(byte ^ 0x10)));
    }
    // Closing writes out what QFile still buffers; the program started next reads the file from
    // disk.
    image.close();

    const Run run = runProgram(QStringLiteral(TYPELOOM_CLI), { "verify", "--small", "small" }, copy.path());
    QCOMPARE(run.exitCode, 1);
    // The first difference gives the offset and the character; the other two changed glyphs are
    // just counted.
    QCOMPARE(
            run.out,
            QStringLiteral("small/ziku.bin: slot 0 (c16.DZK) differs at offset 0xb045: 啊 (B0A1) and 2 more glyphs\n"));
}

void TestGlyphs::shortImage()
{
    // ziku.bin cut at 0xf4243, inside the c32 slot: the glyphs the file ends
    // before, or inside, are counted as missing per slot.
    QVERIFY(QDir(m_dir.path()).mkpath("short"));
    const qint64 end = 0xf4243;
    // The cut file keeps the name ziku.bin in another folder, because the name tells the program
    // which group it is. The whole image stays as it was.
    QVERIFY(writeFile(m_dir.filePath("short/ziku.bin"), readFile(image(smallGroup())).left(int(end))));
    QString expected;
    for (int i = 0; i < smallGroup().slotCount; ++i) {
        // Both tables follow the slot order c16, c24, c32, e32, e24, e16, where the code fonts run
        // from the tallest to the shortest.
        const int bytesPerGlyph[] = { 32, 72, 128, 64, 48, 16 };
        const int glyphs[] = { 8178, 8178, 8178, 95, 95, 95 };
        // Whole glyphs before the end. The division drops a glyph that is cut in two, which
        // therefore counts as missing; qMax keeps slots that start after the end at 0 instead of a
        // negative number. For c32, 1167 whole glyphs of 128 bytes fit, so 8178 - 1167 = 7011 are
        // missing.
        const qint64 whole = qMax(qint64(0), end - smallGroup().slot(i).imageOffset) / bytesPerGlyph[i];
        // Slots that lie wholly before the end would give more than they hold, since the division
        // runs on past them. The cap brings them to 0 missing, and they get no message.
        const int missing = glyphs[i] - int(qMin(whole, qint64(glyphs[i])));
        if (missing > 0)
            expected += QStringLiteral("typeloom-cli: short/ziku.bin: file ends at 0xf4243, %1 slot %2 (%3): %4 glyphs "
                                       "missing\n")
                                .arg(end > smallGroup().slot(i).imageOffset ? "inside" : "before")
                                .arg(i)
                                .arg(smallGroup().slot(i).fontName())
                                .arg(missing);
    }
    // The loop above works out its numbers from the slot table. This fixed line ties it to a known
    // result, so a mistake in the computation cannot go along with the same mistake in the
    // program.
    QVERIFY(expected.startsWith(
            "typeloom-cli: short/ziku.bin: file ends at 0xf4243, inside slot 2 (c32.DZK): 7011 glyphs"));

    const Run inspect = cli({ "inspect", "short/ziku.bin", "--json" });
    QCOMPARE(inspect.exitCode, 1);
    QCOMPARE(inspect.err, expected);
    const QJsonArray reported = QJsonDocument::fromJson(inspect.out.toUtf8()).object().value("slots").toArray();
    QCOMPARE(reported.at(2).toObject().value("missing").toInt(), 7011);
    QCOMPARE(reported.at(5).toObject().value("missing").toInt(), 95);
    QCOMPARE(reported.at(5).toObject().value("empty").toInt(), 0); // missing, not empty

    // show reports the slot of the font it was asked for and leaves out the others that are cut,
    // while inspect lists each one.
    const Run show = cli({ "show", "short/ziku.bin", "--font", "e16.DZK", "--text", "A" });
    QCOMPARE(show.exitCode, 1);
    QCOMPARE(show.err,
             QStringLiteral("typeloom-cli: short/ziku.bin: file ends at 0xf4243, before slot 5 (e16.DZK): "
                            "95 glyphs missing\n"));
}

void TestGlyphs::refused_data()
{
    QTest::addColumn<QStringList>("args");
    // In these rows 2 stands for a command line that cannot be carried out as given, and 1 for a
    // file that turns out to be unusable.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");

    QTest::newRow("empty image") << QStringList { "inspect", "empty/ziku.bin" } << 1
                                 << "typeloom-cli: empty/ziku.bin is empty (0 bytes)\n";
    QTest::newRow("image of no known name")
            << QStringList { "inspect", "empty/font.bin" } << 2
            << "typeloom-cli: empty/font.bin is neither an image (ziku.bin, ziku48.bin) nor a font file (c16.DZK "
               "...): say which group or slot it is with --group or --slot (see typeloom-cli --help)\n";
    QTest::newRow("a font the image lacks")
            << QStringList { "show", "small/ziku.bin", "--font", "e96.DZK", "--text", "A" } << 2
            << "typeloom-cli: --font: small/ziku.bin holds no font e96.DZK; it holds c16.DZK, c24.DZK, c32.DZK, "
               "e32.DZK, e24.DZK, e16.DZK (see typeloom-cli --help)\n";
    // An option's value that names nothing is a usage error, whether or not
    // the paths need it.
    QTest::newRow("a pair of two heights")
            << QStringList { "show", "small", "--font", "c16.DZK+e24.DZK", "--text", "A" } << 2
            << "typeloom-cli: --font: c16.DZK+e24.DZK is no pair; a pair is a Chinese font and a code font of one "
               "height: c16.DZK+e16.DZK, c24.DZK+e24.DZK, c32.DZK+e32.DZK or c48.DZK+e48.DZK (see typeloom-cli "
               "--help)\n";
    QTest::newRow("a pair of two Chinese fonts")
            << QStringList { "show", "small", "--font", "c16.DZK+c24.DZK", "--text", "A" } << 2
            << "typeloom-cli: --font: c16.DZK+c24.DZK is no pair; a pair is a Chinese font and a code font of one "
               "height: c16.DZK+e16.DZK, c24.DZK+e24.DZK, c32.DZK+e32.DZK or c48.DZK+e48.DZK (see typeloom-cli "
               "--help)\n";
    QTest::newRow("three fonts") << QStringList { "show", "small", "--font", "c16.DZK+e16.DZK+e24.DZK", "--text", "A" }
                                 << 2
                                 << "typeloom-cli: --font: c16.DZK+e16.DZK+e24.DZK names more than two fonts (see "
                                    "typeloom-cli --help)\n";
    // An empty name is no font, named before any path is read.
    const QString oneOrPair = "name one font such as c16.DZK, or a pair such as c16.DZK+e16.DZK (see typeloom-cli "
                              "--help)\n";
    QTest::newRow("a pair without its first font")
            << QStringList { "show", "small/ziku.bin", "--font", "+e16.DZK", "--text", "A" } << 2
            << "typeloom-cli: --font: +e16.DZK has no font before the +; " + oneOrPair;
    // The path does not exist, yet the message expected is about the font, which shows the order
    // of the two checks.
    QTest::newRow("a pair without its second font")
            << QStringList { "show", "nowhere", "--font", "c16.DZK+", "--text", "A" } << 2
            << "typeloom-cli: --font: c16.DZK+ has no font after the +; " + oneOrPair;
    QTest::newRow("an empty font") << QStringList { "show", "small", "--font", "e16.DZK", "--font", "", "--text", "A" }
                                   << 2 << "typeloom-cli: --font: the name is empty; " + oneOrPair;
    const QString noGroup = "typeloom-cli: --group: use small or large (see typeloom-cli --help)\n";
    QTest::newRow("inspect --group bogus")
            << QStringList { "inspect", "empty/font.bin", "--group", "bogus" } << 2 << noGroup;
    QTest::newRow("show --group bogus") << QStringList { "show", "small/ziku.bin", "--group", "bogus", "--text", "A" }
                                        << 2 << noGroup;
    QTest::newRow("diff --group bogus") << QStringList { "diff", "small/ziku.bin", "small/ziku.bin", "--group",
                                                         "bogus" }
                                        << 2 << noGroup;
    const QString noSlot = "typeloom-cli: --slot: bogus is no slot; use a font file's name such as c16 or e16.DZK "
                           "(see typeloom-cli --help)\n";
    QTest::newRow("diff --slot bogus, font files")
            << QStringList { "diff", "small/c16.DZK", "small/c16.DZK", "--slot", "bogus" } << 2 << noSlot;
    QTest::newRow("diff --slot bogus, unnamed files")
            << QStringList { "diff", "empty/font.bin", "empty/font.bin", "--slot", "bogus" } << 2 << noSlot;
    QTest::newRow("diff --slot bogus, images")
            << QStringList { "diff", "small/ziku.bin", "small/ziku.bin", "--slot", "bogus" } << 2 << noSlot;
    QTest::newRow("diff --slot of a group's name")
            << QStringList { "diff", "small", "small", "--slot", "small" } << 2
            << "typeloom-cli: --slot: small is no slot; use a font file's name such as c16 or e16.DZK "
               "(see typeloom-cli --help)\n";
}

void TestGlyphs::refused()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    QVERIFY(QDir(m_dir.path()).mkpath("empty"));
    QVERIFY(writeFile(m_dir.filePath("empty/ziku.bin"), QByteArray()));
    // Not empty, so the rows that read it are refused for its name or an option and not for its
    // length.
    QVERIFY(writeFile(m_dir.filePath("empty/font.bin"), QByteArray(100, '\0')));
    const Run run = cli(args);
    QCOMPARE(run.exitCode, exitCode);
    // A refused command leaves standard output empty, so a script reading it does not get half a
    // result.
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, err);
}

void TestGlyphs::lackingNamedOnce()
{
    // A and the blank both occur twice and are named once, in the order they first turn up.
    // Characters that would not show, the blank and the control character, are named by their
    // number. Lacking characters do not make the command fail.
    const Run run = cli({ "show", "small", "--font", "c16.DZK", "--text", QStringLiteral("A啊A \x01 ") });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QStringLiteral("c16.DZK has no glyph for A U+0020 U+0001\n"));
}

void TestGlyphs::pictureWrittenWholeOrNotAtAll_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("png");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");

    QTest::newRow("into /dev/full") << "small/ziku.bin"
                                    << "/dev/full"
                                    << "A" << 1
                                    << "typeloom-cli: cannot write the picture: /dev/full is not a regular file\n";
    // The link leads to a name that is a font file's as well, but the message expected is the more
    // pressing one: the picture would replace a file it is drawn from.
    QTest::newRow("over a font file it reads, through a link") << "small"
                                                               << "link.png"
                                                               << "A" << 1
                                                               << "typeloom-cli: cannot write the picture: it would "
                                                                  "replace small/e16.DZK, which it is drawn from\n";
    QTest::newRow("into a missing folder")
            << "small/ziku.bin"
            << "nowhere/text.png"
            << "A" << 1 << "typeloom-cli: writing nowhere/text.png failed: No such file or directory\n";
    // At scale 64 an A is 8 * 64 = 512 pixels wide and 16 * 64 = 1024 high. The picture is 2048
    // wide, four to a line, so 3000 of them make 750 lines and 750 * 1024 = 768000 pixels of
    // height.
    QTest::newRow("too large") << "small/ziku.bin"
                               << "text.png" << QString(3000, QLatin1Char('A')) << 1
                               << "typeloom-cli: the picture would be 2048x768000 pixels, more than show draws (32767 "
                                  "pixels a side, 33554432 pixels in all): use a shorter --text, one --font or a "
                                  "smaller --scale\n";
#ifdef Q_OS_UNIX
    // The word ulimit is a marker for the test body and not a path: it runs the command under a
    // limit on file size. Going over that limit also raises SIGXFSZ, which by default ends a
    // process, so the row also asks that the program lives on to report the error.
    QTest::newRow("disk full part-way") << "small/ziku.bin"
                                        << "ulimit"
                                        << "AAAA" << 1 << "typeloom-cli: writing text.png failed: File too large\n";
    // A hard link has no target to follow and a harmless name. What gives it away is that it is
    // the same file on disk as the image.
    QTest::newRow("over its own image, under another name")
            << "small/ziku.bin"
            << "hard.png"
            << "A" << 1
            << "typeloom-cli: cannot write the picture: it would replace small/ziku.bin, which it is drawn from\n";
#endif
    // Never named as one of the tool's own files, in any letter case, which
    // a picture would replace with bytes that are no glyphs: as asked, a
    // usage error; through links, refused before anything is drawn.
    const QString ownName = ": write the picture under a name of its own, such as text.png";
    QTest::newRow("over its own image") << "small/ziku.bin"
                                        << "small/ziku.bin"
                                        << "A" << 2
                                        << "typeloom-cli: --png: small/ziku.bin is named as an image (ziku.bin, "
                                           "ziku48.bin)"
                    + ownName + " (see typeloom-cli --help)\n";
    QTest::newRow("over a font file it does not read")
            << "small/ziku.bin"
            << "small/c24.DZK"
            << "A" << 2
            << "typeloom-cli: --png: small/c24.DZK is named as a font file (.DZK)" + ownName
                    + " (see typeloom-cli --help)\n";
    QTest::newRow("over a base image") << "small/ziku.bin"
                                       << "basefile/T2M.bin"
                                       << "A" << 2
                                       << "typeloom-cli: --png: basefile/T2M.bin is named as a base image (T2M.bin, "
                                          "B3M.bin)"
                    + ownName + " (see typeloom-cli --help)\n";
    QTest::newRow("a new file named as an image") << "small/ziku.bin"
                                                  << "ZIKU48.BIN"
                                                  << "A" << 2
                                                  << "typeloom-cli: --png: ZIKU48.BIN is named as an image (ziku.bin, "
                                                     "ziku48.bin)"
                    + ownName + " (see typeloom-cli --help)\n";
    QTest::newRow("a new file named as a font file")
            << "small/ziku.bin"
            << "new.Dzk"
            << "A" << 2
            << "typeloom-cli: --png: new.Dzk is named as a font file (.DZK)" + ownName + " (see typeloom-cli --help)\n";
    QTest::newRow("over a base image, through a link")
            << "small/ziku.bin"
            << "base.png"
            << "A" << 1
            << "typeloom-cli: cannot write the picture: base.png leads to ./basefile/B3M.bin, named as a base image "
               "(T2M.bin, B3M.bin)"
                    + ownName + "\n";
}

void TestGlyphs::pictureWrittenWholeOrNotAtAll()
{
    QFETCH(QString, source);
    QFETCH(QString, png);
    QFETCH(QString, text);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    // The links are made anew for each row, as making one fails while the name is taken. remove()
    // takes away the link and not the file it leads to. Their targets are relative, so they are
    // resolved from m_dir, where the links lie.
    QFile::remove(m_dir.filePath("link.png"));
    QVERIFY(QFile::link("small/e16.DZK", m_dir.filePath("link.png")));
    QFile::remove(m_dir.filePath("base.png"));
    QVERIFY(QFile::link("basefile/B3M.bin", m_dir.filePath("base.png")));
#ifdef Q_OS_UNIX
    QFile::remove(m_dir.filePath("hard.png"));
    QCOMPARE(::link(QFile::encodeName(image(smallGroup())).constData(),
                    QFile::encodeName(m_dir.filePath("hard.png")).constData()),
             0);
#endif
    // Taken after the links are made, so that they are part of the state which has to be unchanged
    // after the run.
    const auto before = snapshot(m_dir.path());

    // The large scale matters: it makes the picture big enough to go over the file limit with four
    // characters and over the size limit with 3000.
    const QStringList args { "show", source, "--font", "e16.DZK", "--text", text, "--scale", "64" };
    Run run;
    if (png == "ulimit") {
        // 512-byte blocks: room for the picture's start, not for all of it.
        run = runProgram("/bin/sh",
                         QStringList { "-c", "ulimit -f 2 && exec \"$0\" \"$@\"", TYPELOOM_CLI } + args
                                 + QStringList { "--png", "text.png" },
                         m_dir.path());
    } else {
        run = cli(args + QStringList { "--png", png });
    }
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.err, err);
    // Nothing written, nothing left behind, nothing replaced.
    QCOMPARE(snapshot(m_dir.path()), before);
    // The snapshot covers m_dir alone. Were the picture written beside the target and moved over
    // it, a regular file would now stand in place of the device.
    QVERIFY(!QFileInfo("/dev/full").isFile());
}

namespace {

#ifdef Q_OS_UNIX

// Takes the path as bytes, since a QString path would have to be encoded first. A short write
// counts as a failure. close() is called before written is looked at, so the descriptor is freed
// in both cases.
bool writeRaw(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}

// A file that cannot be opened gives no bytes. fileNamesNotUtf8 uses that to check that nothing
// was written under a different name.
QByteArray readRaw(const QByteArray &path)
{
    QByteArray bytes;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    char buffer[65536];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, int(got));
    ::close(fd);
    return bytes;
}

// Flat folders, removed with everything in them when it goes.
struct FlatFolders
{
    QList<QByteArray> paths;

    // Runs on any way out of the test function, also when a QCOMPARE fails half-way. Otherwise
    // mkdir would fail in the next row because the folders were still there. A folder that was
    // never made is harmless: opendir gives null and rmdir fails. Folders inside would not be
    // removed, as unlink is for files.
    ~FlatFolders()
    {
        for (const QByteArray &path : qAsConst(paths)) {
            if (DIR *folder = ::opendir(path.constData())) {
                while (const dirent *entry = ::readdir(folder)) {
                    if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
                        ::unlink((path + '/' + entry->d_name).constData());
                }
                ::closedir(folder);
            }
            ::rmdir(path.constData());
        }
    }
};

struct RawRun
{
    // Stays -1 when the program does not end by itself in time or crashes, a value that no normal
    // exit gives.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs typeloom-cli through the shell, which makes the folder's name and
// the image's with printf from `folder` and `image` (octal escapes): bytes
// that a QString need not carry. In `args`, %1 stands for the folder and %2
// for the image in it. The output is kept as bytes.
RawRun runThroughShell(const QString &dir, const QString &lang, const QStringList &args, const QByteArray &folder,
                       const QByteArray &image)
{
    // The script holds the names as printf escapes, so it is plain ASCII and passes through
    // QString and QProcess unharmed; the shell makes the real bytes. The program is $0, and exec
    // leaves its exit code as the result.
    QString script = QStringLiteral("F=$(printf '%1'); I=$(printf '%2'); exec \"$0\"")
                             .arg(QString::fromLatin1(folder), QString::fromLatin1(image));
    for (QString arg : args) {
        // Each argument ends up in single quotes, so the replacement closes them, adds the
        // variable in double quotes and opens them again. %1/A.png becomes ''"$F"'/A.png', which
        // the shell joins into one word. An argument must therefore not contain a single quote
        // itself.
        arg.replace(QLatin1String("%2"), QLatin1String("'\"$F/$I\"'"));
        arg.replace(QLatin1String("%1"), QLatin1String("'\"$F\"'"));
        script += QStringLiteral(" '%1'").arg(arg);
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL and LC_CTYPE take precedence over LANG, and LANGUAGE over the language of messages.
    // Left in place, they could override the locale that the row asks for.
    for (const char *name : { "LC_ALL", "LC_CTYPE", "LANGUAGE" })
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("LANG"), lang);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir);
    process.start(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), script, QStringLiteral(TYPELOOM_CLI) });
    RawRun run;
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

#endif

} // namespace

void TestGlyphs::fileNamesNotUtf8_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("args"); // %1: a folder, %2: an image in it named as no group's

    // Nine commands, each run under both locales. They cover paths that are read, written,
    // reported as text and in JSON, and one that does not exist.
    const QStringList commands[] = {
        { "inspect", "%2", "--group", "small" },
        { "inspect", "%1" },
        { "show", "%2", "--group", "small", "--font", "e16.DZK", "--text", "A" },
        { "show", "%2", "--group", "small", "--font", "e16.DZK", "--text", "A", "--png", "%1/A.png", "--scale", "1" },
        { "diff", "small", "%1" },
        { "diff", "small/ziku.bin", "%2", "--group", "small", "--json" },
        { "build", "--small", "%1" },
        { "verify", "--small", "%1", "--json" },
        { "inspect", "%1/none.bin", "--group", "small" },
    };
    // Under CTest the locale may be C, which Qt takes as UTF-8 too.
    for (const QString lang : { "C.UTF-8", "C" }) {
        for (const QStringList &args : commands) {
            const QString tag = lang + ": " + args.join(' ');
            QTest::newRow(tag.toUtf8().constData()) << lang << args;
        }
    }
}

void TestGlyphs::fileNamesNotUtf8()
{
#ifdef Q_OS_UNIX
    // The same command on a folder and an image named in plain ASCII, and
    // on copies named in bytes that are not UTF-8 (r\xff/\xfe.bin, as a
    // card written on another system may hold): the same result, naming
    // the paths exactly as given.
    QFETCH(QString, lang);
    QFETCH(QStringList, args);
    const QByteArray root = QFile::encodeName(m_dir.path());
    const QByteArray plainFolder = "plain", plainImage = "img.bin";
    const QByteArray rawFolder = "r\xff", rawImage = "\xfe.bin";
    // Removed with the system's calls: Qt here cannot name what is inside.
    const FlatFolders folders { { root + '/' + plainFolder, root + '/' + rawFolder } };
    for (const QByteArray &folder : folders.paths) {
        QCOMPARE(::mkdir(folder.constData(), 0755), 0);
        for (int i = 0; i < smallGroup().slotCount; ++i) {
            const QByteArray font = smallGroup().slot(i).fontName().toLatin1();
            QVERIFY(writeRaw(folder + '/' + font, readFile(fonts(smallGroup()) + '/' + font)));
        }
        const QByteArray imageBytes = readFile(image(smallGroup()));
        QVERIFY(writeRaw(folder + "/ziku.bin", imageBytes));
        // Besides the fonts and ziku.bin, each folder gets the image a second time under a name
        // that tells no group, which is why the commands that read it pass --group.
        QVERIFY(writeRaw(folder + '/' + (folder.endsWith(rawFolder) ? rawImage : plainImage), imageBytes));
    }

    const RawRun plain = runThroughShell(m_dir.path(), lang, args, plainFolder, plainImage);
    // The octal escapes 377 and 376 are the bytes 0xff and 0xfe of rawFolder and rawImage. They
    // have to be changed together with those.
    const RawRun raw = runThroughShell(m_dir.path(), lang, args, "r\\377", "\\376.bin");
    // The plain run is the yardstick for the raw one, so it is checked first. The command on
    // none.bin is the one expected to fail.
    QVERIFY2(plain.exitCode == (args.contains("%1/none.bin") ? 1 : 0), (plain.out + plain.err).constData());
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // In JSON, which holds text only, a byte that is not UTF-8 is written
    // as the escape it was carried as.
    const auto asGiven = [&](QByteArray text, bool json) {
        const QByteArray folder = json ? "r\\udcff" : rawFolder, image = json ? "\\udcfe.bin" : rawImage;
        return text.replace(plainFolder + '/' + plainImage, folder + '/' + image).replace(plainFolder, folder);
    };
    QCOMPARE(raw.err, asGiven(plain.err, false));
    // Only standard output can be JSON; messages carry the bytes themselves in either case.
    QCOMPARE(raw.out, asGiven(plain.out, args.contains("--json")));
    QCOMPARE(raw.exitCode, plain.exitCode);
    if (args.contains("--png"))
        QCOMPARE(readRaw(root + '/' + rawFolder + "/A.png"), readRaw(root + '/' + plainFolder + "/A.png"));
#else
    // Qt 6 takes every argument as UTF-8: refused, rather than a file that
    // "does not exist" or one written under another name.
    QString first;
    for (const QString &arg : qAsConst(args)) {
        if (arg.contains('%')) {
            // The message is expected to name the first argument that holds such a name, with the
            // bad bytes spelled out as \xff and \xfe, and to say nothing of later ones.
            first = QString(arg).replace("%2", "r\\xff/\\xfe.bin").replace("%1", "r\\xff");
            break;
        }
    }
    QCOMPARE(raw.exitCode, 1);
    QCOMPARE(raw.out, QByteArray());
    QCOMPARE(readRaw(root + "/r\xef\xbf\xbd/ziku.bin"), QByteArray()); // U+FFFD: nothing under another name
    QCOMPARE(QString::fromUtf8(raw.err),
             "typeloom-cli: the argument " + first
                     + " is not valid UTF-8, and this build cannot name files that way\n");
#endif
#else
    QSKIP("file names are bytes on Unix only");
#endif
}

// Makes a main function with an application object that has no GUI, so no display is needed.
// QImage loads the pictures without one.
QTEST_GUILESS_MAIN(TestGlyphs)
#include "tst_glyphs.moc"
