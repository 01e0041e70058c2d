/*
 * Opens font images written on the spot and compares what the viewer shows with figures worked out
 * by hand. initTestCase writes one whole image into a shared folder, and showsEverySlot opens it
 * anew for each data row; the truncated image and the two-pixel image live in folders of their own
 * tests. The usual path is to write a file, open it, choose a slot, then read counts and roles
 * from the glyph model. The last test does this without a window.
 */
#include "editabledocument.h"
#include "glyphmodel.h"
#include "testsupport.h"
#include "viewerwindow.h"

#include <QAbstractItemModelTester>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

// The viewer window, offscreen, on a built image.
class TestViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsEverySlot_data();
    void showsEverySlot();
    void refusesOtherFiles();
    void marksGlyphsPastTheEnd();
    void modelWithoutAWindow();

private:
    // Filled by initTestCase before the other slots run; the folder and its files are removed when
    // the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestViewer::initTestCase()
{
    // Keeps settings and other standard locations apart from those of the user running the tests.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // An image whose bytes are all 0x01: every glyph has ink in its last
    // column of each byte, so none is empty.
    QVERIFY(writeFile(m_dir.filePath("ziku48.bin"), QByteArray(int(largeGroup().sampleBaseSize), '\x01')));
}

void TestViewer::showsEverySlot_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("glyphs");
    QTest::addColumn<int>("bytesPerGlyph");
    QTest::addColumn<QString>("label"); // of glyph 15 * 94, or of glyph 0x21

    QTest::newRow("e48") << 0 << 224 << 144 << "A";
    QTest::newRow("c48") << 1 << 8836 << 288 << "啊 (B0A1)";
    QTest::newRow("e72") << 2 << 224 << 360 << "A";
    QTest::newRow("e96") << 3 << 95 << 576 << "A";
}

void TestViewer::showsEverySlot()
{
    QFETCH(int, slot);
    QFETCH(int, glyphs);
    QFETCH(int, bytesPerGlyph);
    QFETCH(QString, label);
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString error;
    QVERIFY2(window.openImage(m_dir.filePath("ziku48.bin"), &error), qPrintable(error));
    QCOMPARE(window.slotList()->count(), 4);

    window.slotList()->setCurrentRow(slot);
    GlyphModel *model = window.glyphModel();
    QCOMPARE(model->rowCount(), glyphs);
    QCOMPARE(window.findChild<QListView *>("glyphs")->model()->rowCount(), glyphs);
    // A1A1 is cell 0 of a grid 94 wide, so B0A1 is (0xB0 - 0xA1) * 94 = 1410. The other slots
    // start at 0x20, so A is 0x41 - 0x20 = 0x21.
    const int row = slot == 1 ? 15 * 94 : 0x21;
    QCOMPARE(model->index(row).data().toString(), label);
    // The tooltip gives the offset in the whole image, not in the slot: for c48 that is the slot's
    // start plus 1410 * 288 = 406080 (0x63240).
    QVERIFY(model->index(row)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("offset 0x%1")
                                      .arg(largeDesAddr[slot] + qint64(row) * bytesPerGlyph, 0, 16)));
    QCOMPARE(model->index(row).data(GlyphModel::EmptyRole).toBool(), false);
    QTest::qWait(50); // let the view paint what it shows
}

void TestViewer::refusesOtherFiles()
{
    ViewerWindow window;
    QString error;
    QVERIFY(writeFile(m_dir.filePath("other.bin"), "not a font"));
    QVERIFY(!window.openImage(m_dir.filePath("other.bin"), &error));
    QVERIFY2(error.contains(QLatin1String("is neither an image (ziku.bin, ziku48.bin) nor a font file")),
             qPrintable(error));
    QVERIFY(!window.openImage(m_dir.filePath("missing/ziku.bin"), &error));
    // A refused file must leave no slots listed.
    QCOMPARE(window.slotList()->count(), 0);
}

void TestViewer::marksGlyphsPastTheEnd()
{
    // Cut inside c48's glyph 100: glyphs 100 on are missing, not empty.
    QTemporaryDir dir;
    // Glyphs 0 to 99 take 28800 bytes; the 7 more are a fragment of glyph 100, which must count as
    // missing like those wholly past the end.
    const qint64 end = largeDesAddr[1] + 100 * 288 + 7;
    QVERIFY(writeFile(dir.filePath("ziku48.bin"), QByteArray(int(end), '\0')));
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString error;
    QVERIFY2(window.openImage(dir.filePath("ziku48.bin"), &error), qPrintable(error));

    window.slotList()->setCurrentRow(1);
    GlyphModel *model = window.glyphModel();
    // Glyph 99 is the last whole one, and all zero: empty, not missing. From glyph 100 on the two
    // roles swap, so a glyph that cannot be read is never reported as blank.
    QCOMPARE(model->index(99).data(GlyphModel::MissingRole).toBool(), false);
    QCOMPARE(model->index(99).data(GlyphModel::EmptyRole).toBool(), true);
    QCOMPARE(model->index(100).data(GlyphModel::MissingRole).toBool(), true);
    QCOMPARE(model->index(100).data(GlyphModel::EmptyRole).toBool(), false);
    QCOMPARE(model->index(8835).data(GlyphModel::MissingRole).toBool(), true);

    // Of 8836 glyphs 100 are whole, which leaves 8736 missing. Slot 3 starts past the end, so all
    // its 95 are missing.
    const QString said = window.statusBar()->currentMessage();
    QVERIFY2(said.contains(
                     QStringLiteral("file ends at 0x%1, inside slot 1 (c48.DZK): 8736 glyphs missing").arg(end, 0, 16)),
             qPrintable(said));
    QVERIFY(said.contains(QStringLiteral("before slot 3 (e96.DZK): 95 glyphs missing")));
    // The box outlives the openImage call that raised it, so it can be found by name here and has
    // to be closed by hand.
    auto *box = window.findChild<QMessageBox *>("shortImage");
    QVERIFY(box);
    QCOMPARE(box->text(), said);
    box->close();

    // A file of 0 bytes is refused outright.
    QVERIFY(writeFile(dir.filePath("ziku.bin"), QByteArray()));
    QVERIFY(!window.openImage(dir.filePath("ziku.bin"), &error));
    QVERIFY(error.contains("is empty (0 bytes)"));
}

void TestViewer::modelWithoutAWindow()
{
    // The model alone, checked by Qt's model tester through a change of
    // slot: one glyph of c48 inked at its top left and bottom right.
    QTemporaryDir dir;
    QByteArray image(int(largeGroup().sampleBaseSize), '\0');
    // A c48 row is 6 bytes with the leftmost pixel in the high bit. Byte 287 is 47 * 6 + 5, the
    // last byte of row 47, and its low bit is x = 47.
    const qint64 glyph = largeDesAddr[1] + 5 * 288;
    image[int(glyph)] = char(0x80);       // (0, 0)
    image[int(glyph + 287)] = char(0x01); // (47, 47)
    QVERIFY(writeFile(dir.filePath("ziku48.bin"), image));

    GlyphModel model;
    // Attached before the first setSlot, so that it watches both the filling of the model and the
    // change from 224 to 8836 rows.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QString error;
    EditableDocument document;
    QVERIFY2(document.document().open(dir.filePath("ziku48.bin"), QString(), QString(), &error), qPrintable(error));
    QVERIFY2(model.setSlot(&document, 0, &error), qPrintable(error));
    QCOMPARE(model.rowCount(), 224);
    QVERIFY2(model.setSlot(&document, 1, &error), qPrintable(error));
    QCOMPARE(model.rowCount(), 8836);
    QCOMPARE(model.index(0).data(GlyphModel::CellSizeRole).toSize(), QSize(48, 48));
    // Glyph 0 is blank itself: the box is that of the slot's ink, stretched over the whole cell by
    // glyph 5's two corner pixels.
    QCOMPARE(model.index(0).data(GlyphModel::InkBoxRole).toRect(), QRect(0, 0, 48, 48));
    QCOMPARE(model.index(5).data(GlyphModel::EmptyRole).toBool(), false);
    QCOMPARE(model.index(6).data(GlyphModel::EmptyRole).toBool(), true);
    // All 8836 glyphs but glyph 5.
    QCOMPARE(model.report().empty, 8835);
}

QTEST_MAIN(TestViewer)
#include "tst_viewer.moc"
