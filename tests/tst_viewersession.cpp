#include "actions/glyphs/glyphfinder.h"
#include "actions/pictures/glyphpicture.h"
#include "tests/testsupport.h"
#include "tests/viewertestsupport.h"
#include "viewer/differingglyphfilter.h"
#include "viewer/editabledocument.h"
#include "viewer/glyphcomparison.h"
#include "viewer/glypheditor.h"
#include "viewer/glyphmodel.h"
#include "viewer/glyphpainter.h"
#include "viewer/viewersession.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <QUndoStack>

// What the viewer does without its window: the session (the document, its
// undo steps, the comparison, the clipboard, glyphs taken from a font), the
// glyph model, the editing pane alone over a model, and pictures made glyphs.
class TestViewerSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void modelWithoutAWindow();
    void editorOnlySaysWhatWasDrawn();
    void sessionWithoutAWindow();
    void editorFillsItsPane();
    void comparedInkInThreeColours_data();
    void comparedInkInThreeColours();
    void pictureThreshold_data();
    void pictureThreshold();
    void readPictureForTheCell_data();
    void readPictureForTheCell();
    void takeWhatTheFontLacks();
    void comparisonWithoutASession();
    void painterFollowsTheBitOrder_data();
    void painterFollowsTheBitOrder();

private:
    QTemporaryDir m_dir;
};

void TestViewerSession::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // An image whose bytes are all 0x01: every glyph has ink in its last
    // column of each byte, so none is empty.
    QVERIFY(writeFile(m_dir.filePath("ziku48.bin"), QByteArray(int(largeGroup().sampleBaseSize), '\x01')));
}

void TestViewerSession::modelWithoutAWindow()
{
    // The model alone, checked by Qt's model tester through a change of
    // slot: one glyph of c48 inked at its top left and bottom right.
    QTemporaryDir dir;
    QByteArray image(int(largeGroup().sampleBaseSize), '\0');
    const qint64 glyph = largeSlots[1].imageOffset + 5 * 288;
    image[int(glyph)] = char(0x80);       // (0, 0)
    image[int(glyph + 287)] = char(0x01); // (47, 47)
    QVERIFY(writeFile(dir.filePath("ziku48.bin"), image));

    GlyphModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QString error;
    EditableDocument document;
    QVERIFY2(document.document().open(dir.filePath("ziku48.bin"), QString(), QString(), &error), qPrintable(error));
    QVERIFY2(model.setSlot(&document, 0, &error), qPrintable(error));
    QCOMPARE(model.rowCount(), 224);
    QVERIFY2(model.setSlot(&document, 1, &error), qPrintable(error));
    QCOMPARE(model.rowCount(), 8836);
    QCOMPARE(model.index(0).data(GlyphModel::CellSizeRole).toSize(), QSize(48, 48));
    QCOMPARE(model.index(0).data(GlyphModel::InkBoxRole).toRect(), QRect(0, 0, 48, 48));
    QCOMPARE(model.index(5).data(GlyphModel::EmptyRole).toBool(), false);
    QCOMPARE(model.index(6).data(GlyphModel::EmptyRole).toBool(), true);
    QCOMPARE(model.report().empty, 8835);
}

void TestViewerSession::editorOnlySaysWhatWasDrawn()
{
    // The editor alone over a model: it changes nothing, and says each
    // finished stroke, move and clearing once, with the glyph's new bits.
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("e16.DZK"), QByteArray(2032, '\0')));
    EditableDocument document;
    QString error;
    QVERIFY2(document.document().open(dir.filePath("e16.DZK"), QString(), QString(), &error), qPrintable(error));
    GlyphModel model;
    QVERIFY2(model.setSlot(&document, 0, &error), qPrintable(error));
    GlyphEditor editor(&model);
    editor.resize(320, 320);
    editor.showGlyph(0, 0x21);
    QSignalSpy edited(&editor, &GlyphEditor::glyphEdited);

    stroke(&editor, Qt::LeftButton, { { 1, 2 }, { 2, 2 }, { 2, 2 } });
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0), (QVariantList { 0, 0x21, e16Bits({ { 1, 2 }, { 2, 2 } }), QStringLiteral("Draw") }));
    QCOMPARE(document.document().glyph(0, 0x21), e16Bits({}));

    // Erasing and moving what is not there, clearing an empty glyph: nothing.
    stroke(&editor, Qt::RightButton, { { 5, 5 } });
    editor.moveGlyph(1, 0);
    editor.clearGlyph();
    QCOMPARE(edited.count(), 1);

    document.setGlyph(0, 0x21, e16Bits({ { 1, 2 } }));
    editor.moveGlyph(1, 0);
    editor.clearGlyph();
    QCOMPARE(edited.count(), 3);
    QCOMPARE(edited.at(1), (QVariantList { 0, 0x21, e16Bits({ { 2, 2 } }), QStringLiteral("Move the glyph") }));
    QCOMPARE(edited.at(2), (QVariantList { 0, 0x21, e16Bits({}), QStringLiteral("Clear Glyph") }));
    QCOMPARE(document.document().glyph(0, 0x21), e16Bits({ { 1, 2 } }));
}

void TestViewerSession::sessionWithoutAWindow()
{
    // b/e16.DZK differs from a/e16.DZK in A and B.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("a") && QDir(dir.path()).mkpath("b"));
    QByteArray b(2032, '\0');
    b.replace(0x41 * 16, 16, e16Bits({ { 0, 0 } }));
    b.replace(0x42 * 16, 16, e16Bits({ { 7, 15 } }));
    QVERIFY(writeFile(dir.filePath("a/e16.DZK"), QByteArray(2032, '\0')));
    QVERIFY(writeFile(dir.filePath("b/e16.DZK"), b));

    ViewerSession session;
    QSignalSpy said(&session, &ViewerSession::message);
    QString error;
    int first = -1;
    QVERIFY2(session.open(dir.filePath("a/e16.DZK"), QString(), QString(), &first, &error), qPrintable(error));
    QCOMPARE(first, 0);
    QVERIFY2(session.showSlot(first, &error), qPrintable(error));
    QVERIFY2(session.compareWith(dir.filePath("b/e16.DZK"), &error), qPrintable(error));
    QCOMPARE(session.comparison().text(), "2 glyphs differ from " + dir.filePath("b/e16.DZK"));

    DifferingGlyphFilter filter;
    QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::QtTest);
    filter.setSourceModel(session.glyphModel());
    QCOMPARE(filter.rowCount(), 95);
    filter.setOnlyDiffering(true);
    QCOMPARE(filter.rowCount(), 2);
    QCOMPARE(filter.mapToSource(filter.index(1, 0)).row(), 0x22);

    // A drawn to match is one step; the filter keeps it in sight until
    // asked again.
    session.changeGlyph(0, 0x21, e16Bits({ { 0, 0 } }), "Draw");
    session.changeGlyph(0, 0x21, e16Bits({ { 0, 0 } }), "Draw");     // no change: no step
    session.changeGlyph(0, 0x5f + 1, e16Bits({ { 0, 0 } }), "Draw"); // past the end: no step
    QCOMPARE(session.undoStack()->count(), 1);
    QVERIFY(session.isModified());
    QCOMPARE(session.comparison().text(), "1 glyph differs from " + dir.filePath("b/e16.DZK"));
    QCOMPARE(filter.rowCount(), 2);
    filter.refilter();
    QCOMPARE(filter.rowCount(), 1);

    // A copied over B: B still differs, otherwise; undone step by step,
    // both differ again.
    session.copyGlyph(0, 0x21);
    QCOMPARE(said.takeLast().at(0).toString(), QStringLiteral("Copied A"));
    session.pasteGlyph(0, 0x22);
    QCOMPARE(session.comparison().text(), "1 glyph differs from " + dir.filePath("b/e16.DZK"));
    QCOMPARE(session.glyphModel()->differing(), QSet<int> { 0x22 });
    session.undoStack()->undo();
    QCOMPARE(session.glyphModel()->differing(), QSet<int> { 0x22 });
    session.undoStack()->undo();
    QCOMPARE(session.glyphModel()->differing(), (QSet<int> { 0x21, 0x22 }));
    QVERIFY(!session.isModified());

    // Another document: no comparison, nothing to undo.
    session.undoStack()->redo();
    QVERIFY2(session.open(dir.filePath("b/e16.DZK"), QString(), QString(), &first, &error), qPrintable(error));
    QVERIFY(!session.comparison().isComparing());
    QCOMPARE(session.comparison().text(), QString());
    QCOMPARE(session.undoStack()->count(), 0);
}

void TestViewerSession::editorFillsItsPane()
{
    // An 8 × 16 glyph: as large as the pane allows; compared, the two one
    // above the other in a tall pane, side by side in a wide one.
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("e16.DZK"), QByteArray(2032, '\0')));
    EditableDocument document;
    QString error;
    QVERIFY2(document.document().open(dir.filePath("e16.DZK"), QString(), QString(), &error), qPrintable(error));
    GlyphModel model;
    QVERIFY2(model.setSlot(&document, 0, &error), qPrintable(error));
    GlyphEditor editor(&model);
    editor.resize(330, 1000);
    editor.showGlyph(0, 0x21);
    QVERIFY(editor.fits());
    QCOMPARE(editor.zoom(), (330 - 16) / 8);
    QCOMPARE(editor.captionHeight(), editor.fontMetrics().height() + 4); // the glyph's label
    editor.setComparison(e16Bits({ { 1, 1 } }));
    // Compared, the caption also says which copy is which and what the
    // colours mean, on lines of their own.
    int text = editor.captionHeight();
    QVERIFY(text >= 3 * editor.fontMetrics().height());
    QCOMPARE(editor.zoom(), qMin((330 - 16) / 8, (1000 - 16 - text - 16) / 32));           // one above the other
    QCOMPARE(editor.pointOf(0, 0).x() - editor.zoom() / 2, (330 - 8 * editor.zoom()) / 2); // centred
    editor.resize(1000, 330);
    text = editor.captionHeight();
    QCOMPARE(editor.zoom(), qMin((1000 - 16 - 16) / 16, (330 - 16 - text) / 16)); // side by side
    QCOMPARE(editor.pixelAt(editor.pointOf(7, 15)), QPoint(7, 15));
    // A narrow pane wraps the caption onto more lines rather than cut it.
    editor.resize(170, 1000);
    QVERIFY(editor.captionHeight() > text);
}

void TestViewerSession::comparedInkInThreeColours_data()
{
    // A pixel with ink in this file, in the file compared with, in both or
    // in neither: how each copy paints it, exactly.
    QTest::addColumn<bool>("here");
    QTest::addColumn<bool>("there");
    QTest::addColumn<QColor>("thisSide");
    QTest::addColumn<QColor>("comparedSide");

    const QColor paper(Qt::white), black(Qt::black), blue(0, 100, 230), orange(230, 110, 0);
    QTest::newRow("ink in both: black in both") << true << true << black << black;
    QTest::newRow("ink only here: blue here, paper there") << true << false << blue << paper;
    QTest::newRow("ink only there: paper here, orange there") << false << true << paper << orange;
    QTest::newRow("ink in neither: paper in both") << false << false << paper << paper;
}

void TestViewerSession::comparedInkInThreeColours()
{
    QFETCH(bool, here);
    QFETCH(bool, there);
    QFETCH(QColor, thisSide);
    QFETCH(QColor, comparedSide);

    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("e16.DZK"), QByteArray(2032, '\0')));
    EditableDocument document;
    QString error;
    QVERIFY2(document.document().open(dir.filePath("e16.DZK"), QString(), QString(), &error), qPrintable(error));
    // A glyph with ink at (0, 0) in both, and at (3, 4) as the row says.
    QVector<QPoint> ink { { 0, 0 } }, inkThere { { 0, 0 } };
    if (here)
        ink.append({ 3, 4 });
    if (there)
        inkThere.append({ 3, 4 });
    GlyphModel model;
    QVERIFY2(model.setSlot(&document, 0, &error), qPrintable(error));
    document.setGlyph(0, 0x21, e16Bits(ink));
    GlyphEditor editor(&model);
    editor.resize(600, 400);
    editor.showGlyph(0, 0x21);
    editor.setComparison(e16Bits(inkThere));
    const QImage painted = editor.grab().toImage();
    const auto colourAt = [&](const QPoint &point) {
        return QColor(painted.pixel(point * painted.devicePixelRatio()));
    };
    QCOMPARE(colourAt(editor.pointOf(3, 4)), thisSide);
    QCOMPARE(colourAt(editor.comparedPointOf(3, 4)), comparedSide);
    QCOMPARE(colourAt(editor.pointOf(0, 0)), QColor(Qt::black));
    QCOMPARE(colourAt(editor.comparedPointOf(0, 0)), QColor(Qt::black));
}

void TestViewerSession::pictureThreshold_data()
{
    // A picture, drawn by a painter on white, into an 8 × 8 cell.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QVector<QRect>>("boxes"); // filled with the colours below, in turn
    QTest::addColumn<QVector<QColor>>("colours");
    QTest::addColumn<QStringList>("rows");

    const QRect dot(0, 0, 1, 1);
    QTest::newRow("greys: ink below 128")
            << QSize(8, 8) << QVector<QRect> { dot, dot.translated(1, 0), dot.translated(2, 0), dot.translated(3, 0) }
            << QVector<QColor> { QColor(0, 0, 0), QColor(127, 127, 127), QColor(128, 128, 128), QColor(255, 255, 255) }
            << QStringList { "##......", "........", "........", "........",
                             "........", "........", "........", "........" };
    QTest::newRow("colours by their brightness")
            << QSize(8, 8) << QVector<QRect> { dot, dot.translated(1, 0), dot.translated(2, 0) }
            << QVector<QColor> { Qt::red, Qt::yellow, Qt::blue }
            << QStringList { "#.#.....", "........", "........", "........",
                             "........", "........", "........", "........" };
    QTest::newRow("see-through black: as it looks on white")
            << QSize(8, 8) << QVector<QRect> { dot, dot.translated(1, 0), dot.translated(2, 0) }
            << QVector<QColor> { QColor(0, 0, 0, 0), QColor(0, 0, 0, 100), QColor(0, 0, 0, 200) }
            << QStringList { "..#.....", "........", "........", "........",
                             "........", "........", "........", "........" };
    QTest::newRow("twice the cell: halved")
            << QSize(16, 16) << QVector<QRect> { QRect(0, 0, 2, 2), QRect(4, 2, 12, 2), QRect(14, 14, 2, 2) }
            << QVector<QColor> { Qt::black, Qt::black, Qt::black }
            << QStringList { "#.......", "..######", "........", "........",
                             "........", "........", "........", ".......#" };
    QTest::newRow("wider than the cell: fitted and centred")
            << QSize(32, 16) << QVector<QRect> { QRect(0, 0, 32, 16) } << QVector<QColor> { Qt::black }
            << QStringList { "........", "........", "########", "########",
                             "########", "########", "........", "........" };
    QTest::newRow("smaller than the cell: grown and centred")
            << QSize(2, 4) << QVector<QRect> { QRect(0, 0, 1, 4) } << QVector<QColor> { Qt::black }
            << QStringList { "..##....", "..##....", "..##....", "..##....",
                             "..##....", "..##....", "..##....", "..##...." };
}

void TestViewerSession::pictureThreshold()
{
    QFETCH(QSize, size);
    QFETCH(QVector<QRect>, boxes);
    QFETCH(QVector<QColor>, colours);
    QFETCH(QStringList, rows);

    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int i = 0; i < boxes.size(); ++i) {
        for (int y = boxes.at(i).top(); y <= boxes.at(i).bottom(); ++y) {
            for (int x = boxes.at(i).left(); x <= boxes.at(i).right(); ++x)
                picture.setPixelColor(x, y, colours.at(i));
        }
    }
    // Paper where nothing is drawn: transparent, as on white.
    const GlyphLayout layout { 8, 8, GlyphLayout::Codes, 0x7E };
    const QByteArray bits = glyphFromImage(layout, picture);
    QStringList got;
    for (int y = 0; y < 8; ++y) {
        QString row;
        for (int x = 0; x < 8; ++x)
            row += layout.ink(bits.constData(), x, y) ? '#' : '.';
        got << row;
    }
    QCOMPARE(got, rows);
    // And back: the glyph as a picture of its cell, ink black, paper white.
    const QImage back = glyphImage(layout, bits);
    QCOMPARE(back.size(), QSize(8, 8));
    QCOMPARE(glyphFromImage(layout, back), bits);
    QCOMPARE(back.pixel(7, 7), layout.ink(bits.constData(), 7, 7) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
}

void TestViewerSession::readPictureForTheCell_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QStringList>("rows"); // of an 8 × 8 cell, when read

    const QStringList box { "........", "..####..", "..####..", "..####..",
                            "........", "........", "........", "........" };
    const QSize side2400(2400, 2400);
    QTest::newRow("PNG in colour, 2400 px: read at a smaller size")
            << boxPicture(2400, QImage::Format_RGB32, "PNG") << int(GlyphPicture::Read) << side2400 << QString() << box;
    QTest::newRow("PNG see-through, 2400 px: read at a smaller size")
            << boxPicture(2400, QImage::Format_ARGB32, "PNG") << int(GlyphPicture::Read) << side2400 << QString()
            << box;
    QTest::newRow("PNG in grey, 2400 px: decoded whole, sampled down")
            << boxPicture(2400, QImage::Format_Grayscale8, "PNG") << int(GlyphPicture::Read) << side2400 << QString()
            << box;
    QTest::newRow("JPEG, 2400 px: read at a smaller size") << boxPicture(2400, QImage::Format_RGB32, "JPEG")
                                                           << int(GlyphPicture::Read) << side2400 << QString() << box;
    QTest::newRow("BMP, 1200 px: decoded whole, sampled down")
            << boxPicture(1200, QImage::Format_RGB32, "BMP") << int(GlyphPicture::Read) << QSize(1200, 1200)
            << QString() << box;
    QTest::newRow("PNG of the cell's size: pixel for pixel")
            << boxPicture(8, QImage::Format_RGB32, "PNG") << int(GlyphPicture::Read) << QSize(8, 8) << QString() << box;
    QTest::newRow("40000 × 40000: refused from its header") << pngHeader(40000, 40000, 8) << int(GlyphPicture::TooLarge)
                                                            << QSize(40000, 40000) << QString() << QStringList();
    QTest::newRow("4097 × 4096: refused from its header") << pngHeader(4097, 4096, 8) << int(GlyphPicture::TooLarge)
                                                          << QSize(4097, 4096) << QString() << QStringList();
    QTest::newRow("4096 × 4096 of 16 bits a channel: refused from its header")
            << pngHeader(4096, 4096, 16) << int(GlyphPicture::TooLarge) << QSize(4096, 4096) << QString()
            << QStringList();
    QTest::newRow("4096 × 4096 without its data: read, and found damaged")
            << pngHeader(4096, 4096, 8) << int(GlyphPicture::Unreadable) << QSize(4096, 4096)
            << "Unable to read image data" << QStringList();
    QTest::newRow("not a picture") << QByteArray("not a picture at all") << int(GlyphPicture::Unreadable) << QSize()
                                   << "Unsupported image format" << QStringList();
}

void TestViewerSession::readPictureForTheCell()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, outcome);
    QFETCH(QSize, size);
    QFETCH(QString, reason);
    QFETCH(QStringList, rows);

    const GlyphLayout layout { 8, 8, GlyphLayout::Codes, 0x7E };
    QBuffer buffer(&stored);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const GlyphPicture picture = readGlyphPicture(layout, &buffer);
    QCOMPARE(int(picture.outcome), outcome);
    QCOMPARE(picture.size, size);
    QCOMPARE(picture.reason, reason);
    QStringList got;
    for (int y = 0; outcome == GlyphPicture::Read && y < 8; ++y) {
        QString row;
        for (int x = 0; x < 8; ++x)
            row += layout.ink(picture.bits.constData(), x, y) ? '#' : '.';
        got << row;
    }
    QCOMPARE(got, rows);
    // Read whole, a picture is taken exactly as the image it decodes to.
    if (outcome == GlyphPicture::Read && qint64(size.width()) * size.height() <= 1024 * 1024)
        QCOMPARE(picture.bits, glyphFromImage(layout, QImage::fromData(stored)));
}

void TestViewerSession::takeWhatTheFontLacks()
{
    // DejaVu Sans Mono has A but not 啊: in a font file of its own, A of
    // e16 is taken, and nothing is taken for c16's 啊.
    QTemporaryDir dir;
    const QString dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    QVERIFY(writeFile(dir.filePath("ziku.bin"), patternBytes(smallGroup().sampleBaseSize, 24)));
    ViewerSession session;
    QSignalSpy said(&session, &ViewerSession::message);
    QString error;
    int first = -1;
    QVERIFY2(session.open(dir.filePath("ziku.bin"), QString(), QString(), &first, &error), qPrintable(error));
    QVERIFY(session.takeFromFont(0, { 15 * 94 }, dejavu, 0, QPoint(), &error));
    QCOMPARE(session.undoStack()->count(), 0);
    QCOMPARE(said.takeLast().at(0).toString(),
             "Drawing 啊 (B0A1) from " + dejavu + " at the size fitted to the cell changes nothing. " + dejavu
                     + " has no glyph for 啊 (B0A1): left as it was.");
    QVERIFY(session.takeFromFont(5, { 0x21 }, dejavu, 0, QPoint(), &error));
    QCOMPARE(session.undoStack()->count(), 1);
    QCOMPARE(said.takeLast().at(0).toString(), "Took A from " + dejavu + " at the size fitted to the cell.");

    // A font that is not there: nothing drawn, nothing taken.
    QVERIFY(!session.takeFromFont(5, { 0x22 }, "/nonexistent/font.ttf", 0, QPoint(), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(session.undoStack()->count(), 1);

    // e48's code 0x85 stands for no character, as in render without
    // --upper-codes: it stays, and A beside it is taken.
    QVERIFY2(session.open(m_dir.filePath("ziku48.bin"), QString(), QString(), &first, &error), qPrintable(error));
    QVERIFY(session.takeFromFont(0, { 0x21, 0x65 }, dejavu, 0, QPoint(), &error));
    QCOMPARE(session.undoStack()->count(), 1);
    QCOMPARE(session.document()->document().glyph(0, 0x65), QByteArray(144, '\x01'));
    QCOMPARE(said.takeLast().at(0).toString(),
             "Took A from " + dejavu
                     + " at the size fitted to the cell. 0x85 stands for no character here (render draws codes "
                       "0x80-0xFF only with --upper-codes): left as it was.");
}

void TestViewerSession::comparisonWithoutASession()
{
    // b/e16.DZK differs from a/e16.DZK in A and C; a/e16.DZK is cut short
    // inside D, so D and the glyphs after it are there only in b.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("a") && QDir(dir.path()).mkpath("b"));
    QByteArray b(2032, '\0');
    b.replace(0x41 * 16, 16, e16Bits({ { 0, 0 } }));
    b.replace(0x43 * 16, 16, e16Bits({ { 7, 15 } }));
    QVERIFY(writeFile(dir.filePath("a/e16.DZK"), QByteArray(0x7e * 16 + 3, '\0')));
    QVERIFY(writeFile(dir.filePath("b/e16.DZK"), b));
    FontDocument a;
    QString error;
    QVERIFY2(a.open(dir.filePath("a/e16.DZK"), QString(), QString(), &error), qPrintable(error));

    GlyphComparison comparison;
    QCOMPARE(comparison.text(), QString());
    QCOMPARE(comparison.differingIn(0), -1);
    // A folder without e16.DZK has nothing in common: the comparison stays off.
    QVERIFY(!comparison.compare(a, dir.path(), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!comparison.isComparing());

    QVERIFY2(comparison.compare(a, dir.filePath("b/e16.DZK"), &error), qPrintable(error));
    QVERIFY(comparison.isComparing());
    QCOMPARE(comparison.counterpart(0), 0);
    QCOMPARE(comparison.differing(0), (QSet<int> { 0x21, 0x23, 0x5e }));
    QCOMPARE(comparison.differingIn(0), 3);
    QCOMPARE(comparison.text(), "3 glyphs differ from " + dir.filePath("b/e16.DZK"));
    QByteArray bits;
    QVERIFY(comparison.comparedGlyph(0, 0x23, &bits));
    QCOMPARE(bits, e16Bits({ { 7, 15 } }));

    // Round the differences, in order, at either end.
    GlyphPlace place;
    QVERIFY(comparison.next({ 0, 0x21 }, true, &place));
    QCOMPARE(place.index, 0x23);
    QVERIFY(comparison.next({ 0, 0x5e }, true, &place));
    QCOMPARE(place.index, 0x21);
    QVERIFY(comparison.next({ 0, 0x21 }, false, &place));
    QCOMPARE(place.index, 0x5e);

    // A mended to match: it no longer differs; C cleared there: it differs
    // no more either. The glyph past the end still does.
    a.setGlyph(0, 0x21, e16Bits({ { 0, 0 } }));
    QVERIFY(comparison.glyphChanged(a, 0, 0x21));
    QCOMPARE(comparison.text(), "2 glyphs differ from " + dir.filePath("b/e16.DZK"));
    a.setGlyph(0, 0x23, e16Bits({ { 7, 15 } }));
    QVERIFY(comparison.slotChanged(a, 0));
    QCOMPARE(comparison.differing(0), QSet<int> { 0x5e });
    QCOMPARE(comparison.text(), "1 glyph differs from " + dir.filePath("b/e16.DZK"));

    comparison.clear();
    QVERIFY(!comparison.isComparing());
    QCOMPARE(comparison.text(), QString());
    QVERIFY(!comparison.glyphChanged(a, 0, 0x21));
    QVERIFY(!comparison.next({ 0, 0x21 }, true, &place));
}

void TestViewerSession::painterFollowsTheBitOrder_data()
{
    // Cells of one byte a row and of two, the second byte's bits partly
    // unused: painted, each glyph is the picture glyphImage() makes of it,
    // each pixel a square.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("scale");

    QTest::newRow("8 × 16 at 1") << 8 << 16 << 1;
    QTest::newRow("12 × 5 at 3") << 12 << 5 << 3;
    QTest::newRow("24 × 24 at 2") << 24 << 24 << 2;
}

void TestViewerSession::painterFollowsTheBitOrder()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, scale);
    const GlyphLayout layout { width, height, GlyphLayout::Codes, 0x7E };
    const QByteArray bits = patternBytes(layout.bytesPerGlyph(), 7);
    const QPoint corner(2, 3);
    QImage painted(width * scale + 4, height * scale + 6, QImage::Format_RGB32);
    painted.fill(Qt::white);
    {
        QPainter painter(&painted);
        paintGlyphBits(&painter, layout, bits, corner, scale);
        paintGlyphBits(&painter, layout, bits.left(layout.bytesPerGlyph() - 1), QPoint(0, 0), scale); // too short
    }
    const QImage expected = glyphImage(layout, bits);
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            const QPoint cell((x - corner.x()) / scale, (y - corner.y()) / scale);
            const bool inside = x >= corner.x() && y >= corner.y() && cell.x() < width && cell.y() < height;
            const QRgb want = inside ? expected.pixel(cell) : qRgb(255, 255, 255);
            QVERIFY2(painted.pixel(x, y) == want, qPrintable(QStringLiteral("at %1, %2").arg(x).arg(y)));
        }
    }
}

QTEST_MAIN(TestViewerSession)
#include "tst_viewersession.moc"
