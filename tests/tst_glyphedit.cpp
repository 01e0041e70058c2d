/*
 * Follows glyphs from a path on disk to a saved file and to a comparison of two. slotsAtPath
 * decides what a path holds, the finders turn typed text into a slot and an index, the tools
 * change a glyph's bits, and FontDocument holds and saves the result. A document is opened, its
 * slot loaded and a glyph set before it is saved, in that order. The save tests compare whole
 * files, so they also show what must stay untouched. The diff tests run the command line program
 * in a temporary folder and check its output.
 */
#include "actions/files/replacingfile.h"
#include "actions/glyphs/fontdocument.h"
#include "actions/glyphs/glyphdiff.h"
#include "actions/glyphs/glyphedit.h"
#include "actions/glyphs/glyphfinder.h"
#include "actions/glyphs/glyphtools.h"
#include "actions/glyphs/pathslots.h"
#include "model/fontslots.h"
#include "tests/testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstdio>

// Finding, changing, saving and comparing glyphs, in the core the viewer
// and typeloom-cli diff share; without a window.
class TestGlyphEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void whatIsAtAPath_data();
    void whatIsAtAPath();
    void find_data();
    void find();
    void findEveryPlace();
    void stepThroughPlaces_data();
    void stepThroughPlaces();
    void moveGlyph_data();
    void moveGlyph();
    void moveSlotNamesWhatLostInk();
    void tools_data();
    void tools();
    void saveChangesOnlyTheGlyph_data();
    void saveChangesOnlyTheGlyph();
    void saveFailureLeavesTheFile();
    void saveKeepsChangesMadeOnDisk_data();
    void saveKeepsChangesMadeOnDisk();
    void twoDocumentsOnOneFileBothSave();
    void saveRefusesAPathThatLeadsElsewhere_data();
    void saveRefusesAPathThatLeadsElsewhere();
    void saveFailureSaysWhy_data();
    void saveFailureSaysWhy();
    void saveOverChangesNeverCutsAGlyph();
    void diffListsTheGlyphs();
    void diffFolders_data();
    void diffFolders();
    void diffFoldersJson();

private:
    // Holds the one ziku.bin that the find tests share and do not write to. Tests that change
    // files make a folder of their own.
    QTemporaryDir m_dir;
};

namespace {

// A glyph's bits from rows of '#' and '.'.
QByteArray bitsOf(const GlyphLayout &layout, const QStringList &rows)
{
    // Starts as paper, so missing or short rows stay blank and a glyph need only be written down
    // to its last inked row. The rows must fit the layout: setInk is called for each '#' without a
    // check here.
    QByteArray bits(layout.bytesPerGlyph(), '\0');
    for (int y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < rows.at(y).size(); ++x) {
            if (rows.at(y).at(x) == '#')
                layout.setInk(bits.data(), x, y);
        }
    }
    return bits;
}

// The reverse of bitsOf for the first `rows` rows, at the layout's full width. Bits beyond the
// width are not shown, so a test that cares about them has to compare the bytes as well.
QStringList rowsOf(const GlyphLayout &layout, const QByteArray &bits, int rows)
{
    QStringList lines;
    for (int y = 0; y < rows; ++y) {
        QString line;
        for (int x = 0; x < layout.width; ++x)
            line += layout.ink(bits.constData(), x, y) ? '#' : '.';
        lines << line;
    }
    return lines;
}

// Slot 5 of the small group: glyphs 8 pixels wide and 16 high, with one byte to a row and 16 to a
// glyph, which makes expected bytes easy to write out.
const GlyphLayout &e16()
{
    return glyphLayout(smallGroup(), 5);
}

// Another program writing a file: in place, or by a new file renamed over it.
bool writeMeanwhile(const QString &path, const QByteArray &bytes, bool replace)
{
    if (!replace)
        return writeFile(path, bytes);
    // std::rename puts the new file over the old one, where QFile::rename refuses a name that is
    // taken. The path then leads to a different file, and nothing is left under the .next name.
    const QString next = path + ".next";
    return writeFile(next, bytes)
            && std::rename(QFile::encodeName(next).constData(), QFile::encodeName(path).constData()) == 0;
}

} // namespace

void TestGlyphEdit::initTestCase()
{
    // Sends the standard paths to test locations, away from the user's own files. It has to come
    // before the first use of such a path.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // The find tests check places and not pixels, so a byte pattern will do for the glyphs.
    QVERIFY(writeFile(m_dir.filePath("ziku.bin"), patternBytes(smallGroup().sampleBaseSize, 7)));
}

void TestGlyphEdit::whatIsAtAPath_data()
{
    // What the folder holds: "name=size" files, "name/" folders, "name@"
    // a link to itself.
    QTest::addColumn<QStringList>("made");
    QTest::addColumn<QString>("path"); // "@" stands for the folder
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<bool>("imagesOnly");
    // The enums are stored as int, which needs no metatype declared for them.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("problem");
    QTest::addColumn<QStringList>("fonts"); // of the slots found
    QTest::addColumn<QString>("error");

    const QStringList small { "c16.DZK", "c24.DZK", "c32.DZK", "e32.DZK", "e24.DZK", "e16.DZK" };
    const QStringList large { "e48.DZK", "c48.DZK", "e72.DZK", "e96.DZK" };
    const int image = int(PathKind::Image), folder = int(PathKind::Folder), fontFile = int(PathKind::FontFile),
              none = int(PathKind::None);
    // arg fills in %1 while the rows are built; the folder's path replaces "@" only when the row
    // runs, since the folder is not made before that.
    const QString neither = "@/%1 is neither an image (ziku.bin, ziku48.bin) nor a font file (c16.DZK ...): say which "
                            "group or slot it is";
    const QString notNamed = "@/%1 is not named ziku.bin or ziku48.bin: say which group it is";

    // 100 bytes are far fewer than an image's slots take, and the file is accepted all the same;
    // only the image of 0 bytes further down is refused for its length.
    QTest::newRow("image by its name") << QStringList { "ziku.bin=100" } << "@/ziku.bin"
                                       << ""
                                       << "" << false << image << int(PathProblem::None) << small << "";
    QTest::newRow("image by --group") << QStringList { "other.bin=100" } << "@/other.bin"
                                      << "large"
                                      << "" << true << image << int(PathProblem::None) << large << "";
    // The file name is matched without regard to case, and the slot found reports the spelling of
    // the table, e16.DZK.
    QTest::newRow("font file by its name")
            << QStringList { "e16.dzk=100" } << "@/e16.dzk"
            << ""
            << "" << false << fontFile << int(PathProblem::None) << QStringList { "e16.DZK" } << "";
    // c48 is a slot of the large group: naming the slot settles the group too, so none is given.
    QTest::newRow("font file by --slot") << QStringList { "other.bin=100" } << "@/other.bin"
                                         << ""
                                         << "c48" << false << fontFile << int(PathProblem::None)
                                         << QStringList { "c48.DZK" } << "";
    // The slot may be given with its extension and in capitals. It agrees with the file's name
    // here, so there is no conflict.
    QTest::newRow("font file by its name, the same slot given")
            << QStringList { "c16.dzk=100" } << "@/c16.dzk"
            << ""
            << "C16.DZK" << false << fontFile << int(PathProblem::None) << QStringList { "c16.DZK" } << "";
    // Its glyphs would be read in another cell.
    QTest::newRow("font file by its name, another slot given")
            << QStringList { "c16.DZK=100" } << "@/c16.DZK"
            << ""
            << "e16" << false << none << int(PathProblem::SlotNotAsNamed) << QStringList()
            << "@/c16.DZK is c16's font file by its name, not e16's: read it as c16, or name it e16.DZK if it holds "
               "e16's glyphs";
    // The sources follow the slot tables, small group first, so c16.DZK leads although it was made
    // later, and it counts although it is empty. x.DZK is no slot's name and is passed over. A
    // folder is accepted even where only images are wanted.
    QTest::newRow("folder") << QStringList { "fonts/", "fonts/e48.DZK=100", "fonts/c16.DZK=0", "fonts/x.DZK=100" }
                            << "@/fonts"
                            << ""
                            << "" << true << folder << int(PathProblem::None) << QStringList { "c16.DZK", "e48.DZK" }
                            << "";
    QTest::newRow("missing") << QStringList() << "@/nothing"
                             << ""
                             << "" << false << none << int(PathProblem::Missing) << QStringList()
                             << "@/nothing: no such file or folder";
    // A link that leads to itself is there but cannot be followed. It is told apart from a missing
    // file, and the system's own text for ELOOP ends the message.
    QTest::newRow("link loop") << QStringList { "loop@" } << "@/loop"
                               << ""
                               << "" << false << none << int(PathProblem::Unreadable) << QStringList()
                               << "@/loop cannot be read: " + qt_error_string(ELOOP);
    // The path has no "@" in it, so it is used as it stands.
    QTest::newRow("device") << QStringList() << "/dev/null"
                            << ""
                            << "" << false << none << int(PathProblem::NotFileOrFolder) << QStringList()
                            << "/dev/null is not a regular file or a folder";
    // The image inside does not help, because a folder is looked through for font files only.
    QTest::newRow("folder without fonts") << QStringList { "empty/", "empty/ziku.bin=100" } << "@/empty"
                                          << ""
                                          << "" << false << none << int(PathProblem::NoFonts) << QStringList()
                                          << "@/empty holds none of the font files";
    // The name would settle what this is; the length of 0 is what stops it.
    QTest::newRow("empty image") << QStringList { "ziku48.bin=0" } << "@/ziku48.bin"
                                 << ""
                                 << "" << false << none << int(PathProblem::Empty) << QStringList()
                                 << "@/ziku48.bin is empty (0 bytes)";
    // Where both kinds of file are welcome, being empty is reported before the question of what
    // the file is. The last row, for images only, has the opposite order.
    QTest::newRow("empty file of no known name")
            << QStringList { "other.bin=0" } << "@/other.bin"
            << ""
            << "" << false << none << int(PathProblem::Empty) << QStringList() << "@/other.bin is empty (0 bytes)";
    QTest::newRow("file of no known name")
            << QStringList { "other.bin=100" } << "@/other.bin"
            << ""
            << "" << false << none << int(PathProblem::NeedsGroupOrSlot) << QStringList() << neither.arg("other.bin");
    // The extension marks it as a font file, so the problem asks for a slot alone, while the
    // message is the same as for a file of no known name.
    QTest::newRow("font file of no known slot")
            << QStringList { "odd.dzk=100" } << "@/odd.dzk"
            << ""
            << "" << false << none << int(PathProblem::NeedsSlot) << QStringList() << neither.arg("odd.dzk");
    // Where only images are taken, what a file is comes before what it holds.
    QTest::newRow("images only: a font file")
            << QStringList { "c16.DZK=100" } << "@/c16.DZK"
            << ""
            << "" << true << none << int(PathProblem::NeedsGroup) << QStringList() << notNamed.arg("c16.DZK");
    QTest::newRow("images only: an empty file of no known name")
            << QStringList { "other.bin=0" } << "@/other.bin"
            << ""
            << "" << true << none << int(PathProblem::NeedsGroup) << QStringList() << notNamed.arg("other.bin");
}

void TestGlyphEdit::whatIsAtAPath()
{
    QFETCH(QStringList, made);
    QFETCH(QString, path);
    QFETCH(QString, group);
    QFETCH(QString, slot);
    QFETCH(bool, imagesOnly);
    QFETCH(int, kind);
    QFETCH(int, problem);
    QFETCH(QStringList, fonts);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Entries are made in the order given, so a folder has to stand before the files in it.
    for (const QString &entry : made) {
        // Without an '=' section returns the whole entry, so the '/' or '@' that tells folders and
        // links apart is still at its end.
        const QString name = entry.section('=', 0, 0);
        if (name.endsWith('/'))
            QVERIFY(QDir(dir.path()).mkpath(name));
        else if (name.endsWith('@'))
            QVERIFY(QFile::link(name.chopped(1), dir.filePath(name.chopped(1))));
        else
            QVERIFY(writeFile(dir.filePath(name), QByteArray(entry.section('=', 1).toInt(), '\0')));
    }
    // QFETCH hands out copies, so filling in the folder does not alter the row itself.
    path.replace('@', dir.path());
    error.replace('@', dir.path());

    const PathSlots found = slotsAtPath(path, group, slot, imagesOnly ? FileRole::Image : FileRole::ImageOrFontFile);
    QCOMPARE(int(found.kind), kind);
    QCOMPARE(int(found.problem), problem);
    // An empty expected error is how a row says that something is found.
    QCOMPARE(found.found(), error.isEmpty());
    QCOMPARE(found.error, error);
    QStringList names;
    for (const SlotSource &source : found.sources) {
        names << source.fontName();
        // In a folder each source has a file of its own, named after its slot. Otherwise the
        // sources share the one path, as the six slots of a small image do.
        QCOMPARE(source.path, kind == int(PathKind::Folder) ? path + '/' + source.fontName() : path);
    }
    QCOMPARE(names, fonts);

    // A document opens what is there, or says the same.
    if (!imagesOnly) {
        // open is given no file role, so rows for images only have nothing to compare with and end
        // above.
        FontDocument document;
        QString said;
        PathProblem why = PathProblem::None;
        QCOMPARE(document.open(path, group, slot, &said, &why), error.isEmpty());
        QCOMPARE(said, error);
        QCOMPARE(int(why), problem);
        QCOMPARE(int(document.kind()), kind);
        QCOMPARE(document.sources().size(), fonts.size());
    }
}

void TestGlyphEdit::find_data()
{
    QTest::addColumn<int>("current"); // the slot shown: 0 is c16, 3 is e32, 5 is e16
    QTest::addColumn<bool>("alone");  // that slot's font file alone, not the whole image
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("slot");  // found: the slot, -1 when not
    QTest::addColumn<int>("index"); // or the message
    QTest::addColumn<QString>("message");

    // B0A1 is row 0xB0 - 0xA1 = 15 and cell 0. With 94 cells to a row that is index 15 * 94 =
    // 1410, the same in c16, c24 and c32.
    QTest::newRow("character") << 0 << false << "啊" << 0 << 15 * 94 << QString();
    QTest::newRow("GB2312 code") << 0 << false << "B0A1" << 0 << 15 * 94 << QString();
    // Spaces around the query are dropped, and the code may be in small letters.
    QTest::newRow("GB2312 code, small letters") << 0 << false << " b0a1 " << 0 << 15 * 94 << QString();
    // A1A4 is in the first row at 0xA4 - 0xA1 = 3. GB2312 and GBK tables give this code different
    // Unicode characters, and both must lead to the one glyph.
    QTest::newRow("A1A4 as GB2312 spells it") << 0 << false << "・" << 0 << 3 << QString();
    QTest::newRow("A1A4 as GBK spells it") << 0 << false << "·" << 0 << 3 << QString();
    QTest::newRow("A1AA as GB2312 spells it") << 0 << false << "―" << 0 << 9 << QString();
    // Code slots begin at 0x20, so code 0x41 has index 0x41 - 0x20 = 0x21.
    QTest::newRow("code") << 5 << false << "0x41" << 5 << 0x21 << QString();
    QTest::newRow("code, escaped") << 5 << false << "\\x41" << 5 << 0x21 << QString();
    QTest::newRow("letter") << 5 << false << "A" << 5 << 0x21 << QString();
    // 0xb040 is 45120, which is 1410 glyphs of 32 bytes into c16, the first slot of the image. The
    // longer number is read as an offset where 0x41 is a code, and the slot shown has no say in
    // it.
    QTest::newRow("offset in c16") << 5 << false << "0xb040" << 0 << 15 * 94 << QString();
    // A of e16 starts at 1907968 + 0x21 * 16 = 1908496, or 0x1d1f10. This is the last of its 16
    // bytes, and any offset inside a glyph finds that glyph.
    QTest::newRow("offset inside a glyph of e16") << 0 << false << "0x1d1f1f" << 5 << 0x21 << QString();
    // Every slot is looked through: the one shown first, then those after
    // it, then from the first on.
    QTest::newRow("letter from a Chinese slot: the next code slot") << 0 << false << "A" << 3 << 0x21 << QString();
    // c32 comes next after c24 but holds no codes, so it is passed over and slot 3 answers.
    QTest::newRow("code from a Chinese slot: the next code slot") << 1 << false << "0x41" << 3 << 0x21 << QString();
    QTest::newRow("character from the last slot: round to the first")
            << 5 << false << "啊" << 0 << 15 * 94 << QString();
    QTest::newRow("GB2312 code from a code slot") << 4 << false << "B0A1" << 0 << 15 * 94 << QString();
    // c16 has the character too, but the slot shown is tried first, so the search stays where it
    // is.
    QTest::newRow("character from c24: c24's own") << 1 << false << "啊" << 1 << 15 * 94 << QString();
    QTest::newRow("character no slot has") << 0 << false << "☃" << -1 << -1 << "ziku.bin has no glyph for ☃";
    // The small group's code slots hold 95 glyphs from 0x20 on and so end at 0x7e.
    QTest::newRow("code past every code slot")
            << 5 << false << "0x7f" << -1 << -1 << "ziku.bin has no glyph for code 0x7f";
    QTest::newRow("character a font file lacks") << 0 << true << "A" << -1 << -1 << "c16.DZK has no glyph for A";
    // In an image the same query moves on to e32. A lone font file has no next slot, so the
    // message says what can be typed instead.
    QTest::newRow("code in a Chinese font file")
            << 0 << true << "0x41" << -1 << -1 << "c16.DZK holds GB2312 characters, not codes: type B0A1 or 啊";
    QTest::newRow("code past a code font file")
            << 5 << true << "0x7f" << -1 << -1 << "e16.DZK has no glyph for code 0x7f";
    // 0x1d22f0 is 1909488, the first byte after the last slot. A slot's end is not part of it.
    QTest::newRow("offset past the slots") << 0 << false << "0x1d22f0" << -1 << -1
                                           << "no glyph of " + m_dir.filePath("ziku.bin") + " is at offset 0x1d22f0";
    QTest::newRow("two characters") << 0 << false << "啊啊" << -1 << -1
                                    << "find one character (啊), a GB2312 code (B0A1), a code (0x41) or an offset "
                                       "(0xb040)";
}

void TestGlyphEdit::find()
{
    QFETCH(int, current);
    QFETCH(bool, alone);
    QFETCH(QString, query);
    QFETCH(int, slot);
    QFETCH(int, index);
    QFETCH(QString, message);

    // One source for each slot, in table order, so for the image the source numbers are also the
    // slot numbers.
    QVector<SlotSource> sources = imageSlots(smallGroup(), m_dir.filePath("ziku.bin"));
    // Describes the slot as a font file of its own: its glyphs start at the source offset and not
    // at the image offset. No such file is written, so the search has to work from this
    // description alone.
    if (alone) {
        SlotSource file = sources.at(current);
        file.path = m_dir.filePath(file.fontName());
        file.offset = file.group->slot(file.slot).sourceOffset;
        file.fontFile = true;
        sources = { file };
        // The list now has one entry, so the slot shown is number 0, and an expected slot would be
        // too.
        current = 0;
        slot = slot >= 0 ? 0 : -1;
    }
    GlyphPlace place;
    QString error;
    // -1 in the slot column means that findGlyph must return false.
    QCOMPARE(findGlyph(sources, current, query, &place, &error), slot >= 0);
    // For a successful row the message is empty, so error must not have been filled in.
    QCOMPARE(error, message);
    if (slot >= 0) {
        QCOMPARE(place.source, slot);
        QCOMPARE(place.index, index);
    }
}

void TestGlyphEdit::findEveryPlace()
{
    const QVector<SlotSource> sources = imageSlots(smallGroup(), m_dir.filePath("ziku.bin"));
    QVector<GlyphPlace> places;
    QString error;
    // Where findGlyph settles for one place, findGlyphs gives the glyph in all the slots that have
    // it.
    QVERIFY(findGlyphs(sources, 0, "A", &places, &error));
    QCOMPARE(places, (QVector<GlyphPlace> { { 3, 0x21 }, { 4, 0x21 }, { 5, 0x21 } }));
    // The list is in slot order and does not start from the slot shown: with slot 5 shown, c16
    // still comes first.
    QVERIFY(findGlyphs(sources, 5, "b0a1", &places, &error));
    QCOMPARE(places, (QVector<GlyphPlace> { { 0, 15 * 94 }, { 1, 15 * 94 }, { 2, 15 * 94 } }));
    // An offset is one place of one file.
    QVERIFY(findGlyphs(sources, 3, "0xb040", &places, &error));
    QCOMPARE(places, (QVector<GlyphPlace> { { 0, 15 * 94 } }));
    // places still holds the result of the call before, so this also checks that a failed search
    // empties the list.
    QVERIFY(!findGlyphs(sources, 0, "☃", &places, &error));
    QVERIFY(places.isEmpty());
}

void TestGlyphEdit::stepThroughPlaces_data()
{
    QTest::addColumn<int>("fromSlot");
    QTest::addColumn<int>("fromIndex");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("index");

    // Among (1, 5), (1, 9) and (3, 0).
    QTest::newRow("next in the same slot") << 1 << 5 << true << 1 << 9;
    QTest::newRow("next in a later slot") << 1 << 9 << true << 3 << 0;
    QTest::newRow("next from the last: round to the first") << 3 << 0 << true << 1 << 5;
    // Places are ordered by slot and then by index. (2, 40) is not in the list, and the next place
    // above it is (3, 0).
    QTest::newRow("next from a glyph that is none of them") << 2 << 40 << true << 3 << 0;
    // Index 100 is higher than 5, but slot 0 comes before slot 1, and the slot is compared first.
    QTest::newRow("next from before the first slot") << 0 << 100 << true << 1 << 5;
    QTest::newRow("previous in the same slot") << 1 << 9 << false << 1 << 5;
    QTest::newRow("previous in an earlier slot") << 3 << 0 << false << 1 << 9;
    QTest::newRow("previous from the first: round to the last") << 1 << 5 << false << 3 << 0;
    // Index 7 lies between the two places of slot 1, so going back lands on 5 without leaving the
    // slot.
    QTest::newRow("previous from between") << 1 << 7 << false << 1 << 5;
    QTest::newRow("previous from past the last") << 4 << 0 << false << 3 << 0;
}

void TestGlyphEdit::stepThroughPlaces()
{
    QFETCH(int, fromSlot);
    QFETCH(int, fromIndex);
    QFETCH(bool, forward);
    QFETCH(int, slot);
    QFETCH(int, index);

    const QVector<GlyphPlace> places { { 1, 5 }, { 1, 9 }, { 3, 0 } };
    QCOMPARE(stepPlace(places, { fromSlot, fromIndex }, forward), (GlyphPlace { slot, index }));
    // With nothing to step through, the result is a default GlyphPlace and not the place the step
    // began from.
    QCOMPARE(stepPlace({}, { fromSlot, fromIndex }, forward), GlyphPlace());
}

void TestGlyphEdit::moveGlyph_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<QStringList>("after");
    // Whether ink went over the edge, which is what moveGlyph returns.
    QTest::addColumn<bool>("lost");

    const QStringList shape { "........", ".##.....", ".#......" };
    // Positive dx goes right and positive dy goes down, so the next row moves up with -1. The
    // blank edge around the shape leaves room for one step without loss.
    QTest::newRow("right") << shape << 1 << 0 << QStringList { "........", "..##....", "..#....." } << false;
    QTest::newRow("up") << shape << 0 << -1 << QStringList { ".##.....", ".#......", "........" } << false;
    // Ink of column 1 would land in column -1 and is dropped, and that of column 2 lands in column
    // 0. Nothing comes back in on the right.
    QTest::newRow("left twice: the left column goes")
            << shape << -2 << 0 << QStringList { "........", "#.......", "........" } << true;
    // Row 1 goes over the top, and row 2 becomes row 0.
    QTest::newRow("up twice: the top row goes")
            << shape << 0 << -2 << QStringList { ".#......", "........", "........" } << true;
}

void TestGlyphEdit::moveGlyph()
{
    QFETCH(QStringList, before);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(QStringList, after);
    QFETCH(bool, lost);

    QByteArray bits = bitsOf(e16(), before);
    // The :: picks the free function over this test slot of the same name.
    QCOMPARE(::moveGlyph(e16(), &bits, dx, dy), lost);
    QCOMPARE(rowsOf(e16(), bits, 3), after);
    // The remaining 13 of the 16 bytes must be blank: ink may not wrap round into the rows that
    // rowsOf was not asked for.
    QCOMPARE(bits.mid(3 * e16().bytesPerRow()), QByteArray(bits.size() - 3 * e16().bytesPerRow(), '\0'));
}

void TestGlyphEdit::moveSlotNamesWhatLostInk()
{
    // Three glyphs: one inked in its left column, one in its middle, one empty.
    QByteArray slot(3 * e16().bytesPerGlyph(), '\0');
    // The glyphs lie one after another at bytes 0, 16 and 32, with no gap between them.
    slot.replace(0, 16, bitsOf(e16(), { "#......." }));
    slot.replace(16, 16, bitsOf(e16(), { "...#...." }));
    // The result lists the glyphs that lost ink by their index. Glyph 0 has its pixel in column 0
    // and loses it, glyph 1 only moves, and the empty glyph 2 has nothing to lose.
    QCOMPARE(moveSlot(e16(), &slot, 3, -1, 0), QVector<int> { 0 });
    // The pixel is gone altogether; the checks below show that it did not turn up in a neighbour's
    // bytes.
    QCOMPARE(slot.mid(0, 16), QByteArray(16, '\0'));
    QCOMPARE(slot.mid(16, 16), bitsOf(e16(), { "..#....." }));
    QCOMPARE(slot.mid(32, 16), QByteArray(16, '\0'));
}

void TestGlyphEdit::tools_data()
{
    // A tool (or a whole-glyph change) on a glyph of 8 rows, the pointer's
    // path and the button (ink for the left, paper for the right), and the
    // whole glyph after it.
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QVector<QPoint>>("path");
    QTest::addColumn<bool>("ink");
    QTest::addColumn<QStringList>("after");

    const QStringList empty = QVector<QString>(8, "........").toList();
    const QStringList full = QVector<QString>(8, "########").toList();
    // An outline from (1, 1) to (6, 5) around a hollow of 4 by 3 pixels, with paper on all sides,
    // so that filling the inside and the outside give different results.
    const QStringList box { "........", ".######.", ".#....#.", ".#....#.",
                            ".#....#.", ".######.", "........", "........" };

    QTest::newRow("pencil, a dot") << "pencil" << 8 << empty << QVector<QPoint> { { 3, 4 } } << true
                                   << QStringList { "........", "........", "........", "........",
                                                    "...#....", "........", "........", "........" };
    // The pointer was seen at three points only, and the gaps between them are drawn as lines:
    // from (0, 0) to (4, 2) that adds (1, 1), (2, 1) and (3, 2).
    QTest::newRow("pencil, a fast drag is joined")
            << "pencil" << 8 << empty << QVector<QPoint> { { 0, 0 }, { 4, 2 }, { 4, 6 } } << true
            << QStringList { "#.......", ".##.....", "...##...", "....#...",
                             "....#...", "....#...", "....#...", "........" };
    // With ink false the pencil writes paper: columns 2 to 5 of row 3, both ends included.
    QTest::newRow("pencil, right button erases")
            << "pencil" << 8 << full << QVector<QPoint> { { 2, 3 }, { 5, 3 } } << false
            << QStringList { "########", "########", "########", "##....##",
                             "########", "########", "########", "########" };
    // ink is true, yet the eraser writes paper. The next row shows that the right button makes no
    // difference to it.
    QTest::newRow("eraser") << "eraser" << 8 << full << QVector<QPoint> { { 0, 0 }, { 7, 0 }, { 7, 1 } } << true
                            << QStringList { "........", "#######.", "########", "########",
                                             "########", "########", "########", "########" };
    QTest::newRow("eraser, right button") << "eraser" << 8 << full << QVector<QPoint> { { 1, 7 } } << false
                                          << QStringList { "########", "########", "########", "########",
                                                           "########", "########", "########", "#.######" };
    // A straight line joins the first point and the last. The pointer passed (6, 1) on the way,
    // which has no effect.
    QTest::newRow("line, the path between its ends does not count")
            << "line" << 8 << empty << QVector<QPoint> { { 0, 0 }, { 6, 1 }, { 7, 7 } } << true
            << QStringList { "#.......", ".#......", "..#.....", "...#....",
                             "....#...", ".....#..", "......#.", ".......#" };
    // 3 rows over 7 columns: the pixels follow 1 + 3x/7, rounded. x = 1 gives 1.43 and stays in
    // row 1, x = 2 gives 1.86 and goes to row 2, so two pixels fall in each row.
    QTest::newRow("line, shallow") << "line" << 8 << empty << QVector<QPoint> { { 0, 1 }, { 7, 4 } } << true
                                   << QStringList { "........", "##......", "..##....", "....##..",
                                                    "......##", "........", "........", "........" };
    // Column 12 is outside the glyph. The line is drawn as far as column 7 and the rest is
    // dropped, with no ink carried over into row 3.
    QTest::newRow("line, ending past the edge")
            << "line" << 8 << empty << QVector<QPoint> { { 2, 2 }, { 12, 2 } } << true
            << QStringList { "........", "........", "..######", "........",
                             "........", "........", "........", "........" };
    QTest::newRow("line, right button") << "line" << 8 << full << QVector<QPoint> { { 5, 1 }, { 5, 6 } } << false
                                        << QStringList { "########", "#####.##", "#####.##", "#####.##",
                                                         "#####.##", "#####.##", "#####.##", "########" };
    // The corners may come in any order: the drag starts at the lower right one. The point between
    // them does not count.
    QTest::newRow("rectangle, dragged up and left")
            << "rectangle" << 8 << empty << QVector<QPoint> { { 6, 5 }, { 3, 3 }, { 1, 1 } } << true << box;
    // Both corners are in row 6, so the outline shrinks to a single row of 4 pixels.
    QTest::newRow("rectangle, one pixel high")
            << "rectangle" << 8 << empty << QVector<QPoint> { { 1, 6 }, { 4, 6 } } << true
            << QStringList { "........", "........", "........", "........",
                             "........", "........", ".####...", "........" };
    // Both corners belong to the area: columns 2 to 4 and rows 2 to 6, which is 15 pixels.
    QTest::newRow("filled rectangle") << "filled rectangle" << 8 << empty << QVector<QPoint> { { 2, 2 }, { 4, 6 } }
                                      << true << QStringList { "........", "........", "..###...", "..###...",
                                                               "..###...", "..###...", "..###...", "........" };
    QTest::newRow("filled rectangle, right button")
            << "filled rectangle" << 8 << full << QVector<QPoint> { { 2, 2 }, { 1, 1 } } << false
            << QStringList { "########", "#..#####", "#..#####", "########",
                             "########", "########", "########", "########" };
    // The fill spreads from (3, 3) over connected paper and stops at the outline.
    QTest::newRow("fill inside a box") << "fill" << 8 << box << QVector<QPoint> { { 3, 3 } } << true
                                       << QStringList { "........", ".######.", ".######.", ".######.",
                                                        ".######.", ".######.", "........", "........" };
    // The paper outside is connected all round the box, so one start at the corner reaches it all,
    // while the hollow stays paper.
    QTest::newRow("fill around a box") << "fill" << 8 << box << QVector<QPoint> { { 0, 0 } } << true
                                       << QStringList { "########", "########", "##....##", "##....##",
                                                        "##....##", "########", "########", "########" };
    // The pixel already has the colour asked for, so the glyph must come back unchanged, and the
    // fill must end although the old and new colours are the same.
    QTest::newRow("fill on ink with ink") << "fill" << 8 << box << QVector<QPoint> { { 1, 1 } } << true << box;
    // The pixel at (7, 6) touches the outline's corner at (6, 5) only diagonally. It is not part
    // of the same area and keeps its ink.
    QTest::newRow("fill, right button: four neighbours, not corners")
            << "fill" << 8 << QStringList { "........", ".######.", ".#....#.", ".#....#.",
                                            ".#....#.", ".######.", ".......#", "........" }
            << QVector<QPoint> { { 1, 1 } } << false << QStringList { "........", "........", "........", "........",
                                                                      "........", "........", ".......#", "........" };
    QTest::newRow("invert") << "invert" << 8 << box << QVector<QPoint>() << true
                            << QStringList { "########", "#......#", "#.####.#", "#.####.#",
                                             "#.####.#", "#......#", "########", "########" };
    // Six pixels do not fill a byte. If the bits left over were inverted too, glyphs that look
    // alike would differ byte for byte.
    QTest::newRow("invert, 6 wide: the row's unused bits stay clear")
            << "invert" << 6 << QStringList { "#.....", ".#....", "", "", "", "", "", "" } << QVector<QPoint>() << true
            << QStringList { ".#####", "#.####", "######", "######", "######", "######", "######", "######" };
    // Column x goes to 7 - x, so the single pixel of the last row moves from column 3 to column 4.
    QTest::newRow("mirror") << "mirror" << 8 << QStringList { "##......", "#.......", "", "", "", "", "", "...#...." }
                            << QVector<QPoint>() << true
                            << QStringList { "......##", ".......#", "........", "........",
                                             "........", "........", "........", "....#..." };
    // Column x goes to 5 - x, counted from the glyph's width. Counted over the 8 bits of a byte,
    // the ink would end up in the two unused ones.
    QTest::newRow("mirror, 6 wide") << "mirror" << 6 << QStringList { "##....", "", "", "", "", "", "", "" }
                                    << QVector<QPoint>() << true
                                    << QStringList { "....##", "......", "......", "......",
                                                     "......", "......", "......", "......" };
    // Row y goes to 7 - y, and the columns stay as they are.
    QTest::newRow("flip") << "flip" << 8 << QStringList { "#.......", ".#......", "", "", "", "", "", "" }
                          << QVector<QPoint>() << true
                          << QStringList { "........", "........", "........", "........",
                                           "........", "........", ".#......", "#......." };
}

void TestGlyphEdit::tools()
{
    QFETCH(QString, tool);
    QFETCH(int, width);
    QFETCH(QStringList, before);
    QFETCH(QVector<QPoint>, path);
    QFETCH(bool, ink);
    QFETCH(QStringList, after);

    // Built here and not taken from the slot table, so that a row can set the width.
    const GlyphLayout layout { width, 8, GlyphLayout::Codes, 0x7E };
    const QMap<QString, GlyphTool> tools { { "pencil", GlyphTool::Pencil },
                                           { "eraser", GlyphTool::Eraser },
                                           { "line", GlyphTool::Line },
                                           { "rectangle", GlyphTool::Rectangle },
                                           { "filled rectangle", GlyphTool::FilledRectangle },
                                           { "fill", GlyphTool::Fill } };
    const QMap<QString, GlyphTransform> transforms { { "invert", GlyphTransform::Invert },
                                                     { "mirror", GlyphTransform::Mirror },
                                                     { "flip", GlyphTransform::Flip } };
    const QByteArray bits = bitsOf(layout, before);
    // A name in the first map is drawn along the path; any other is looked up among the
    // transforms, which take neither path nor ink. A new row's tool therefore has to be in one of
    // the two maps.
    const QByteArray drawn = tools.contains(tool) ? drawStroke(layout, bits, tools.value(tool), ink, path)
                                                  : transformGlyph(layout, bits, transforms.value(tool));
    QCOMPARE(rowsOf(layout, drawn, 8), after);
    QCOMPARE(drawn, bitsOf(layout, after)); // every byte, the rows' unused bits too
}

void TestGlyphEdit::saveChangesOnlyTheGlyph_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("source");    // of the document
    QTest::addColumn<qint64>("offset"); // of glyph 0x21 (A) or 15 * 94 (啊) in the file
    QTest::addColumn<int>("index");

    // Index and offset start from different places: the font file has 512 bytes, or 32 glyphs,
    // before the slot, and 512 + 0x21 * 16 = 1040 = 0x41 * 16.
    QTest::newRow("font file e16.DZK, A") << "e16.DZK" << 0 << qint64(0x41 * 16) << 0x21;
    // c16 starts at byte 0 in its font file and also in the image, so this offset and the next
    // row's are equal.
    QTest::newRow("font file c16.DZK, 啊") << "c16.DZK" << 0 << qint64(15 * 94 * 32) << 15 * 94;
    QTest::newRow("image, 啊 of c16") << "ziku.bin" << 0 << qint64(15 * 94 * 32) << 15 * 94;
    // In the image the slot has no skipped glyphs in front, so the index counts straight from the
    // image offset: 1907968 + 528 = 1908496.
    QTest::newRow("image, A of e16") << "ziku.bin" << 5 << qint64(smallSlots[5].imageOffset + 0x21 * 16) << 0x21;
    // The file name says nothing about the slot, so the test passes e16 to open for this row.
    QTest::newRow("unnamed font file, --slot e16") << "font.bin" << 0 << qint64(0x41 * 16) << 0x21;
}

void TestGlyphEdit::saveChangesOnlyTheGlyph()
{
    QFETCH(QString, name);
    QFETCH(int, source);
    QFETCH(qint64, offset);
    QFETCH(int, index);

    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // Font files as users have them: longer than their slots.
    const qint64 size = name == "ziku.bin" ? smallGroup().sampleBaseSize : name == "c16.DZK" ? 261696 + 16 : 4096;
    // c16.DZK gets 16 bytes more than its slot, and the e16 files have 4096 where the slot ends at
    // 2032. The surplus has to come through the save unchanged.
    const QByteArray before = patternBytes(size, 11);
    QVERIFY(writeFile(path, before));

    FontDocument document;
    QString error;
    QVERIFY2(document.open(path, QString(), name == "font.bin" ? "e16" : QString(), &error), qPrintable(error));
    QVERIFY2(document.load(source, &error), qPrintable(error));
    const GlyphLayout &layout = document.sources().at(source).layout();
    QByteArray glyph = document.glyph(source, index);
    // Checks that index and offset mean the same glyph before anything is written.
    QCOMPARE(glyph, before.mid(int(offset), layout.bytesPerGlyph()));
    // Inverting a byte is a change whatever the pattern holds there, so isModified cannot be false
    // by chance.
    glyph[0] = char(~glyph.at(0));
    document.setGlyph(source, index, glyph);
    QVERIFY(document.isModified());
    QCOMPARE(document.save(&error), FontDocument::SaveResult::Saved);
    QVERIFY(!document.isModified());

    QByteArray expected = before;
    expected.replace(int(offset), glyph.size(), glyph);
    QCOMPARE(readFile(path), expected);
    // QDir::Hidden also lists names that begin with a dot, so a temporary file left beside the
    // saved one would show.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { name });
}

void TestGlyphEdit::saveFailureLeavesTheFile()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("locked"));
    const QString path = dir.filePath("locked/e16.DZK");
    const QByteArray before = patternBytes(2032, 3);
    QVERIFY(writeFile(path, before));
    // A QTemporaryDir is open to its owner only. Others must be able to pass through it, or the
    // failure would come from reaching the file and not from making a new one beside it.
    QVERIFY(openToEveryone(dir.path()));
    // The file may be written, but its folder only read: no new file can be
    // made beside it.
    QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteGroup | QFileDevice::WriteOther));
    // Has to follow the writing of the file, because it takes write permission on the folder from
    // everyone, the owner included.
    QVERIFY(QFile::setPermissions(dir.filePath("locked"),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                          | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));

    // ReplacingFile is tried with anonymous files allowed and then not allowed. Result and message
    // must be the same both times.
    for (bool anonymous : { true, false }) {
        ReplacingFile::setAnonymousFilesAllowed(anonymous);
        // A new document for each pass, so the second does not begin with the change the first
        // could not save.
        FontDocument document;
        QString error;
        // Lives for one pass: open, load and save happen while it exists, and the checks after the
        // loop do not. Permission bits alone would not hold root back.
        UnprivilegedFiles unprivileged;
        QVERIFY2(document.open(path, QString(), QString(), &error), qPrintable(error));
        QVERIFY2(document.load(0, &error), qPrintable(error));
        document.setGlyph(0, 0x21, QByteArray(16, '\xff'));
        QCOMPARE(document.save(&error), FontDocument::SaveResult::Failed);
        QCOMPARE(error, "writing " + path + " failed: Permission denied");
        // The change is still held after the failure and can be saved again later.
        QVERIFY(document.isModified());
    }
    // The setting is static, so it would carry over into the tests that follow.
    ReplacingFile::setAnonymousFilesAllowed(true);
    QCOMPARE(readFile(path), before);
    QCOMPARE(QDir(dir.filePath("locked")).entryList(QDir::Files | QDir::Hidden), QStringList { "e16.DZK" });
}

void TestGlyphEdit::saveKeepsChangesMadeOnDisk_data()
{
    QTest::addColumn<bool>("replaced");

    QTest::newRow("written in place") << false;
    // Here the path leads to a different file on disk afterwards. That still counts as a change to
    // the same image, not as a path that leads elsewhere, and ends in the same merge.
    QTest::newRow("replaced by a new file") << true;
}

void TestGlyphEdit::saveKeepsChangesMadeOnDisk()
{
    QFETCH(bool, replaced);

    QTemporaryDir dir;
    const QString path = dir.filePath("ziku.bin");
    const QByteArray opened = patternBytes(smallGroup().sampleBaseSize, 21);
    QVERIFY(writeFile(path, opened));
    FontDocument document;
    QString error;
    QVERIFY2(document.open(path, QString(), QString(), &error), qPrintable(error));
    // Both slots are loaded before the file changes, so both hold bytes that are out of date
    // afterwards.
    QVERIFY2(document.load(0, &error) && document.load(5, &error), qPrintable(error));

    // Here 啊 of c16 is cleared; on disk meanwhile 阿 of c16, A of e16 and a
    // byte past the slots change.
    const int ah = 15 * 94 * 32, a = ah + 32, letter = smallSlots[5].imageOffset + 0x21 * 16,
              tail = int(smallExtent) + 5;
    // 啊 is at 45120 and 阿 directly behind it at 45152, so the change made here and the one on disk
    // touch without overlapping.
    document.setGlyph(0, 15 * 94, QByteArray(32, '\0'));
    QByteArray onDisk = opened;
    onDisk.replace(a, 32, QByteArray(32, '\x5a'));
    onDisk.replace(letter, 16, QByteArray(16, '\x0f'));
    onDisk[tail] = char(~onDisk.at(tail));
    // Comes after load and setGlyph, so the document knows only the former content.
    QVERIFY(writeMeanwhile(path, onDisk, replaced));

    // Asked first: nothing is written.
    QCOMPARE(document.save(&error), FontDocument::SaveResult::ChangedOnDisk);
    QCOMPARE(error, path + " has been changed on disk since it was opened or last saved here");
    QCOMPARE(readFile(path), onDisk);
    QVERIFY(document.isModified());

    // Over the changes: only 啊 is written; what is held is the file now.
    QCOMPARE(document.save(&error, FontDocument::SaveMode::OverChanges), FontDocument::SaveResult::Saved);
    // What is expected is the file on disk with 32 bytes replaced, not the file as it was opened:
    // the other program's changes stay, even the byte past the slots.
    QByteArray expected = onDisk;
    expected.replace(ah, 32, QByteArray(32, '\0'));
    QCOMPARE(readFile(path), expected);
    QCOMPARE(document.glyph(0, 15 * 94), QByteArray(32, '\0'));
    // The glyphs changed on disk have been taken over into the loaded slots, including slot 5,
    // where nothing was changed here. What the document shows is again what the file holds.
    QCOMPARE(document.glyph(0, 15 * 94 + 1), QByteArray(32, '\x5a'));
    QCOMPARE(document.glyph(5, 0x21), QByteArray(16, '\x0f'));
    QVERIFY(!document.isModified());

    // Saved here last, the file is as known: the next save asks nothing.
    document.setGlyph(0, 15 * 94, opened.mid(ah, 32));
    QCOMPARE(document.save(&error), FontDocument::SaveResult::Saved);
    // The other program had left 啊 alone, so putting its opened bytes back makes the file equal to
    // onDisk once more.
    QCOMPARE(readFile(path), onDisk);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "ziku.bin" });
}

void TestGlyphEdit::twoDocumentsOnOneFileBothSave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("e16.DZK");
    const QByteArray opened = patternBytes(2032, 8);
    QVERIFY(writeFile(path, opened));
    // Both load before either one saves, so second holds the glyph that first is about to change
    // in its former state.
    FontDocument first, second;
    QString error;
    for (FontDocument *document : { &first, &second }) {
        QVERIFY2(document->open(path, QString(), QString(), &error), qPrintable(error));
        QVERIFY2(document->load(0, &error), qPrintable(error));
    }
    // The two glyphs are neighbours in the file, at 0x410 and 0x420.
    first.setGlyph(0, 0x21, QByteArray(16, '\xff'));
    second.setGlyph(0, 0x22, QByteArray(16, '\x0f'));
    QCOMPARE(first.save(&error), FontDocument::SaveResult::Saved);
    // A save by another document counts like one by another program. The plain save is refused
    // even though the two changes do not overlap.
    QCOMPARE(second.save(&error), FontDocument::SaveResult::ChangedOnDisk);
    QCOMPARE(second.save(&error, FontDocument::SaveMode::OverChanges), FontDocument::SaveResult::Saved);

    QByteArray expected = opened;
    expected.replace(0x41 * 16, 16, QByteArray(16, '\xff'));
    expected.replace(0x42 * 16, 16, QByteArray(16, '\x0f'));
    QCOMPARE(readFile(path), expected);
    // The merge brings the glyph saved by first into what second holds.
    QCOMPARE(second.glyph(0, 0x21), QByteArray(16, '\xff'));
    // The first, saved before, now finds the second's glyph on disk.
    first.setGlyph(0, 0x23, QByteArray(16, '\x01'));
    // The file as first knows it is the one it saved itself, and second has written to it since.
    QCOMPARE(first.save(&error), FontDocument::SaveResult::ChangedOnDisk);
}

void TestGlyphEdit::saveRefusesAPathThatLeadsElsewhere_data()
{
    // The image is opened as current/ziku.bin, with current a link to a/.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("reason"); // "@" stands for the temporary folder

    // T2M.bin is the base that the small image is built from, and it has the same size here.
    // Writing through the link would put the change into that base.
    QTest::newRow("a link to the base image") << "link basefile/T2M.bin"
                                              << "it now leads to @/basefile/T2M.bin";
    QTest::newRow("a link to the other group's image") << "link large/ziku48.bin"
                                                       << "it now leads to @/large/ziku48.bin";
    QTest::newRow("gone") << "remove"
                          << "it is gone";
    QTest::newRow("a folder in its place") << "folder"
                                           << "it is not a regular file now";
    // b/ziku.bin is a regular image with the right name and size, so only the folder tells that it
    // is not the file that was opened.
    QTest::newRow("its folder swapped") << "swap"
                                        << "the folder @/current is another folder now";
}

void TestGlyphEdit::saveRefusesAPathThatLeadsElsewhere()
{
    QFETCH(QString, change);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    const QDir root(dir.path());
    QVERIFY(root.mkpath("a") && root.mkpath("b") && root.mkpath("basefile") && root.mkpath("large"));
    // The four files get different patterns, so they cannot be taken for one another by their
    // content.
    QVERIFY(writeFile(dir.filePath("a/ziku.bin"), patternBytes(smallGroup().sampleBaseSize, 1)));
    QVERIFY(writeFile(dir.filePath("b/ziku.bin"), patternBytes(smallGroup().sampleBaseSize, 2)));
    QVERIFY(writeFile(dir.filePath("basefile/T2M.bin"), patternBytes(smallGroup().sampleBaseSize, 3)));
    QVERIFY(writeFile(dir.filePath("large/ziku48.bin"), patternBytes(largeGroup().sampleBaseSize, 4)));
    // A relative link target is resolved from the folder that holds the link, so current leads to
    // a beside it.
    QVERIFY(QFile::link("a", dir.filePath("current")));
    const QString path = dir.filePath("current/ziku.bin");

    FontDocument document;
    QString error;
    QVERIFY2(document.open(path, QString(), QString(), &error), qPrintable(error));
    QVERIFY2(document.load(0, &error), qPrintable(error));
    document.setGlyph(0, 15 * 94, QByteArray(32, '\0'));

    if (change.startsWith("link ")) {
        // The link is made inside a, so current still leads to the same folder and only the last
        // step of the path changes.
        QVERIFY(QFile::remove(dir.filePath("a/ziku.bin")));
        // mid(5) cuts off "link " and leaves the target's path below the temporary folder.
        QVERIFY(QFile::link(dir.filePath(change.mid(5)), dir.filePath("a/ziku.bin")));
    } else if (change == "remove") {
        QVERIFY(QFile::remove(dir.filePath("a/ziku.bin")));
    } else if (change == "folder") {
        QVERIFY(QFile::remove(dir.filePath("a/ziku.bin")) && root.mkpath("a/ziku.bin"));
    } else {
        // Only the folder link is replaced; a/ziku.bin itself stays where it was.
        QVERIFY(QFile::remove(dir.filePath("current")) && QFile::link("b", dir.filePath("current")));
    }
    // Taken after the change and before the first save, so the comparison below shows the effect
    // of saving alone.
    const QMap<QString, QByteArray> before = snapshot(dir.path());

    // In either mode: nothing written anywhere, the change still held.
    for (FontDocument::SaveMode mode : { FontDocument::SaveMode::IfUnchanged, FontDocument::SaveMode::OverChanges }) {
        // OverChanges allows a merge with new content of the same file, not writing to another
        // file, so it is refused like the plain save.
        QCOMPARE(document.save(&error, mode), FontDocument::SaveResult::NotTheSameFile);
        QCOMPARE(error,
                 path + " is no longer the file that was opened: " + QString(reason).replace("@", dir.path())
                         + ". Nothing was written.");
        QCOMPARE(snapshot(dir.path()), before);
        QVERIFY(document.isModified());
        QCOMPARE(document.glyph(0, 15 * 94), QByteArray(32, '\0'));
    }
}

void TestGlyphEdit::saveFailureSaysWhy_data()
{
    QTest::addColumn<qint64>("limit");

    // The image is larger than its slots' 1909488 bytes, so both limits fall inside it.
    QTest::newRow("in the first chunk") << qint64(1000);
    // A write that crosses the limit partway returns a lower count than asked and no error. The
    // reason appears only when the rest is written, so the message must come from that second
    // failure.
    QTest::newRow("in a later chunk: a short write") << qint64(100000);
}

void TestGlyphEdit::saveFailureSaysWhy()
{
    QFETCH(qint64, limit);

    QTemporaryDir dir;
    const QString path = dir.filePath("ziku.bin");
    const QByteArray before = patternBytes(smallGroup().sampleBaseSize, 6);
    QVERIFY(writeFile(path, before));
    FontDocument document;
    QString error;
    QVERIFY2(document.open(path, QString(), QString(), &error), qPrintable(error));
    QVERIFY2(document.load(0, &error), qPrintable(error));
    document.setGlyph(0, 15 * 94, QByteArray(32, '\0'));
    {
        // The limit is meant for the save alone, so the block closes right after it and the checks
        // below run without it.
        FileSizeLimit tooSmall(limit);
        if (!tooSmall.active())
            QSKIP("the file size limit cannot be set here");
        QCOMPARE(document.save(&error), FontDocument::SaveResult::Failed);
    }
    QCOMPARE(error, "writing " + path + " failed: File too large");
    // A save that stops partway must not leave a mixture of old and new bytes under the path.
    QCOMPARE(readFile(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "ziku.bin" });
    QVERIFY(document.isModified());
}

void TestGlyphEdit::saveOverChangesNeverCutsAGlyph()
{
    // The last glyph of e16 (0x7e, at 0x7e0) is changed here; on disk the
    // file is cut to 1 KiB meanwhile.
    QTemporaryDir dir;
    const QString path = dir.filePath("e16.DZK");
    QVERIFY(writeFile(path, patternBytes(2032, 9)));
    FontDocument document;
    QString error;
    QVERIFY2(document.open(path, QString(), QString(), &error), qPrintable(error));
    QVERIFY2(document.load(0, &error), qPrintable(error));
    // Index 0x5e is 94, the last of the 95 glyphs: 512 + 94 * 16 = 2016, and its 16 bytes end the
    // file at 2032.
    document.setGlyph(0, 0x5e, QByteArray(16, '\x3c'));
    // 1024 bytes leave room for (1024 - 512) / 16 = 32 glyphs of the slot, so the changed one has
    // no place in the file any more.
    const QByteArray cut = patternBytes(1024, 10);
    QVERIFY(writeFile(path, cut));

    QCOMPARE(document.save(&error), FontDocument::SaveResult::ChangedOnDisk);
    // Agreeing to write over changes is not enough here: 16 bytes at 2016 would leave a gap behind
    // byte 1024. The save fails as a whole, and the shorter file stays as the other program left
    // it.
    QCOMPARE(document.save(&error, FontDocument::SaveMode::OverChanges), FontDocument::SaveResult::Failed);
    QCOMPARE(error,
             path
                     + " is shorter now (1024 bytes) than when it was read: a glyph changed here, at 0x7e0, lies past "
                       "its end. Nothing was written to it.");
    QCOMPARE(readFile(path), cut);
    QVERIFY(document.isModified());
}

void TestGlyphEdit::diffListsTheGlyphs()
{
    // Two images that differ in 啊 of c16 (one bit) and A of e16 (a whole row).
    QTemporaryDir dir;
    const QByteArray a = patternBytes(smallGroup().sampleBaseSize, 5);
    QByteArray b = a;
    // The + 9 and + 4 put the changes inside the glyphs. The reports below name the byte where the
    // glyph starts, 0xb040 and 0x1d1f10, not the byte that differs.
    const qint64 ah = 15 * 94 * 32 + 9, letter = smallSlots[5].imageOffset + 0x21 * 16 + 4;
    // XOR with 0x10 turns over a single bit, the smallest difference a glyph can have.
    b[int(ah)] = char(b.at(int(ah)) ^ 0x10);
    b[int(letter)] = char(~b.at(int(letter)));
    // Past the slots, where no glyph is: not a glyph's difference.
    b[int(smallExtent + 3)] = char(~b.at(int(smallExtent + 3)));
    QVERIFY(QDir(dir.path()).mkpath("a") && QDir(dir.path()).mkpath("b"));
    QVERIFY(writeFile(dir.filePath("a/ziku.bin"), a));
    QVERIFY(writeFile(dir.filePath("b/ziku.bin"), b));

    FontDocument first, second;
    QString error;
    // The documents are opened and not loaded, so diffDocuments has to get hold of the slots
    // itself.
    QVERIFY(first.open(dir.filePath("a/ziku.bin"), QString(), QString(), &error));
    QVERIFY(second.open(dir.filePath("b/ziku.bin"), QString(), QString(), &error));
    DocumentDiff diff;
    QVERIFY2(diffDocuments(first, second, &diff, &error), qPrintable(error));
    // 2 and not 3: three bytes differ in the files, but one of them is past the slots. The glyphs
    // are listed in slot order.
    QCOMPARE(diff.glyphs.size(), 2);
    QCOMPARE(diff.glyphs.at(0).sourceA, 0);
    QCOMPARE(diff.glyphs.at(0).index, 15 * 94);
    QCOMPARE(diff.glyphs.at(1).sourceA, 5);
    QCOMPARE(diff.glyphs.at(1).index, 0x21);

    // The program runs inside the temporary folder, so the short paths it is given are also the
    // ones in its messages.
    const ProgramRun run = saysWhy(
            runProgram(TYPELOOM_CLI, { "diff", "a/ziku.bin", "b/ziku.bin", "--json" }, dir.path()));
    // A difference gives exit code 1 and a summary on the error stream, which leaves the output
    // stream to the report, so it can be parsed as it is.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QStringLiteral("typeloom-cli: a/ziku.bin and b/ziku.bin differ in 2 glyphs\n"));
    const QJsonObject report = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(report.value("equal").toBool(), false);
    // Whole entries are compared, so a key added or dropped fails the test. There is no image key
    // here, as the images themselves were named on the command line. offset belongs to the first
    // path and offsetB to the second.
    const QJsonArray expected { QJsonObject { { "group", "small" },
                                              { "slot", 0 },
                                              { "font", "c16.DZK" },
                                              { "index", 15 * 94 },
                                              { "glyph", "啊 (B0A1)" },
                                              { "offset", 15 * 94 * 32 },
                                              { "offsetB", 15 * 94 * 32 } },
                                QJsonObject { { "group", "small" },
                                              { "slot", 5 },
                                              { "font", "e16.DZK" },
                                              { "index", 0x21 },
                                              { "glyph", "A" },
                                              { "offset", smallSlots[5].imageOffset + 0x21 * 16 },
                                              { "offsetB", smallSlots[5].imageOffset + 0x21 * 16 } } };
    QCOMPARE(report.value("differences").toArray(), expected);

    const ProgramRun text = runProgram(TYPELOOM_CLI, { "diff", "a/ziku.bin", "b/ziku.bin" }, dir.path());
    QCOMPARE(text.out,
             QStringLiteral("slot 0 (c16.DZK) 啊 (B0A1) at 0xb040\n"
                            "slot 5 (e16.DZK) A at 0x1d1f10\n"));
    // The form of the report does not affect the summary, which is the same with and without
    // --json.
    QCOMPARE(text.err, run.err);
    const ProgramRun same = runProgram(TYPELOOM_CLI, { "diff", "a/ziku.bin", "a/ziku.bin" }, dir.path());
    QCOMPARE(same.exitCode, 0);
    QCOMPARE(same.out, QStringLiteral("equal\n"));
}

namespace {

// Files for diff, by key: a small image, the same with A of e16 changed
// ("ziku*"), a large image, e16.DZK as the small image holds it, the same
// with A changed ("e16*"), and an e24.DZK.
QByteArray diffContent(const QString &key)
{
    // 0x21 * 16 + 4 = 532, counted from the start of the slot. It serves image and font file alike
    // once the slot's own offset in that file is added.
    const int glyphA = 0x21 * 16 + 4; // a byte of A's glyph, from the slot's start
    QByteArray ziku = patternBytes(smallGroup().sampleBaseSize, 5);
    // Cuts the slot's 1520 bytes out of the image and puts 512 zero bytes in front, so the file
    // has the font file's layout and the image's glyphs. Comparing a folder with an image depends
    // on the two being equal.
    QByteArray e16 = QByteArray(smallSlots[5].sourceOffset, '\0')
            + ziku.mid(smallSlots[5].imageOffset, smallSlots[5].sourceSize);
    if (key == "ziku*")
        ziku[smallSlots[5].imageOffset + glyphA] = char(~ziku.at(smallSlots[5].imageOffset + glyphA));
    if (key == "e16*")
        e16[smallSlots[5].sourceOffset + glyphA] = char(~e16.at(smallSlots[5].sourceOffset + glyphA));
    // Has to be tested before ziku, because ziku48 starts with those letters as well.
    if (key.startsWith("ziku48"))
        return patternBytes(largeGroup().sampleBaseSize, 6);
    // Serves both ziku and "ziku*"; the second has had its byte inverted above.
    if (key.startsWith("ziku"))
        return ziku;
    if (key.startsWith("e16"))
        return e16;
    // A key that matches none of the others ends here, with the e24 content of 1536 + 4560 = 6096
    // bytes.
    return patternBytes(smallSlots[4].sourceOffset + smallSlots[4].sourceSize, 9);
}

// Writes "name=key" files into `folder`.
bool writeDiffFolder(const QString &folder, const QStringList &files)
{
    // The folder is made first, so an empty list still gives an empty folder. mkpath also succeeds
    // when the folder is already there.
    if (!QDir().mkpath(folder))
        return false;
    for (const QString &file : files) {
        // Both parts are read by position, so an entry must contain its '='.
        const QStringList parts = file.split('=');
        if (!writeFile(folder + '/' + parts.at(0), diffContent(parts.at(1))))
            return false;
    }
    return true;
}

} // namespace

void TestGlyphEdit::diffFolders_data()
{
    QTest::addColumn<QStringList>("a"); // files in folder a, as name=content
    QTest::addColumn<QStringList>("b");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const QStringList folders { "a", "b" };
    // A glyph of an image inside a folder has the image's name in front, because a folder can hold
    // two images and font files besides. A glyph of a font file has none.
    const QString imageA = "ziku.bin: slot 5 (e16.DZK) A at 0x1d1f10\n";
    const QString notCompared = "not compared: a/ziku.bin (a folder's images are compared only with another "
                                "folder's)\n";
    // %1 and %2 take the two paths as they stand on the command line.
    const QString nothingInCommon = "typeloom-cli: %1 and %2 have nothing in common: no slot of one is in the other\n";

    QTest::newRow("font folders, equal") << QStringList { "e16.DZK=e16" } << QStringList { "e16.DZK=e16" } << folders
                                         << 0 << "equal\n"
                                         << "";
    // 0x410 is 512 + 0x21 * 16, the glyph's place in the font file; in the image the same glyph is
    // at 0x1d1f10.
    QTest::newRow("font folders, a glyph differs") << QStringList { "e16.DZK=e16" } << QStringList { "e16.DZK=e16*" }
                                                   << folders << 1 << "slot 5 (e16.DZK) A at 0x410\n"
                                                   << "typeloom-cli: a and b differ in 1 glyph\n";
    QTest::newRow("folders, fonts and images equal")
            << QStringList { "e16.DZK=e16", "ziku.bin=ziku", "ziku48.bin=ziku48" }
            << QStringList { "e16.DZK=e16", "ziku.bin=ziku", "ziku48.bin=ziku48" } << folders << 0 << "equal\n"
            << "";
    QTest::newRow("folders, an image differs")
            << QStringList { "e16.DZK=e16", "ziku.bin=ziku" } << QStringList { "e16.DZK=e16", "ziku.bin=ziku*" }
            << folders << 1 << imageA << "typeloom-cli: a and b differ in 1 glyph\n";
    // It is the same glyph of the same slot both times, but it counts once for the font file and
    // once for the image. Font files are reported before images.
    QTest::newRow("folders, a font file and an image differ")
            << QStringList { "e16.DZK=e16", "ziku.bin=ziku" } << QStringList { "e16.DZK=e16*", "ziku.bin=ziku*" }
            << folders << 1 << "slot 5 (e16.DZK) A at 0x410\n" + imageA << "typeloom-cli: a and b differ in 2 glyphs\n";
    QTest::newRow("folders of images only") << QStringList { "ziku.bin=ziku" } << QStringList { "ziku.bin=ziku*" }
                                            << folders << 1 << imageA << "typeloom-cli: a and b differ in 1 glyph\n";
    // The images are paired although their names differ in case, and the spelling alone is no
    // difference.
    QTest::newRow("image names in any case")
            << QStringList { "ZIKU.BIN=ziku" } << QStringList { "ziku.bin=ziku" } << folders << 0 << "equal\n"
            << "";
    // What both folders hold is equal, yet the folders are not: exit code 1, with a summary that
    // speaks of the images held and not of glyphs.
    QTest::newRow("an image in one folder only")
            << QStringList { "e16.DZK=e16", "ziku.bin=ziku" } << QStringList { "e16.DZK=e16" } << folders << 1
            << "only in A: ziku.bin\n"
            << "typeloom-cli: a and b differ in the images they hold\n";
    // Font files are listed before images here too, and the summary names both kinds because both
    // are uneven.
    QTest::newRow("a font file and an image in one folder only")
            << QStringList { "e16.DZK=e16" } << QStringList { "e16.DZK=e16", "e24.DZK=e24", "ziku48.bin=ziku48" }
            << folders << 1 << "only in B: e24.DZK\nonly in B: ziku48.bin\n"
            << "typeloom-cli: a and b differ in the font files and images they hold\n";
    // No glyph was found to differ, since none could be compared. That must not pass for equal, so
    // the exit code is 1 and the message says why.
    QTest::newRow("folders with nothing in common")
            << QStringList { "ziku.bin=ziku" } << QStringList { "e24.DZK=e24", "ziku48.bin=ziku48" } << folders << 1
            << "only in A: ziku.bin\nonly in B: e24.DZK\nonly in B: ziku48.bin\n"
            << nothingInCommon.arg("a", "b");
    QTest::newRow("font files of two slots")
            << QStringList { "e16.DZK=e16" } << QStringList { "e24.DZK=e24" }
            << QStringList { "a/e16.DZK", "b/e24.DZK" } << 1 << "only in A: e16.DZK\nonly in B: e24.DZK\n"
            << nothingInCommon.arg("a/e16.DZK", "b/e24.DZK");
    // The two groups share no slot, so all ten are listed, the six of A and then the four of B,
    // each in table order.
    QTest::newRow("images of two groups")
            << QStringList { "ziku.bin=ziku" } << QStringList { "ziku48.bin=ziku48" }
            << QStringList { "a/ziku.bin", "b/ziku48.bin" } << 1
            << "only in A: c16.DZK\nonly in A: c24.DZK\nonly in A: c32.DZK\nonly in A: e32.DZK\n"
               "only in A: e24.DZK\nonly in A: e16.DZK\nonly in B: e48.DZK\nonly in B: c48.DZK\n"
               "only in B: e72.DZK\nonly in B: e96.DZK\n"
            << nothingInCommon.arg("a/ziku.bin", "b/ziku48.bin");
    // A folder's font files against an image: its own images are not part
    // of that question, and are named.
    QTest::newRow("a folder against an image") << QStringList { "e16.DZK=e16", "ziku.bin=ziku*" }
                                               << QStringList { "ziku.bin=ziku" } << QStringList { "a", "b/ziku.bin" }
                                               << 1
                                               << "only in B: c16.DZK\n"
                                                  "only in B: c24.DZK\nonly in B: c32.DZK\nonly in B: e32.DZK\n"
                                                  "only in B: e24.DZK\n"
                    + notCompared << "typeloom-cli: a and b/ziku.bin differ in the font files they hold\n";
    // The image in folder a holds a changed glyph and is still only mentioned: the answer stays
    // equal with exit code 0. It is named by its own path, although the folder is the second
    // argument here.
    QTest::newRow("a font file against a folder")
            << QStringList { "e16.DZK=e16", "ziku.bin=ziku*" } << QStringList { "e16.DZK=e16" }
            << QStringList { "b/e16.DZK", "a" } << 0 << notCompared + "equal\n"
            << "";
}

void TestGlyphEdit::diffFolders()
{
    QFETCH(QStringList, a);
    QFETCH(QStringList, b);
    QFETCH(QStringList, paths);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QTemporaryDir dir;
    QVERIFY(writeDiffFolder(dir.filePath("a"), a) && writeDiffFolder(dir.filePath("b"), b));

    const ProgramRun run = saysWhy(runProgram(TYPELOOM_CLI, QStringList { "diff" } + paths, dir.path()));
    // Output and messages are compared before the exit code, so a failing row shows first the text
    // that explains it.
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, err);
    QCOMPARE(run.exitCode, exitCode);
}

void TestGlyphEdit::diffFoldersJson()
{
    QTemporaryDir dir;
    QVERIFY(writeDiffFolder(dir.filePath("a"), { "e16.DZK=e16", "ziku.bin=ziku" }));
    // Differs from folder a in three ways at once: a glyph in the font file, the same glyph in the
    // image, and an image that a does not have.
    QVERIFY(writeDiffFolder(dir.filePath("b"), { "e16.DZK=e16*", "ziku.bin=ziku*", "ziku48.bin=ziku48" }));
    const ProgramRun run = saysWhy(runProgram(TYPELOOM_CLI, { "diff", "a", "b", "--json" }, dir.path()));
    QCOMPARE(run.exitCode, 1);
    const QJsonObject glyph {
        { "group", "small" }, { "slot", 5 }, { "font", "e16.DZK" }, { "index", 0x21 }, { "glyph", "A" }
    };
    // Both entries describe A of e16 and share these keys. The offsets are added for each file,
    // and only the entry for the image gets the key that names it.
    QJsonObject inFont = glyph, inImage = glyph;
    inFont.insert("offset", 0x410);
    inFont.insert("offsetB", 0x410);
    inImage.insert("image", "ziku.bin");
    inImage.insert("offset", smallSlots[5].imageOffset + 0x21 * 16);
    inImage.insert("offsetB", smallSlots[5].imageOffset + 0x21 * 16);
    // Key order does not matter in this comparison, but the order of the array does: the font
    // file's entry comes before the image's. The additional ziku48.bin is listed in onlyInB and
    // adds nothing to differences.
    const QJsonObject expected { { "equal", false },
                                 { "inCommon", true },
                                 { "differences", QJsonArray { inFont, inImage } },
                                 { "onlyInA", QJsonArray() },
                                 { "onlyInB", QJsonArray { "ziku48.bin" } },
                                 { "notCompared", QJsonArray() } };
    QCOMPARE(QJsonDocument::fromJson(run.out.toUtf8()).object(), expected);

    // A folder against a single font file: the image in a has no counterpart and is listed by its
    // path in notCompared. equal is false because of the glyph changed in b/e16.DZK, not because
    // of that image.
    const ProgramRun against = saysWhy(runProgram(TYPELOOM_CLI, { "diff", "a", "b/e16.DZK", "--json" }, dir.path()));
    const QJsonObject report = QJsonDocument::fromJson(against.out.toUtf8()).object();
    QCOMPARE(report.value("notCompared").toArray(), QJsonArray { "a/ziku.bin" });
    QCOMPARE(report.value("equal").toBool(), false);
}

QTEST_GUILESS_MAIN(TestGlyphEdit)
#include "tst_glyphedit.moc"
