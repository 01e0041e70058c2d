#include "glyphmodel.h"
#include "testsupport.h"
#include "viewerwindow.h"

#include <QListView>
#include <QListWidget>
#include <QStandardPaths>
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

private:
    QTemporaryDir m_dir;
};

void TestViewer::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // An image whose bytes are all 0x01: every glyph has ink in its last
    // column of each byte, so none is empty.
    QVERIFY(writeFile(m_dir.filePath("ziku48.bin"), QByteArray(FontFixture::largeBaseSize, '\x01')));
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
    const int row = slot == 1 ? 15 * 94 : 0x21;
    QCOMPARE(model->index(row).data().toString(), label);
    QVERIFY(model->index(row).data(Qt::ToolTipRole).toString().contains(
            QStringLiteral("offset 0x%1").arg(largeDesAddr[slot] + qint64(row) * bytesPerGlyph, 0, 16)));
    QCOMPARE(model->index(row).data(GlyphModel::EmptyRole).toBool(), false);
    QTest::qWait(50); // let the view paint what it shows
}

void TestViewer::refusesOtherFiles()
{
    ViewerWindow window;
    QString error;
    QVERIFY(!window.openImage(m_dir.filePath("other.bin"), &error));
    QVERIFY(error.contains(QLatin1String("neither ziku.bin nor ziku48.bin")));
    QVERIFY(!window.openImage(m_dir.filePath("missing/ziku.bin"), &error));
    QCOMPARE(window.slotList()->count(), 0);
}

QTEST_MAIN(TestViewer)
#include "tst_viewer.moc"
