/*
 * Checks the font slot table and the spelling helper against literal values. Qt Test runs a _data
 * function first and then its partner once per row, fetching the columns by name. The slot rows
 * carry a source offset, a size and an image offset, and the row is looked up twice, in the plain
 * table and through its group. The word rows hand the free function nearestWord a mistyped word
 * and a list of candidates, with an empty answer where nothing should be suggested.
 */
#include "model/fontslots.h"
#include "model/nearestword.h"

#include <QtTest>

// The slot table is the whole layout of the device's font images: every
// row is checked against the published layout, not against itself.
class TestFontSlots : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void groupConstants();
    void nearestWord_data();
    void nearestWord();
};

void TestFontSlots::rows_data()
{
    QTest::addColumn<bool>("small");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("src");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("des");

    // A slot starts where the one before it ends: 261696 + 588832 = 850528, the image offset of
    // small 2. A changed size therefore moves the offsets of the rows after it.
    QTest::newRow("small 0") << true << 0 << "c16.DZK" << 0 << 261696 << 0;
    QTest::newRow("small 1") << true << 1 << "c24.DZK" << 0 << 588832 << 261696;
    QTest::newRow("small 2") << true << 2 << "c32.DZK" << 0 << 1046800 << 850528;
    QTest::newRow("small 3") << true << 3 << "e32.DZK" << 2048 << 6080 << 1897328;
    QTest::newRow("small 4") << true << 4 << "e24.DZK" << 1536 << 4560 << 1903408;
    // 512 bytes of the font file are skipped. At 16 bytes a glyph that is 32 glyphs, so the slot
    // begins with code 0x20, and its 1520 bytes hold 95 glyphs, up to 0x7e.
    QTest::newRow("small 5") << true << 5 << "e16.DZK" << 512 << 1520 << 1907968;
    QTest::newRow("large 0") << false << 0 << "e48.DZK" << 4608 << 32256 << 0;
    QTest::newRow("large 1") << false << 1 << "c48.DZK" << 0 << 2544768 << 32256;
    QTest::newRow("large 2") << false << 2 << "e72.DZK" << 11520 << 80640 << 2577024;
    QTest::newRow("large 3") << false << 3 << "e96.DZK" << 18432 << 54720 << 2657664;
}

void TestFontSlots::rows()
{
    QFETCH(bool, small);
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(int, src);
    QFETCH(int, size);
    QFETCH(int, des);

    // Both the named tables and the group view must carry the row.
    const FontGroup &group = small ? smallGroup() : largeGroup();
    // Only the chosen table is indexed: index reaches 5 in the small rows, past the end of the
    // four large slots.
    const QString tableName = small ? smallSlots[index].fontName() : largeSlots[index].fontName();
    const qint32 tableSrc = small ? smallSlots[index].sourceOffset : largeSlots[index].sourceOffset;
    const qint32 tableSize = small ? smallSlots[index].sourceSize : largeSlots[index].sourceSize;
    const qint32 tableDes = small ? smallSlots[index].imageOffset : largeSlots[index].imageOffset;

    QCOMPARE(tableName, name);
    QCOMPARE(tableSrc, src);
    QCOMPARE(tableSize, size);
    QCOMPARE(tableDes, des);
    QCOMPARE(group.slot(index).fontName(), name);
    QCOMPARE(group.slot(index).sourceOffset, src);
    QCOMPARE(group.slot(index).sourceSize, size);
    QCOMPARE(group.slot(index).imageOffset, des);
}

void TestFontSlots::groupConstants()
{
    QCOMPARE(smallSlotCount, 6);
    QCOMPARE(largeSlotCount, 4);
    QCOMPARE(QString::fromLatin1(smallGroup().imageName), QStringLiteral("ziku.bin"));
    QCOMPARE(QString::fromLatin1(largeGroup().imageName), QStringLiteral("ziku48.bin"));
    QCOMPARE(smallGroup().basePath(), QStringLiteral("/basefile/T2M.bin"));
    QCOMPARE(largeGroup().basePath(), QStringLiteral("/basefile/B3M.bin"));
    // The end of the last slot: 1907968 + 1520.
    QCOMPARE(smallExtent, qint64(1909488));
    // Likewise 2657664 + 54720.
    QCOMPARE(largeExtent, qint64(2712384));

    QCOMPARE(smallGroup().slotCount, 6);
    QCOMPARE(largeGroup().slotCount, 4);
    QCOMPARE(smallGroup().baseFolderName(), QStringLiteral("basefile"));
    QCOMPARE(largeGroup().baseFileName(), QStringLiteral("B3M.bin"));
}

// The word a typing error was meant to be, among the names the tool knows.
void TestFontSlots::nearestWord_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<QString>("nearest"); // empty: none near enough

    const QStringList commands { "build", "verify", "inspect", "show", "diff", "export", "render" };
    const QStringList slotNames { "c16", "c24", "c32", "e32", "e24", "e16", "e48", "c48", "e72", "e96" };
    const QStringList fonts { "DejaVu Sans", "DejaVu Sans Mono", "WenQuanYi Micro Hei", "WenQuanYi Micro Hei Mono" };
    QTest::newRow("two letters swapped") << "biuld" << commands << "build";
    QTest::newRow("a letter left out") << "verfy" << commands << "verify";
    QTest::newRow("a letter put in") << "exportt" << commands << "export";
    QTest::newRow("a letter changed") << "shew" << commands << "show";
    QTest::newRow("letter case alone") << "Build" << commands << "build";
    // An exact match gives an empty answer, while a difference in letter case alone, as in the row
    // above, still gives the candidate.
    QTest::newRow("as written: nothing to suggest") << "build" << commands << "";
    // Two letters are missing, which is too much for three letters typed; c61 below is one swap
    // away and is accepted.
    QTest::newRow("too far for a short word") << "bld" << commands << "";
    QTest::newRow("nothing like it") << "make" << commands << "";
    QTest::newRow("empty") << "" << commands << "";
    QTest::newRow("digits swapped") << "c61" << slotNames << "c16";
    // c16 and c48 are both one digit away from c18, and the one earlier in the list wins.
    QTest::newRow("the first of two equally near") << "c18" << slotNames << "c16";
    // e48 and c48 are equally near; e48 stands first in slotNames.
    QTest::newRow("a slot of another letter") << "d48" << slotNames << "e48";
    QTest::newRow("a font's name, two letters swapped") << "WenQuanYi Micro Hie" << fonts << "WenQuanYi Micro Hei";
    QTest::newRow("a font's name in small letters") << "dejavu sans mono" << fonts << "DejaVu Sans Mono";
    QTest::newRow("three edits in a long name") << "WenQuanYi Mcro He" << fonts << "WenQuanYi Micro Hei";
    // The letters i, o, e and i are missing, four insertions in all.
    QTest::newRow("four edits are too many") << "WenQuanYi Mcr H" << fonts << "";
    QTest::newRow("no candidates") << "build" << QStringList() << "";
}

void TestFontSlots::nearestWord()
{
    QFETCH(QString, word);
    QFETCH(QStringList, candidates);
    QFETCH(QString, nearest);
    // The leading :: reaches the free function; without it the name would mean this test slot,
    // which takes no arguments.
    QCOMPARE(::nearestWord(word, candidates), nearest);
}

QTEST_GUILESS_MAIN(TestFontSlots)
#include "tst_fontslots.moc"
