#include "model/fontslots.h"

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
};

void TestFontSlots::rows_data()
{
    QTest::addColumn<bool>("small");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("src");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("des");

    QTest::newRow("small 0") << true << 0 << "c16.DZK" << 0 << 261696 << 0;
    QTest::newRow("small 1") << true << 1 << "c24.DZK" << 0 << 588832 << 261696;
    QTest::newRow("small 2") << true << 2 << "c32.DZK" << 0 << 1046800 << 850528;
    QTest::newRow("small 3") << true << 3 << "e32.DZK" << 2048 << 6080 << 1897328;
    QTest::newRow("small 4") << true << 4 << "e24.DZK" << 1536 << 4560 << 1903408;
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
    const QString &tableName = small ? smallFontNames[index] : largeFontNames[index];
    const qint32 tableSrc = small ? smallSrcAddr[index] : largeSrcAddr[index];
    const qint32 tableSize = small ? smallSrcSize[index] : largeSrcSize[index];
    const qint32 tableDes = small ? smallDesAddr[index] : largeDesAddr[index];

    QCOMPARE(tableName, name);
    QCOMPARE(tableSrc, src);
    QCOMPARE(tableSize, size);
    QCOMPARE(tableDes, des);
    QCOMPARE(group.fontNames[index], name);
    QCOMPARE(group.srcAddr[index], src);
    QCOMPARE(group.srcSize[index], size);
    QCOMPARE(group.desAddr[index], des);
}

void TestFontSlots::groupConstants()
{
    QCOMPARE(smallSlotCount, 6);
    QCOMPARE(largeSlotCount, 4);
    QCOMPARE(QString::fromLatin1(smallImageName), QStringLiteral("ziku.bin"));
    QCOMPARE(QString::fromLatin1(largeImageName), QStringLiteral("ziku48.bin"));
    QCOMPARE(QString::fromLatin1(smallBasePath), QStringLiteral("/basefile/T2M.bin"));
    QCOMPARE(QString::fromLatin1(largeBasePath), QStringLiteral("/basefile/B3M.bin"));
    QCOMPARE(smallExtent, qint64(1909488));
    QCOMPARE(largeExtent, qint64(2712384));

    QCOMPARE(smallGroup().slotCount, 6);
    QCOMPARE(largeGroup().slotCount, 4);
    QCOMPARE(smallGroup().imageName, smallImageName);
    QCOMPARE(largeGroup().basePath, largeBasePath);
}

QTEST_GUILESS_MAIN(TestFontSlots)
#include "tst_fontslots.moc"
