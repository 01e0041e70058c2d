/*
 * Drives the viewer window through Qt Test, with small made-up font images opened from temporary
 * folders, acted on by key, mouse, menu or direct call, and then checked for glyph bytes, file
 * bytes and the exact words shown. A slot ending in `_data` fills the table from which the slot of
 * the same name is run row by row. The tests share the folder and image made by initTestCase() and
 * the settings of Qt's test mode, which outlast a single window. A modal box blocks the call that
 * opens it, so its answer is queued on a zero timer before that call is made.
 */
#include "actions/glyphs/glyphedit.h"
#include "actions/pictures/glyphpicture.h"
#include "actions/render/fontchain.h"
#include "tests/testsupport.h"
#include "tests/viewertestsupport.h"
#include "viewer/differingglyphfilter.h"
#include "viewer/editabledocument.h"
#include "viewer/glypheditor.h"
#include "viewer/glyphmodel.h"
#include "viewer/glyphtooltable.h"
#include "viewer/recentfiles.h"
#include "viewer/sampletextpane.h"
#include "viewer/takeglyphdialog.h"
#include "viewer/viewersession.h"
#include "viewer/viewersettings.h"
#include "viewer/viewerwindow.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <QUndoStack>
#include <QUndoView>

#include <algorithm>
#include <functional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// The viewer window, offscreen, on a built image: what needs the window to
// be seen, its menus, dialogs, keys and panes. The session and the classes
// under it are tested without one in tst_viewersession.cpp.
class TestViewerWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this by its name before the first test and skips the tests if a check in it
    // fails, so they may count on the shared image being there.
    void initTestCase();
    // A `_data` slot is not run as a test of its own: Qt Test calls it first and then runs the
    // slot without the suffix once per newRow(), with QFETCH reading the row's columns by name and
    // type.
    void showsEverySlot_data();
    void showsEverySlot();
    void refusesOtherFiles();
    void marksGlyphsPastTheEnd();
    void editWithTheMouse();
    void moveEveryGlyphOfTheSlot();
    void unsavedChangesAsked_data();
    void unsavedChangesAsked();
    void compareMarksTheDifferences();
    void findFieldAndZoom();
    void savingAnImageSaysWhetherItStillMatches();
    void saveAsksWhenTheFileChangedOnDisk_data();
    void saveAsksWhenTheFileChangedOnDisk();
    void saveOverAFileCutShort_data();
    void saveOverAFileCutShort();
    void saveSaysWhatVerifySays_data();
    void saveSaysWhatVerifySays();
    void saveRefusedWhenThePathLeadsElsewhere();
    void saveFailureSaysWhy();
    void saveAsWritesACopy_data();
    void saveAsWritesACopy();
    void compareOnlyTheSameFontFile_data();
    void compareOnlyTheSameFontFile();
    void compareWithAFolder_data();
    void compareWithAFolder();
    void fileByAnotherNameTakenBySize_data();
    void fileByAnotherNameTakenBySize();
    void differenceCountFollowsEdits();
    void failedOpenKeepsTheDocument();
    void editsThatChangeNothingRecordNothing();
    void bothRedoShortcuts_data();
    void bothRedoShortcuts();
    void redoKeysEachOnce_data();
    void redoKeysEachOnce();
    void sampleTextIsTheDevicesLine_data();
    void sampleTextIsTheDevicesLine();
    void exportShownSlotAsBdf();
    void toolsEachOneStep();
    void toolKeysOnlyInTheEditor();
    void keyboardShortcutsAreTheMenus();
    void summaryFollowsEditsUndoAndRedo();
    void zoomAboutThePointer();
    void gridZoomKeepsTheSelectionInView();
    void messageAboutAnEditGoesWithIt();
    void glyphThroughTheClipboard();
    void pasteStoredPicture_data();
    void pasteStoredPicture();
    void findLooksThroughEverySlot();
    void stepThroughTheDifferences();
    void slotListCountsFollowEdits();
    void takeGlyphsFromAFont();
    void takeStartsFromTheFontThatDrewTheSlot();
    void whereGlyphsCameFrom();
    void recentFilesInTheFileMenu();

private:
    // To be called right before the action that opens the box. That action returns after the
    // click, and what the box said can then be read from the three fields below.
    void answerNextBox(const QString &button);

    // Lives as long as the test object and holds the `ziku48.bin` that several tests open. They
    // edit it in memory at most and don't save over it, so each later test still finds the bytes
    // initTestCase() wrote.
    QTemporaryDir m_dir;
    QString m_askedName; // the last box answered: its object name
    QString m_asked;     // and its text
    QString m_askedMore; // and its informative text
};

// Answers the next modal message box once it is shown, as the user would:
// with the button of that object name, or "cancel" or "ok". Without a box,
// nothing.
void TestViewerWindow::answerNextBox(const QString &button)
{
    // Emptied before the timer is set, so what an earlier box said cannot pass for this one. A
    // test that expects no question checks that `m_askedName` is still empty after its save.
    m_askedName.clear();
    m_asked.clear();
    m_askedMore.clear();
    // The lambda runs when an event loop next turns, and for a blocking box that is the box's own
    // nested loop. With `this` as context object, a timer still pending is dropped if the test
    // object goes first.
    QTimer::singleShot(0, this, [this, button] {
        // Null when no modal widget is up, and also when the modal widget is another kind of
        // dialog. Both cases return with the three fields still empty.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The texts are copied before the click, because the click ends the box's loop and hands
        // control back to the code that owns the box.
        m_askedName = box->objectName();
        m_asked = box->text();
        m_askedMore = box->informativeText();
        // Cancel and Ok are asked for as standard buttons. Another word is taken as the object
        // name of a button added to the box, such as "saveOverChanges".
        QAbstractButton *chosen = button == "cancel" ? box->button(QMessageBox::Cancel)
                : button == "ok"                     ? box->button(QMessageBox::Ok)
                                                     : box->findChild<QAbstractButton *>(button);
        // A failing QVERIFY returns from the lambda alone, not from the test, and the box goes on
        // waiting for a click. The name passed therefore has to be one that the expected box has.
        QVERIFY(chosen);
        chosen->click();
    });
}

void TestViewerWindow::initTestCase()
{
    // Has to come before the first use of settings. In test mode QStandardPaths points to folders
    // of its own, so clearing the recent files or keeping a font choice in the tests below leaves
    // the user's own settings as they are.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // An image whose bytes are all 0x01: every glyph has ink in its last
    // column of each byte, so none is empty.
    QVERIFY(writeFile(m_dir.filePath("ziku48.bin"), QByteArray(int(largeGroup().sampleBaseSize), '\x01')));
}

namespace {

// Opens a zeroed e16.DZK in `window` and the editing pane on A.
bool openLetterA(ViewerWindow &window, const QString &path)
{
    // The 2032 bytes are 127 cells of 16 bytes. Glyph 0 of the slot is the space, cell 0x20 of the
    // file, so the 95 glyphs take bytes 512 to 2031, and A, glyph 0x21, is cell 0x41 at byte 1040.
    QString error;
    if (!writeFile(path, QByteArray(2032, '\0')) || !window.openPath(path, QString(), QString(), &error))
        return false;
    // find() moves the grid to A without opening it; the Enter that follows does that. Both work
    // on a window that has not been shown, as moveEveryGlyphOfTheSlot() relies on.
    if (!window.find("A"))
        return false;
    // Enter on the selected glyph opens it in the editing pane.
    QTest::keyClick(window.glyphView(), Qt::Key_Return);
    // The result is returned for the caller to check. QVERIFY expands to a plain `return`, so it
    // cannot stand in a function that returns a value, and checked in the caller it stops the test
    // itself.
    return window.editor()->index() == 0x21;
}

} // namespace

void TestViewerWindow::showsEverySlot_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("glyphs");
    QTest::addColumn<int>("bytesPerGlyph");
    QTest::addColumn<QString>("label"); // of glyph 15 * 94, or of glyph 0x21

    // Each pixel row is padded to whole bytes, which gives the third column: e48 is 24×48, so 3
    // bytes × 48 rows = 144, and c48 is 48×48, so 6 × 48 = 288.
    QTest::newRow("e48") << 0 << 224 << 144 << "A";
    // B0A1 is the first character of its row in GB 2312, at index (0xB0 − 0xA1) × 94 = 15 × 94 =
    // 1410. The product is left written out wherever this glyph is used below, and 阿 (B0A2) is the
    // one after it.
    QTest::newRow("c48") << 1 << 8836 << 288 << "啊 (B0A1)";
    QTest::newRow("e72") << 2 << 224 << 360 << "A";
    QTest::newRow("e96") << 3 << 95 << 576 << "A";
}

void TestViewerWindow::showsEverySlot()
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

    // Choosing a row in the slot list is what fills the glyph model. The count is then checked
    // twice, on the model and on the filter between model and view, which has to let everything
    // through while no comparison is shown.
    window.slotList()->setCurrentRow(slot);
    GlyphModel *model = window.glyphModel();
    QCOMPARE(model->rowCount(), glyphs);
    QCOMPARE(window.findChild<QListView *>("glyphs")->model()->rowCount(), glyphs);
    const int row = slot == 1 ? 15 * 94 : 0x21;
    QCOMPARE(model->index(row).data().toString(), label);
    // The tooltip gives the glyph's place in the image file, not in its slot. For A of e48 that is
    // 0 + 0x21 × 144 = 4752, shown as 0x1290.
    QVERIFY(model->index(row)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("offset 0x%1")
                                      .arg(largeSlots[slot].imageOffset + qint64(row) * bytesPerGlyph, 0, 16)));
    // Guards the image made in initTestCase(): with one pixel set in each byte no glyph may pass
    // for empty, which the export test depends on too.
    QCOMPARE(model->index(row).data(GlyphModel::EmptyRole).toBool(), false);
    QTest::qWait(50); // let the view paint what it shows
}

void TestViewerWindow::refusesOtherFiles()
{
    ViewerWindow window;
    QString error;
    // Neither the name nor the content fits an image here, and the reason has to name both kinds
    // of file that would have been taken.
    QVERIFY(writeFile(m_dir.filePath("other.bin"), "not a font"));
    QVERIFY(!window.openImage(m_dir.filePath("other.bin"), &error));
    QVERIFY2(error.contains(QLatin1String("is neither an image (ziku.bin, ziku48.bin) nor a font file")),
             qPrintable(error));
    // The name is right this time but the folder is missing, so a good name alone must not be
    // enough.
    QVERIFY(!window.openImage(m_dir.filePath("missing/ziku.bin"), &error));
    // After two failed opens a fresh window still lists no slot: nothing half opened is left
    // behind.
    QCOMPARE(window.slotList()->count(), 0);
}

void TestViewerWindow::marksGlyphsPastTheEnd()
{
    // Cut inside c48's glyph 100: glyphs 100 on are missing, not empty.
    QTemporaryDir dir;
    // Glyph 100 starts 100 × 288 bytes into the slot, and 7 bytes of it are kept. A glyph that is
    // there in part counts as missing, so 8836 − 100 = 8736 are missing, not 8735.
    const qint64 end = largeSlots[1].imageOffset + 100 * 288 + 7;
    QVERIFY(writeFile(dir.filePath("ziku48.bin"), QByteArray(int(end), '\0')));
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString error;
    QVERIFY2(window.openImage(dir.filePath("ziku48.bin"), &error), qPrintable(error));

    window.slotList()->setCurrentRow(1);
    GlyphModel *model = window.glyphModel();
    // Both sides of the cut are checked. Glyph 99 is whole and all zeros, so it is empty and not
    // missing; glyph 100 is missing and not empty; 8835 is the last of the slot.
    QCOMPARE(model->index(99).data(GlyphModel::MissingRole).toBool(), false);
    QCOMPARE(model->index(99).data(GlyphModel::EmptyRole).toBool(), true);
    QCOMPARE(model->index(100).data(GlyphModel::MissingRole).toBool(), true);
    QCOMPARE(model->index(100).data(GlyphModel::EmptyRole).toBool(), false);
    QCOMPARE(model->index(8835).data(GlyphModel::MissingRole).toBool(), true);

    // One message covers each slot the cut touches, with "inside" for the slot that is cut and
    // "before" for those that lie wholly past the end.
    const QString said = window.statusBar()->currentMessage();
    QVERIFY2(said.contains(
                     QStringLiteral("file ends at 0x%1, inside slot 1 (c48.DZK): 8736 glyphs missing").arg(end, 0, 16)),
             qPrintable(said));
    QVERIFY(said.contains(QStringLiteral("before slot 3 (e96.DZK): 95 glyphs missing")));
    // This box does not block: openImage() has already returned, and the box is found as a child
    // of the window by its object name. So it is closed by hand here and not through
    // answerNextBox().
    auto *box = window.findChild<QMessageBox *>("shortImage");
    QVERIFY(box);
    QCOMPARE(box->text(), said);
    box->close();

    // A file of 0 bytes is refused outright.
    QVERIFY(writeFile(dir.filePath("ziku.bin"), QByteArray()));
    QVERIFY(!window.openImage(dir.filePath("ziku.bin"), &error));
    QVERIFY(error.contains("is empty (0 bytes)"));
}

void TestViewerWindow::editWithTheMouse()
{
    QTemporaryDir dir;
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(openLetterA(window, dir.filePath("e16.DZK")));
    GlyphEditor *editor = window.editor();
    // Reads the bits through the model, as the grid does, so each check below also shows that an
    // edit in the pane reached the grid.
    auto glyph = [&] { return window.glyphModel()->index(0x21).data(GlyphModel::BitsRole).toByteArray(); };

    stroke(editor, Qt::LeftButton, { { 1, 2 }, { 2, 2 }, { 3, 2 }, { 4, 2 } });
    QCOMPARE(glyph(), e16Bits({ { 1, 2 }, { 2, 2 }, { 3, 2 }, { 4, 2 } }));
    QVERIFY(window.isWindowModified());
    // The right button puts down paper where the left puts down ink, and Alt turns the left button
    // into an eraser too, as the next stroke shows.
    stroke(editor, Qt::RightButton, { { 2, 2 }, { 3, 2 } });
    QCOMPARE(glyph(), e16Bits({ { 1, 2 }, { 4, 2 } }));
    stroke(editor, Qt::LeftButton, { { 4, 2 } }, Qt::AltModifier);
    QCOMPARE(glyph(), e16Bits({ { 1, 2 } }));

    // One step per stroke, undone and redone as such.
    QUndoStack *undo = window.undoStack();
    // Three strokes, three steps, however many pixels each one passed over. Undone to the bottom
    // of the stack, the window is unmodified again, because that is the state in which the file
    // was opened.
    QCOMPARE(undo->count(), 3);
    undo->undo();
    QCOMPARE(glyph(), e16Bits({ { 1, 2 }, { 4, 2 } }));
    undo->undo();
    undo->undo();
    QCOMPARE(glyph(), e16Bits({}));
    QVERIFY(!window.isWindowModified());
    // One redo after three undos brings back the first stroke only. The arrow key that follows
    // pushes a new step, and pushing drops the two steps still undone.
    undo->redo();
    QCOMPARE(glyph(), e16Bits({ { 1, 2 }, { 2, 2 }, { 3, 2 }, { 4, 2 } }));

    // The arrow keys move the whole glyph; what leaves the cell is said.
    QTest::keyClick(editor, Qt::Key_Right);
    QCOMPARE(glyph(), e16Bits({ { 2, 2 }, { 3, 2 }, { 4, 2 }, { 5, 2 } }));
    // The row of ink goes from y 2 to 1, to 0 and then out of the cell, so the third press is the
    // one that loses it and sets the message.
    QTest::keyClick(editor, Qt::Key_Up);
    QTest::keyClick(editor, Qt::Key_Up);
    QTest::keyClick(editor, Qt::Key_Up);
    QCOMPARE(glyph(), e16Bits({}));
    QCOMPARE(window.statusBar()->currentMessage(),
             QStringLiteral("A: ink moved past the cell's edge is gone (Ctrl+Z brings it back)"));
    // Each key press is a step of its own, so one undo brings the ink back to y 0, where it was
    // before the last press, and not to y 2.
    undo->undo();
    QCOMPARE(glyph(), e16Bits({ { 2, 0 }, { 3, 0 }, { 4, 0 }, { 5, 0 } }));
}

void TestViewerWindow::moveEveryGlyphOfTheSlot()
{
    QTemporaryDir dir;
    ViewerWindow window;
    QVERIFY(openLetterA(window, dir.filePath("e16.DZK")));
    // A at the left edge, B in the middle.
    window.document()->setGlyph(0, 0x21, e16Bits({ { 0, 3 }, { 1, 3 } }));
    // setGlyph() on the document goes past the undo stack. That is why the single undo below takes
    // back the move and leaves these two glyphs as they were set.
    window.document()->setGlyph(0, 0x22, e16Bits({ { 4, 3 } }));
    // For A the pixel at x 0 leaves the cell and the one at x 1 becomes x 0, so A is named as
    // having lost ink. B goes from x 4 to x 3 and loses none.
    window.moveSlot(-1, 0);
    GlyphModel *model = window.glyphModel();
    QCOMPARE(model->index(0x21).data(GlyphModel::BitsRole).toByteArray(), e16Bits({ { 0, 3 } }));
    QCOMPARE(model->index(0x22).data(GlyphModel::BitsRole).toByteArray(), e16Bits({ { 3, 3 } }));
    QCOMPARE(window.statusBar()->currentMessage(),
             QStringLiteral("Moved every glyph of e16.DZK by -1,0: 1 glyph lost ink at the cell's edge (A); "
                            "Ctrl+Z brings it back."));
    // One undo restores the whole slot, the pixel that was cut off included, although the move
    // changed more than one glyph.
    window.undoStack()->undo();
    QCOMPARE(model->index(0x21).data(GlyphModel::BitsRole).toByteArray(), e16Bits({ { 0, 3 }, { 1, 3 } }));
    QCOMPARE(model->index(0x22).data(GlyphModel::BitsRole).toByteArray(), e16Bits({ { 4, 3 } }));
}

void TestViewerWindow::unsavedChangesAsked_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");

    QTest::newRow("save") << int(QMessageBox::Save) << true << true;
    QTest::newRow("discard") << int(QMessageBox::Discard) << true << false;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
}

void TestViewerWindow::unsavedChangesAsked()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);

    QTemporaryDir dir;
    const QString path = dir.filePath("e16.DZK");
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(openLetterA(window, path));
    stroke(window.editor(), Qt::LeftButton, { { 3, 4 } });

    // Answers the question once it is asked, as the user would.
    QString asked;
    // Queued before close() is called, as close() does not return until the question has been
    // answered. The checks inside the lambda run while the box is still open.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        QCOMPARE(box->objectName(), QStringLiteral("unsavedChanges"));
        asked = box->text();
        box->button(QMessageBox::StandardButton(answer))->click();
    });
    QCOMPARE(window.close(), closed);
    QCOMPARE(asked, QStringLiteral("e16.DZK has unsaved changes."));
    // The file as openLetterA() wrote it. After Save it differs in the 16 bytes at 0x41 × 16 =
    // 1040, the place of A in a font file whose cells start at code 0.
    QByteArray expected(2032, '\0');
    if (saved)
        expected.replace(0x41 * 16, 16, e16Bits({ { 3, 4 } }));
    QCOMPARE(readFile(path), expected);
    // Discard closes the window without clearing the modified mark, so the mark depends on `saved`
    // and not on `closed`.
    QCOMPARE(window.isWindowModified(), !saved);
}

void TestViewerWindow::compareMarksTheDifferences()
{
    // Two images that differ in two glyphs of c16: 啊 (B0A1) and 阿 (B0A2).
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("a") && QDir(dir.path()).mkpath("b"));
    const QByteArray a = patternBytes(smallGroup().sampleBaseSize, 9);
    QByteArray b = a;
    // All eight pixels of one byte of 啊 are flipped here and a single pixel of 阿 in the next line,
    // so the test also shows that one pixel is enough for a glyph to differ.
    b[15 * 94 * 32 + 3] = char(~b.at(15 * 94 * 32 + 3));
    b[(15 * 94 + 1) * 32 + 30] = char(b.at((15 * 94 + 1) * 32 + 30) ^ 1);
    QVERIFY(writeFile(dir.filePath("a/ziku.bin"), a));
    QVERIFY(writeFile(dir.filePath("b/ziku.bin"), b));

    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString error;
    QVERIFY2(window.openImage(dir.filePath("a/ziku.bin"), &error), qPrintable(error));
    QVERIFY2(window.compareWith(dir.filePath("b/ziku.bin"), &error), qPrintable(error));
    // The count in the status bar's corner; the message says what to do
    // next, not the same again.
    QCOMPARE(window.comparisonText(), "2 glyphs differ from " + dir.filePath("b/ziku.bin"));
    QCOMPARE(window.statusBar()->currentMessage(),
             QStringLiteral("F7 goes to the next glyph that differs, Shift+F7 to the one before."));
    GlyphModel *model = window.glyphModel();
    // The set holds glyph indexes within the slot shown, not offsets and not rows of the filtered
    // view.
    QCOMPARE(model->differing(), (QSet<int> { 15 * 94, 15 * 94 + 1 }));
    QVERIFY(model->index(15 * 94).data(GlyphModel::DiffersRole).toBool());

    // The filter shows just those two.
    window.setOnlyDiffering(true);
    // The view's rows are counted after filtering, so each is mapped back to its row in the glyph
    // model, which is the glyph's index, before it is compared.
    QVector<int> shown;
    auto *filter = qobject_cast<QSortFilterProxyModel *>(window.glyphView()->model());
    QVERIFY(filter);
    for (int row = 0; row < filter->rowCount(); ++row)
        shown << filter->mapToSource(filter->index(row, 0)).row();
    QCOMPARE(shown, (QVector<int> { 15 * 94, 15 * 94 + 1 }));

    // Mended to match, a glyph no longer differs, at once.
    window.document()->setGlyph(0, 15 * 94, b.mid(15 * 94 * 32, 32));
    // The bytes came straight from `b` at 15 × 94 × 32, because c16 starts at byte 0 of the image.
    // The comparison followed setGlyph() by itself; compareWith() was not called again.
    QCOMPARE(model->differing(), QSet<int> { 15 * 94 + 1 });
}

void TestViewerWindow::findFieldAndZoom()
{
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString error;
    QVERIFY2(window.openImage(m_dir.filePath("ziku48.bin"), &error), qPrintable(error));
    window.slotList()->setCurrentRow(1); // c48
    auto *find = window.findChild<QLineEdit *>("find");
    QVERIFY(find);
    QTest::keyClicks(find, "B0A1");
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(window.glyphView()->currentIndex().row(), 15 * 94);
    // A letter from c48: the next slot that has it, e72.
    find->clear();
    QTest::keyClicks(find, "A");
    QTest::keyClick(find, Qt::Key_Return);
    // The search goes on from the slot shown: c48 has no A, and e72 (row 2) comes before e48 (row
    // 0), which would be reached only after going round.
    QCOMPARE(window.slotList()->currentRow(), 2);
    QCOMPARE(window.glyphView()->currentIndex().row(), 0x21);
    find->setText("☃");
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("ziku48.bin has no glyph for ☃"));

    // Ctrl and the wheel zoom the grid.
    const int before = window.zoom();
    // An angle delta of 120 is one notch of a common wheel and gives one step of zoom. The event
    // goes to the viewport, because that is the widget in which an item view receives its wheel
    // events.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.glyphView()->viewport(), &wheel);
    QCOMPARE(window.zoom(), before + 1);
}

void TestViewerWindow::savingAnImageSaysWhetherItStillMatches()
{
    QTemporaryDir dir;
    const QByteArray image = patternBytes(smallGroup().sampleBaseSize, 4);
    QVERIFY(writeFile(dir.filePath("ziku.bin"), image));
    ViewerWindow window;
    QString error;
    QVERIFY2(window.openImage(dir.filePath("ziku.bin"), &error), qPrintable(error));
    // The three calls used throughout to clear a glyph: find() makes it the current one in the
    // grid, editGlyph() opens the current index in the pane, and clearGlyph() acts on whatever the
    // pane has open.
    QVERIFY(window.find("B0A1"));
    window.editGlyph(window.glyphView()->currentIndex());
    window.editor()->clearGlyph();
    QVERIFY2(window.save(&error), qPrintable(error));
    // No font files beside it to compare with: only what is known here.
    QCOMPARE(window.statusBar()->currentMessage(),
             "Saved " + dir.filePath("ziku.bin") + ". Its glyphs differ from when it was opened.");
    QByteArray cleared = image;
    // 啊 is at 15 × 94 × 32 = 45120. Comparing the whole file shows that saving changed these 32
    // bytes and no others.
    cleared.replace(15 * 94 * 32, 32, QByteArray(32, '\0'));
    QCOMPARE(readFile(dir.filePath("ziku.bin")), cleared);

    // Going back past the saved state makes the document one to be saved again. The message then
    // judges the glyphs against those read at opening, not against the save before, so it says
    // they are as they were.
    window.undoStack()->undo();
    QVERIFY2(window.save(&error), qPrintable(error));
    QCOMPARE(window.statusBar()->currentMessage(),
             "Saved " + dir.filePath("ziku.bin") + ". Its glyphs are as they were when it was opened.");
    QCOMPARE(readFile(dir.filePath("ziku.bin")), image);
}

void TestViewerWindow::saveAsksWhenTheFileChangedOnDisk_data()
{
    QTest::addColumn<QString>("answer");

    QTest::newRow("save only the glyphs changed here") << "saveOverChanges";
    QTest::newRow("cancel") << "cancel";
}

void TestViewerWindow::saveAsksWhenTheFileChangedOnDisk()
{
    QFETCH(QString, answer);

    QTemporaryDir dir;
    const QString path = dir.filePath("ziku.bin");
    const QByteArray opened = patternBytes(smallGroup().sampleBaseSize, 12);
    QVERIFY(writeFile(path, opened));
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString error;
    QVERIFY2(window.openImage(path, &error), qPrintable(error));
    QVERIFY(window.find("B0A1"));
    window.editGlyph(window.glyphView()->currentIndex());
    window.editor()->clearGlyph();

    // Another program changes 阿 of c16 and A of e16 meanwhile.
    const int ah = 15 * 94 * 32, a = ah + 32, letter = smallSlots[5].imageOffset + 0x21 * 16;
    // With 32 bytes to a glyph, `ah` is 45120 and `a` is 45152: the other program touches the
    // direct neighbour of the glyph cleared here and one glyph of the last slot, but not the same
    // glyph.
    QByteArray onDisk = opened;
    onDisk.replace(a, 32, QByteArray(32, '\x5a'));
    onDisk.replace(letter, 16, QByteArray(16, '\x0f'));
    QVERIFY(writeFile(path, onDisk));

    const QString changed = path + " has been changed on disk since it was opened or last saved here";
    // Queued first, because save() stays inside the question until it is answered.
    answerNextBox(answer);
    const bool saved = window.save(&error);
    QCOMPARE(m_askedName, QStringLiteral("changedOnDisk"));
    QCOMPARE(m_asked, changed + ".");
    GlyphModel *model = window.glyphModel();
    auto shown = [&](int index) { return model->index(index).data(GlyphModel::BitsRole).toByteArray(); };
    if (answer == "cancel") {
        QVERIFY(!saved);
        // Cancel makes save() return false with an empty reason. The caller has no failure to
        // report, as the user chose this; the status bar alone says what became of the changes.
        QCOMPARE(error, QString()); // nothing more to say
        QCOMPARE(window.statusBar()->currentMessage(), "Not saved: " + changed + ". The changes made here are kept.");
        QCOMPARE(readFile(path), onDisk);
        QVERIFY(window.isWindowModified());
        // The cleared glyph is still there after the cancel, so the edit can be saved later.
        QCOMPARE(shown(15 * 94), QByteArray(32, '\0'));
        return;
    }
    QVERIFY2(saved, qPrintable(error));
    // What is expected is built from the bytes on disk, not from those opened: the other program's
    // two glyphs stay, and of ours just the 32 bytes of 啊 are laid over them.
    QByteArray expected = onDisk;
    expected.replace(ah, 32, QByteArray(32, '\0'));
    QCOMPARE(readFile(path), expected);
    QVERIFY(!window.isWindowModified());
    QCOMPARE(window.statusBar()->currentMessage(),
             "Saved " + path
                     + " over its changes on disk: only the glyphs changed here were written, and the glyphs shown "
                       "are read again from it. Its glyphs differ from when it was opened.");
    // The grid shows what the file holds now, the other program's 阿 too.
    QCOMPARE(shown(15 * 94), QByteArray(32, '\0'));
    QCOMPARE(shown(15 * 94 + 1), QByteArray(32, '\x5a'));

    // Undo goes on working, over what was read again.
    window.undoStack()->undo();
    // The undo step outlives the reading back. It restores 啊 as it was when opened and leaves 阿 as
    // the other program wrote it, since the step concerns 啊 alone.
    QVERIFY(window.isWindowModified());
    QCOMPARE(shown(15 * 94), opened.mid(ah, 32));
    QCOMPARE(shown(15 * 94 + 1), QByteArray(32, '\x5a'));
    // Queued to catch a question that should not come. If one did, Cancel would make save() fail
    // in the next line, and its name would show in `m_askedName`.
    answerNextBox("cancel");
    QVERIFY2(window.save(&error), qPrintable(error));
    QCOMPARE(m_askedName, QString()); // saved here last: nothing to ask
    // With 啊 back to its opened bytes the file equals what the other program had written, as that
    // program had left 啊 alone.
    QCOMPARE(readFile(path), onDisk);
}

void TestViewerWindow::saveOverAFileCutShort_data()
{
    QTest::addColumn<QString>("find");  // the glyph changed here
    QTest::addColumn<int>("slot");      // the slot it is in
    QTest::addColumn<qint64>("offset"); // where it is in the image

    QTest::newRow("a glyph before the new end") << "B0A1" << 0 << qint64(15 * 94 * 32);
    // Typed as a code, 0x41 is not found in slots 0 to 2, so the search from c16 comes to e32. Its
    // glyphs take 64 bytes, which puts A 0x21 × 64 = 2112 bytes into the slot, far behind byte
    // 100000.
    QTest::newRow("a glyph past the new end") << "0x41" << 3 << qint64(smallSlots[3].imageOffset + 0x21 * 64);
}

void TestViewerWindow::saveOverAFileCutShort()
{
    QFETCH(QString, find);
    QFETCH(int, slot);
    QFETCH(qint64, offset);

    QTemporaryDir dir;
    const QString path = dir.filePath("ziku.bin");
    const QByteArray opened = patternBytes(smallGroup().sampleBaseSize, 31);
    QVERIFY(writeFile(path, opened));
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString error;
    QVERIFY2(window.openImage(path, &error), qPrintable(error));
    QVERIFY(window.find(find));
    QCOMPARE(window.slotList()->currentRow(), slot);
    window.editGlyph(window.glyphView()->currentIndex());
    window.editor()->clearGlyph();

    // Another program cuts the file to 100000 bytes (0x186a0) meanwhile.
    const QByteArray cut = opened.left(100000);
    // Of c16, 100000 / 32 = 3125 glyphs are left, with the cut exactly on the border between two
    // glyphs. Nothing is left of slots 1 to 5.
    QVERIFY(writeFile(path, cut));
    answerNextBox("saveOverChanges");
    const bool saved = window.save(&error);
    QCOMPARE(m_askedName, QStringLiteral("changedOnDisk"));
    // A changed size is named in the question with both numbers. In the test before this one the
    // size stayed the same, and the question ended after its first sentence.
    QCOMPARE(m_asked,
             path
                     + " has been changed on disk since it was opened or last saved here. It was 1912832 bytes long "
                       "and is 100000 bytes now.");
    // The longer explanation is set as informative text, apart from the question, and it states
    // both outcomes tested below: the save that works and the one in which nothing is written.
    QCOMPARE(m_askedMore,
             QStringLiteral("It is shorter now: the glyphs past its new end are gone from it and stay gone, and a "
                            "glyph changed here that lies past it cannot be saved (then nothing is written). Save "
                            "only the glyphs changed here over the file as it is now, keeping what was changed on "
                            "disk? The glyphs shown are then read again from the file."));
    // `offset` tells the two rows apart. 45120 lies before the cut, while the glyph of e32 lies
    // behind it. To write that one would mean lengthening the file over a gap, so the save is
    // refused as a whole.
    if (offset >= cut.size()) {
        // Nothing written, nothing lost: the change stays here, unsaved.
        QVERIFY(!saved);
        const QString why = path + " is shorter now (100000 bytes) than when it was read: a glyph changed here, at 0x"
                + QString::number(offset, 16) + ", lies past its end. Nothing was written to it.";
        QCOMPARE(error, why);
        QCOMPARE(window.statusBar()->currentMessage(), why);
        QCOMPARE(readFile(path), cut);
        QVERIFY(window.isWindowModified());
        return;
    }
    QVERIFY2(saved, qPrintable(error));
    // The result starts from the cut file and keeps its length: saving over it writes the 32 bytes
    // of 啊 and doesn't bring back what was cut off.
    QByteArray expected = cut;
    expected.replace(int(offset), 32, QByteArray(32, '\0'));
    QCOMPARE(readFile(path), expected);
    QVERIFY(!window.isWindowModified());
    // The count for c16 is 8178 − 3125 = 5053. The slots behind it are missing whole, so for them
    // the full number of glyphs is given.
    QCOMPARE(window.statusBar()->currentMessage(),
             "Saved " + path
                     + " over its changes on disk: only the glyphs changed here were written, and the glyphs shown "
                       "are read again from it. Its glyphs differ from when it was opened. It is shorter than its "
                       "slots now (file ends at 0x186a0, inside slot 0 (c16.DZK): 5053 glyphs missing; file ends at "
                       "0x186a0, before slot 1 (c24.DZK): 8178 glyphs missing; file ends at 0x186a0, before slot 2 "
                       "(c32.DZK): 8178 glyphs missing; file ends at 0x186a0, before slot 3 (e32.DZK): 95 glyphs "
                       "missing; file ends at 0x186a0, before slot 4 (e24.DZK): 95 glyphs missing; file ends at "
                       "0x186a0, before slot 5 (e16.DZK): 95 glyphs missing): the glyphs past its end are not in "
                       "it, and saving does not make it longer.");
    // Said in a box too, as when a short file is opened.
    auto *box = window.findChild<QMessageBox *>("savedShort");
    QVERIFY(box);
    QCOMPARE(box->text(), window.statusBar()->currentMessage());
    box->close();
    // The grid shows the end: the glyphs past it crossed out.
    QVERIFY(!window.glyphModel()->index(3124).data(GlyphModel::MissingRole).toBool());
    // Index 3124 ends at byte 3125 × 32 = 100000, just inside the file, and 3125 begins there. The
    // model has therefore taken on the new length, not just the message.
    QVERIFY(window.glyphModel()->index(3125).data(GlyphModel::MissingRole).toBool());
}

void TestViewerWindow::saveSaysWhatVerifySays_data()
{
    QTest::addColumn<QString>("beside");      // what the folder holds besides the image: "all", "c16", "no base"
    QTest::addColumn<bool>("mend");           // 啊 differs from c16.DZK when opened, and is mended to it;
                                              // else 阿 is cleared
    QTest::addColumn<QString>("said");        // after "Saved @/small/ziku.bin."
    QTest::addColumn<QStringList>("options"); // of verify, beside --small small
    QTest::addColumn<int>("verified");        // its exit status

    // "@" stands for the temporary folder, whose name is not known until the test runs. The test
    // puts it in before comparing.
    const QString built = " the font files beside it and @/basefile/T2M.bin build";
    QTest::newRow("a glyph cleared") << "all" << false << " It differs from what" + built + ": c16.DZK: 阿 (B0A2)."
                                     << QStringList() << 1;
    QTest::newRow("a glyph mended to its font file")
            << "all" << true << " It is exactly what" + built + "." << QStringList() << 0;
    // Missing font files alone don't make the message a "differs": what is there is compared, and
    // the others are listed as missing. The program needs `--allow-missing` to come to the same
    // verdict and exit with 0.
    QTest::newRow("only c16.DZK beside it") << "c16" << true
                                            << " It is exactly what" + built
                    + ", with c24.DZK, c32.DZK, e32.DZK, e24.DZK, e16.DZK missing or short there."
                                            << QStringList { "--allow-missing" } << 0;
    // Without the base image there is nothing to build from, so the viewer falls back to comparing
    // with the glyphs it opened, while verify ends with 1.
    QTest::newRow("no base image: only what is known here")
            << "no base" << true << " Its glyphs differ from when it was opened." << QStringList() << 1;
}

void TestViewerWindow::saveSaysWhatVerifySays()
{
    QFETCH(QString, beside);
    QFETCH(bool, mend);
    QFETCH(QString, said);
    QFETCH(QStringList, options);
    QFETCH(int, verified);

    QTemporaryDir dir;
    const FontFixture fixture(dir.path());
    QVERIFY(fixture.create());
    const FontGroup &group = smallGroup();
    // mid(1) skips the first path, that of c16.DZK, so the font files of the other five slots are
    // removed. This has to happen before expectedImage() is asked for below, so that the image is
    // the one built from what is left.
    if (beside == "c16") {
        for (const QString &font : fixture.fontPaths(group).mid(1))
            QVERIFY(QFile::remove(font));
    }
    QByteArray image = fixture.expectedImage(group, fixture.fontPaths(group));
    const int ah = 15 * 94 * 32;
    // Taken before the byte below is flipped, so `font` holds 啊 as c16.DZK has it, and writing it
    // back mends the glyph.
    const QByteArray font = image.mid(ah, 32);
    if (mend)
        image[ah + 5] = char(~image.at(ah + 5));
    const QString path = fixture.imagePath(group);
    QVERIFY(writeFile(path, image));
    // Removed only after the image has been made from it; expectedImage() ran while it was still
    // in place.
    if (beside == "no base")
        QVERIFY(QFile::remove(fixture.basePath(group)));

    ViewerWindow window;
    QString error;
    QVERIFY2(window.openImage(path, &error), qPrintable(error));
    // The change goes through the session and not the editing pane. It still marks the window as
    // modified, and the last argument is the name the step is given.
    if (mend)
        window.session()->changeGlyph(0, 15 * 94, font, "Mend");
    else
        window.session()->changeGlyph(0, 15 * 94 + 1, QByteArray(32, '\0'), "Clear");
    QVERIFY(window.isWindowModified());
    QVERIFY2(window.save(&error), qPrintable(error));
    QCOMPARE(window.statusBar()->currentMessage(), "Saved " + path + "." + QString(said).replace("@", dir.path()));
    // And verify, started in the folder above, says the same.
    const ProgramRun run = runProgram(TYPELOOM_CLI, QStringList { "verify", "--small", "small" } + options, dir.path());
    // Run from the fixture's folder, so that "small" is the folder the image was saved in. The
    // viewer's message and the program's exit status are two judgements of the same file and have
    // to agree.
    QCOMPARE(run.exitCode, verified);
}

void TestViewerWindow::saveRefusedWhenThePathLeadsElsewhere()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("small") && QDir(dir.path()).mkpath("basefile"));
    const QString path = dir.filePath("small/ziku.bin"), base = dir.filePath("basefile/T2M.bin");
    // Both files have the same size and differ in content, so a write that went through the link
    // would show in the base image's bytes and the length alone could not tell the two apart.
    const QByteArray baseBytes = patternBytes(smallGroup().sampleBaseSize, 13);
    QVERIFY(writeFile(path, patternBytes(smallGroup().sampleBaseSize, 14)));
    QVERIFY(writeFile(base, baseBytes));
    ViewerWindow window;
    window.show();
    // Shortcuts are delivered to the active window, so a test that sends one with keySequence()
    // activates the window and waits for it; being exposed is not enough.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QString error;
    QVERIFY2(window.openImage(path, &error), qPrintable(error));
    QVERIFY(window.find("B0A1"));
    window.editGlyph(window.glyphView()->currentIndex());
    window.editor()->clearGlyph();

    // The image is made a link to the base image meanwhile; then Ctrl+S.
    QVERIFY(QFile::remove(path) && QFile::link(base, path));
    // This box offers no choice, just Ok. It has to be queued before the keys are sent, since the
    // shortcut runs the save and with it the blocking box.
    answerNextBox("ok");
    QTest::keySequence(&window, QKeySequence::Save);
    const QString why = path + " is no longer the file that was opened: it now leads to " + base
            + ". Nothing was written.";
    QCOMPARE(m_asked, why);
    QCOMPARE(window.statusBar()->currentMessage(), why);
    // The save followed neither the link nor replaced it: the base image has its old bytes, the
    // path is still a link, and the cleared glyph is kept in the window as unsaved.
    QCOMPARE(readFile(base), baseBytes);
    QVERIFY(QFileInfo(path).isSymLink());
    QVERIFY(window.isWindowModified());
    QCOMPARE(window.glyphModel()->index(15 * 94).data(GlyphModel::BitsRole).toByteArray(), QByteArray(32, '\0'));
}

void TestViewerWindow::saveFailureSaysWhy()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ziku.bin");
    const QByteArray image = patternBytes(smallGroup().sampleBaseSize, 15);
    QVERIFY(writeFile(path, image));
    ViewerWindow window;
    QString error;
    QVERIFY2(window.openImage(path, &error), qPrintable(error));
    QVERIFY(window.find("B0A1"));
    window.editGlyph(window.glyphView()->currentIndex());
    window.editor()->clearGlyph();
    // Starts as true so that the check after the block can pass only if save() ran and returned
    // false.
    bool saved = true;
    {
        // The write stops short in the second chunk.
        FileSizeLimit tooSmall(100000);
        // The limit holds for the object's lifetime, and the block keeps that to the one save: the
        // checks and the tests after it must not run under it. Where it cannot be set, the test is
        // skipped, as the save would simply succeed.
        if (!tooSmall.active())
            QSKIP("the file size limit cannot be set here");
        saved = window.save(&error);
    }
    QVERIFY(!saved);
    QCOMPARE(error, "writing " + path + " failed: File too large");
    QCOMPARE(window.statusBar()->currentMessage(), error);
    QVERIFY(window.isWindowModified());
    // 100000 bytes were allowed for an image of 1912832, and still the old file is whole to the
    // last byte: a write that stops half way must not cost the user the file.
    QCOMPARE(readFile(path), image);
}

void TestViewerWindow::saveAsWritesACopy_data()
{
    QTest::addColumn<QString>("target"); // "@" stands for the folder
    QTest::addColumn<QString>("error");  // empty when the copy is written

    QTest::newRow("a new file") << "@/copy.bin" << QString();
    QTest::newRow("over another file") << "@/other.bin" << QString();
    // Saving a copy over the file that is open is refused and referred to Save, which has its own
    // checks for changes on disk.
    QTest::newRow("the file open") << "@/ziku.bin"
                                   << "@/ziku.bin is the file open: save it with Save";
    // The same file under another name. Comparing the two paths as text would not notice it, so
    // this row holds the check to where the path leads.
    QTest::newRow("a link to the file open") << "@/link.bin"
                                             << "@/link.bin is the file open: save it with Save";
    QTest::newRow("a missing folder") << "@/missing/copy.bin"
                                      << "writing @/missing/copy.bin failed: No such file or directory";
    QTest::newRow("a folder where a file is expected") << "@/folder"
                                                       << "@/folder is not a regular file";
    // The copy takes its unchanged bytes from the file on disk, so when that file is no longer the
    // one opened, no copy is made of it.
    QTest::newRow("the file open changed on disk")
            << "@/copy.bin"
            << "@/ziku.bin has been changed on disk since it was opened or last saved here: nothing was written "
               "to @/copy.bin";
}

void TestViewerWindow::saveAsWritesACopy()
{
    QFETCH(QString, target);
    QFETCH(QString, error);

    QTemporaryDir dir;
    target.replace("@", dir.path());
    error.replace("@", dir.path());
    const QString path = dir.filePath("ziku.bin");
    const QByteArray image = patternBytes(smallGroup().sampleBaseSize, 18);
    const QByteArray other = patternBytes(1000, 19);
    QVERIFY(writeFile(path, image));
    QVERIFY(writeFile(dir.filePath("other.bin"), other));
    // Made for every row, though one row uses it: the link has to exist before that row's save and
    // does no harm to the others.
    QVERIFY(QFile::link(path, dir.filePath("link.bin")));
    QVERIFY(QDir(dir.path()).mkpath("folder"));
    ViewerWindow window;
    QString reason;
    QVERIFY2(window.openImage(path, &reason), qPrintable(reason));
    // 啊 cleared: the copy has it cleared, and every other byte as the file.
    QVERIFY(window.find("B0A1"));
    window.editGlyph(window.glyphView()->currentIndex());
    window.editor()->clearGlyph();
    QByteArray expected = image;
    expected.replace(15 * 94 * 32, 32, QByteArray(32, '\0'));
    QByteArray changedOnDisk = image;
    // Looked up by the row's name, so the name in the table and the one here have to be changed
    // together. One byte more is enough to count as a change on disk.
    if (QTest::currentDataTag() == QByteArray("the file open changed on disk")) {
        // Another program made it a byte longer.
        changedOnDisk += '\x5a';
        QVERIFY(writeFile(path, changedOnDisk));
    }
    // Read before the save for comparison afterwards. A target that does not exist yet, or is a
    // folder, gives an empty array, and the check below skips both.
    const QByteArray targetBefore = QFileInfo(target).isFile() ? readFile(target) : QByteArray();

    const bool saved = window.saveAs(target, &reason);
    if (!error.isEmpty()) {
        QVERIFY(!saved);
        QCOMPARE(reason, error);
        QCOMPARE(window.statusBar()->currentMessage(), error);
        QCOMPARE(readFile(path), changedOnDisk);
        // isFile() follows links, so the link to the open file has to be left out by hand; that
        // file itself has been compared in the line before.
        if (QFileInfo(target).isFile() && !QFileInfo(target).isSymLink())
            QCOMPARE(readFile(target), targetBefore);
        QVERIFY(window.isWindowModified());
        // A failed copy leaves the session on the file it had, so the next Save still writes where
        // the user expects.
        QCOMPARE(window.session()->fontDocument().path(), path);
        return;
    }
    QVERIFY2(saved, qPrintable(reason));
    QCOMPARE(readFile(target), expected);
    QCOMPARE(readFile(path), image);
    QCOMPARE(window.statusBar()->currentMessage(), "Saved " + path + " as " + target + "; " + path + " is as it was.");
    QVERIFY(!window.isWindowModified());
    // "[*]" is Qt's placeholder for the modified mark; windowTitle() returns it unresolved whether
    // or not the mark is showing.
    QCOMPARE(window.windowTitle(), QFileInfo(target).fileName() + "[*] — Typeloom Viewer");
    // The copy is the file open now: saving writes it, not the first.
    window.editor()->transformGlyph(GlyphTransform::Invert);
    // 啊 was cleared, so inverting it gives 32 bytes of 0xff. They have to turn up in the copy,
    // while the first file keeps the bytes it had at the start.
    QVERIFY(window.save(&reason));
    expected.replace(15 * 94 * 32, 32, QByteArray(32, '\xff'));
    QCOMPARE(readFile(target), expected);
    QCOMPARE(readFile(path), image);
}

void TestViewerWindow::compareOnlyTheSameFontFile_data()
{
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("compared");
    QTest::addColumn<QString>("message"); // "@" stands for the folder; empty when they cannot be compared
    QTest::addColumn<QString>("error");

    QTest::newRow("c16.DZK with c24.DZK")
            << "c16.DZK"
            << "c24.DZK" << QString()
            << "@/c16.DZK and @/c24.DZK have nothing in common: no slot of one is in the other";
    // The two images belong to different groups, whose slots differ in name and size, so being an
    // image of the same kind of device is not enough for a comparison.
    QTest::newRow("ziku.bin with ziku48.bin")
            << "ziku.bin"
            << "ziku48.bin" << QString()
            << "@/ziku.bin and @/ziku48.bin have nothing in common: no slot of one is in the other";
    QTest::newRow("c16.DZK with a file its name does not name: taken as c16")
            << "c16.DZK"
            << "old.bin"
            << "1 glyph differs from @/old.bin" << QString();
    // One slot in common is enough: c16 of the image is compared with the file, and the other five
    // slots don't count as differences.
    QTest::newRow("ziku.bin with its c16.DZK") << "ziku.bin"
                                               << "c16.DZK"
                                               << "No glyph differs from @/c16.DZK" << QString();
}

void TestViewerWindow::compareOnlyTheSameFontFile()
{
    QFETCH(QString, opened);
    QFETCH(QString, compared);
    QFETCH(QString, message);
    QFETCH(QString, error);

    // c16.DZK is c16 of ziku.bin; old.bin is c16.DZK with one glyph changed.
    QTemporaryDir dir;
    const QByteArray image = patternBytes(smallGroup().sampleBaseSize, 16);
    // Slot 0 starts the image, and `sourceSize` bytes from there are the content of its font file.
    const QByteArray c16 = image.mid(0, smallSlots[0].sourceSize);
    QByteArray old = c16;
    // Byte 100 belongs to glyph 100 / 32 = 3, so exactly one glyph of old.bin differs.
    old[100] = char(~old.at(100));
    QVERIFY(writeFile(dir.filePath("ziku.bin"), image));
    QVERIFY(writeFile(dir.filePath("ziku48.bin"), patternBytes(largeGroup().sampleBaseSize, 17)));
    QVERIFY(writeFile(dir.filePath("c16.DZK"), c16));
    QVERIFY(writeFile(dir.filePath("old.bin"), old));
    QVERIFY(writeFile(dir.filePath("c24.DZK"), image.mid(smallSlots[1].imageOffset, smallSlots[1].sourceSize)));

    ViewerWindow window;
    QString reason;
    QVERIFY2(window.openImage(dir.filePath(opened), &reason), qPrintable(reason));
    // compareWith() returns true also when no glyph differs; false is kept for files that cannot
    // be compared, and then no comparison is left running.
    QCOMPARE(window.compareWith(dir.filePath(compared), &reason), error.isEmpty());
    if (error.isEmpty()) {
        QCOMPARE(window.comparisonText(), QString(message).replace("@", dir.path()));
        // The count only in the corner, never twice.
        QCOMPARE(window.statusBar()->currentMessage(),
                 message.startsWith("No glyph")
                         ? QString()
                         : QStringLiteral("F7 goes to the next glyph that differs, Shift+F7 to the one before."));
    } else {
        QCOMPARE(reason, QString(error).replace("@", dir.path()));
        QCOMPARE(window.comparisonText(), QString());
        QVERIFY(window.glyphModel()->differing().isEmpty());
    }
}

void TestViewerWindow::compareWithAFolder_data()
{
    QTest::addColumn<QString>("inPlace"); // what b/ziku.bin is: "image", "pipe", "folder", "nothing"
    QTest::addColumn<QString>("said");    // the count compared, or the reason nothing was; @ stands for the folder

    const QString notAFile = "@/b/ziku.bin is not a regular file (it is a folder, pipe, device or socket), so there "
                             "is no image in @/b to compare with: choose a folder that holds ziku.bin as a file, or "
                             "the image itself with File → Compare with….";
    // The folder holds a c16.DZK as well, which would show no difference. One glyph differing from
    // `b/ziku.bin` therefore proves that the image was chosen before the font files.
    QTest::newRow("its image") << "image"
                               << "1 glyph differs from @/b/ziku.bin";
    // A usable c16.DZK lies in the same folder in this row and the next, yet it is not taken
    // instead. Something unusable in the image's place is reported, so that the user doesn't get a
    // comparison with files not meant.
    QTest::newRow("a pipe in the image's place") << "pipe" << notAFile;
    QTest::newRow("a folder in the image's place") << "folder" << notAFile;
    QTest::newRow("no image: its font files") << "nothing"
                                              << "No glyph differs from @/b";
}

void TestViewerWindow::compareWithAFolder()
{
    QFETCH(QString, inPlace);
    QFETCH(QString, said);

    // b holds c16.DZK as a/ziku.bin has it; b's image differs in 啊.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("a") && QDir(dir.path()).mkpath("b"));
    const QByteArray a = patternBytes(smallGroup().sampleBaseSize, 32);
    QVERIFY(writeFile(dir.filePath("a/ziku.bin"), a));
    QVERIFY(writeFile(dir.filePath("b/c16.DZK"), a.left(smallSlots[0].sourceSize)));
    const QString image = dir.filePath("b/ziku.bin");
    if (inPlace == "image") {
        QByteArray b = a;
        b[15 * 94 * 32] = char(~b.at(15 * 94 * 32));
        QVERIFY(writeFile(image, b));
    } else if (inPlace == "pipe") {
#ifdef Q_OS_UNIX
        // Opening a pipe for reading waits until somebody writes to it, and nobody does here. So
        // the kind of file has to be found out before it is opened, or this row would hang and not
        // fail.
        QCOMPARE(mkfifo(QFile::encodeName(image).constData(), 0600), 0);
#else
        QSKIP("no named pipes here");
#endif
    } else if (inPlace == "folder") {
        QVERIFY(QDir(dir.path()).mkpath("b/ziku.bin"));
    }

    ViewerWindow window;
    QString error;
    QVERIFY2(window.openImage(dir.filePath("a/ziku.bin"), &error), qPrintable(error));
    const bool compared = window.compareWith(dir.filePath("b"), &error);
    said.replace("@", dir.path());
    if (inPlace == "pipe" || inPlace == "folder") {
        QVERIFY(!compared);
        QCOMPARE(error, said);
        QVERIFY(!window.session()->comparison().isComparing());
        return;
    }
    QVERIFY2(compared, qPrintable(error));
    QCOMPARE(window.comparisonText(), said);
}

void TestViewerWindow::fileByAnotherNameTakenBySize_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("asked");       // the question, or the warning; @ stands for the folder
    QTest::addColumn<QStringList>("offered"); // the groups offered, the one its size is chosen
    QTest::addColumn<QString>("opened");      // the first slot once chosen; empty when not opened
    QTest::addColumn<QString>("asSmall");     // the reason --group small is refused, or empty
    QTest::addColumn<QString>("asLarge");     // the same for --group large

    const QString notNamed = "copy.bin is not named ziku.bin or ziku48.bin.";
    // Both groups' slots end before byte 2752512, the small at 1909488 and the large at 2712384,
    // so both can be chosen. The brackets are added by the test and mark the entry selected when
    // the dialog opens.
    QTest::newRow("the large group's size") << qint64(2752512)
                                            << notNamed
                    + " At 2752512 bytes it is the size of a large image (ziku48.bin). Which "
                      "image is it?" << QStringList { "small (ziku.bin)", "[large (ziku48.bin)]" }
                                            << "0  e48.DZK  24×48" << QString() << QString();
    // 1912832 is less than the 2712384 bytes the large group needs, so one entry is offered, and
    // the same group named outright is refused with the reason in the last column.
    QTest::newRow("the small group's size")
            << qint64(1912832)
            << notNamed
                    + " At 1912832 bytes it is the size of a small image (ziku.bin); the other group's slots end "
                      "past its end. Open it as that?"
            << QStringList { "[small (ziku.bin)]" } << "0  c16.DZK  16×16" << QString()
            << "@/copy.bin is 1912832 bytes long, but the large group's slots end at 2712384 bytes: it cannot be "
               "that group's image. Its size is the small group's (--group small).";
    // One byte short of the small group's slots, which end at 1909488: the border itself is
    // tested. An empty list means that the window shows a plain warning and has nothing to choose
    // from.
    QTest::newRow("shorter than either group's slots")
            << qint64(1909487)
            << "copy.bin is not named ziku.bin or ziku48.bin, and at 1909487 bytes it is shorter than either image's "
               "slots (those of ziku.bin end at 1909488 bytes, those of ziku48.bin at 2712384): it is not opened. If "
               "it is an image cut short, name it ziku.bin or ziku48.bin to see what it holds."
            << QStringList() << QString()
            << "@/copy.bin is 1909487 bytes long, but the small group's slots end at 1909488 bytes: it cannot be "
               "that group's image. It is shorter than either group's slots: if it is an image cut short, name it "
               "ziku.bin to see what it holds."
            << "@/copy.bin is 1909487 bytes long, but the large group's slots end at 2712384 bytes: it cannot be "
               "that group's image. It is shorter than either group's slots: if it is an image cut short, name it "
               "ziku48.bin to see what it holds.";
}

void TestViewerWindow::fileByAnotherNameTakenBySize()
{
    QFETCH(qint64, size);
    QFETCH(QString, asked);
    QFETCH(QStringList, offered);
    QFETCH(QString, opened);
    QFETCH(QString, asSmall);
    QFETCH(QString, asLarge);

    QTemporaryDir dir;
    const QString path = dir.filePath("copy.bin");
    QVERIFY(writeFile(path, patternBytes(size, 33)));
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Dropped onto the window, as a user opens it: the question is read and
    // answered with the group chosen.
    QString question;
    QStringList groups;
    // The drop below doesn't return until the dialog is closed, so the answer waits on the timer.
    // Two kinds of dialog can come up, the choice of a group and the warning, and whichever it is
    // leaves its text in `question`.
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<QInputDialog *>(modal)) {
            question = dialog->labelText();
            // The entry selected is marked before accept(), which then takes it, so `opened` in
            // the table is the first slot of the group suggested by the size.
            for (const QString &item : dialog->comboBoxItems())
                groups << (item == dialog->textValue() ? "[" + item + "]" : item);
            dialog->accept();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            question = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    QMimeData dropped;
    dropped.setUrls({ QUrl::fromLocalFile(path) });
    // A drop is first offered and then made. The window has to accept the first event, or a real
    // drag would not get as far as the second.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    // The question is asked and answered inside this sendEvent() call, which is why `question` and
    // `groups` can be compared right after it.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    QCOMPARE(question, asked);
    QCOMPARE(groups, offered);
    // An empty list of slots stands for a file that was not opened; otherwise the first slot tells
    // which group the image was taken for.
    QCOMPARE(window.slotList()->count() > 0 ? window.slotList()->item(0)->text() : QString(), opened);

    // Named on the command line, a group whose slots end past the file's end
    // is refused.
    for (const auto &group :
         { qMakePair(QStringLiteral("small"), asSmall), qMakePair(QStringLiteral("large"), asLarge) }) {
        // A window of its own for each group, so that neither a file opened before nor its reason
        // can influence the result.
        ViewerWindow other;
        QString error;
        QCOMPARE(other.openPath(path, group.first, QString(), &error), group.second.isEmpty());
        QCOMPARE(error, QString(group.second).replace("@", dir.path()));
    }
}

void TestViewerWindow::differenceCountFollowsEdits()
{
    // b/ziku.bin differs from a/ziku.bin in 啊 and 阿 of c16 and A of e16.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("a") && QDir(dir.path()).mkpath("b"));
    const QByteArray a = patternBytes(smallGroup().sampleBaseSize, 18);
    QByteArray b = a;
    for (qint64 at :
         { qint64(15 * 94 * 32), qint64((15 * 94 + 1) * 32 + 5), qint64(smallSlots[5].imageOffset + 0x21 * 16) })
        b[int(at)] = char(~b.at(int(at)));
    QVERIFY(writeFile(dir.filePath("a/ziku.bin"), a));
    QVERIFY(writeFile(dir.filePath("b/ziku.bin"), b));
    const QString other = dir.filePath("b/ziku.bin");

    ViewerWindow window;
    QString error;
    QVERIFY2(window.openImage(dir.filePath("a/ziku.bin"), &error), qPrintable(error));
    QVERIFY2(window.compareWith(other, &error), qPrintable(error));
    // The count spans the whole image, two glyphs in c16 and one in e16, while differing() of the
    // model below speaks of the slot shown.
    QCOMPARE(window.comparisonText(), "3 glyphs differ from " + other);

    // A glyph of c16 cleared, undone, redone.
    QVERIFY(window.find("B0A3"));
    window.editGlyph(window.glyphView()->currentIndex());
    window.editor()->clearGlyph();
    // B0A3 was equal in both images, so clearing it adds one. Undo and redo go through the same
    // count, which comes back to 3 and then to 4 without a new comparison.
    QCOMPARE(window.comparisonText(), "4 glyphs differ from " + other);
    QCOMPARE(window.glyphModel()->differing(), (QSet<int> { 15 * 94, 15 * 94 + 1, 15 * 94 + 2 }));
    QUndoStack *undo = window.undoStack();
    undo->undo();
    QCOMPARE(window.comparisonText(), "3 glyphs differ from " + other);
    undo->redo();
    QCOMPARE(window.comparisonText(), "4 glyphs differ from " + other);

    // Every glyph of e16 moved: all 95 differ; undone, only A again.
    window.slotList()->setCurrentRow(5);
    window.moveSlot(0, 1);
    // The 3 of c16, with 啊 and 阿 and the glyph cleared above, plus all 95 of e16 make 98.
    QCOMPARE(window.comparisonText(), "98 glyphs differ from " + other);
    undo->undo();
    QCOMPARE(window.comparisonText(), "4 glyphs differ from " + other);
    QCOMPARE(window.glyphModel()->differing(), QSet<int> { 0x21 });

    // A mended to match: one fewer.
    window.document()->setGlyph(5, 0x21, b.mid(smallSlots[5].imageOffset + 0x21 * 16, 16));
    // A was the last glyph of e16 to differ, so the three of c16 are left.
    QCOMPARE(window.comparisonText(), "3 glyphs differ from " + other);
}

void TestViewerWindow::failedOpenKeepsTheDocument()
{
    ViewerWindow window;
    QString error;
    QVERIFY2(window.openImage(m_dir.filePath("ziku48.bin"), &error), qPrintable(error));
    // A slot other than the first is chosen, so that a failed open which reset the selection would
    // be noticed below.
    window.slotList()->setCurrentRow(3); // e96: 95 glyphs

    // A font file that is there but cannot be read.
    QTemporaryDir dir;
    const QString unreadable = dir.filePath("c16.DZK");
    QVERIFY(writeFile(unreadable, QByteArray(smallSlots[0].sourceSize, '\0')));
    // A temporary folder is open to its owner alone. It is opened up so that the refusal comes
    // from the file, whose permissions are all taken away in the next line.
    QVERIFY(openToEveryone(dir.path()));
    QVERIFY(QFile::setPermissions(unreadable, QFileDevice::Permissions()));
    {
        // Root may read a file whatever its permission bits say, so the open is tried while this
        // object is in scope. The scope ends before the checks.
        UnprivilegedFiles unprivileged;
        QVERIFY(!window.openPath(unreadable, QString(), QString(), &error));
    }
    QCOMPARE(error, unreadable + ": Permission denied");

    QCOMPARE(window.document()->document().path(), m_dir.filePath("ziku48.bin"));
    QCOMPARE(window.windowTitle(), QStringLiteral("ziku48.bin[*] — Typeloom Viewer"));
    QCOMPARE(window.slotList()->count(), 4);
    QCOMPARE(window.slotList()->currentRow(), 3);
    GlyphModel *model = window.glyphModel();
    // Not just the title and the list: the model still shows slot 3, and its last glyph can still
    // be read, all 576 bytes of it.
    QCOMPARE(model->source(), 3);
    QCOMPARE(model->rowCount(), 95);
    QCOMPARE(model->index(94).data(GlyphModel::BitsRole).toByteArray(), QByteArray(576, '\x01'));
}

void TestViewerWindow::editsThatChangeNothingRecordNothing()
{
    QTemporaryDir dir;
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(openLetterA(window, dir.filePath("e16.DZK")));
    QUndoStack *undo = window.undoStack();

    // On an empty glyph of an empty slot: erasing, nudging, moving the slot.
    stroke(window.editor(), Qt::RightButton, { { 1, 1 }, { 2, 1 } });
    QTest::keyClick(window.editor(), Qt::Key_Right);
    // Three kinds of edit that find no ink to work on. The moved slot says so in the status bar,
    // and none of them leaves a step that the user would have to undo without seeing a change.
    window.moveSlot(1, 0);
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("No glyph of e16.DZK has ink: nothing moved."));
    QCOMPARE(undo->count(), 0);
    QVERIFY(!window.isWindowModified());

    // Ink where there is ink already.
    stroke(window.editor(), Qt::LeftButton, { { 3, 3 } });
    QCOMPARE(undo->count(), 1);
    // Marks the state after the first stroke as saved, without writing a file, so that the
    // modified mark can be watched from here on.
    undo->setClean();
    // Drawing over ink adds no step. The clearing after it does and becomes step 2, and the undo
    // then returns to the clean state at index 1.
    stroke(window.editor(), Qt::LeftButton, { { 3, 3 } });
    window.editor()->clearGlyph();
    undo->undo();
    stroke(window.editor(), Qt::LeftButton, { { 3, 3 } });
    QCOMPARE(undo->count(), 2); // the stroke and the clearing, undone
    // The last stroke drew over ink again. Had it been pushed, it would have dropped the undone
    // clearing and the clean state would be left; so an index of 1 of 2 shows that redo is still
    // possible.
    QCOMPARE(undo->index(), 1);
    QVERIFY(!window.isWindowModified());
}

void TestViewerWindow::bothRedoShortcuts_data()
{
    QTest::addColumn<QString>("keys");

    QTest::newRow("Ctrl+Shift+Z") << "Ctrl+Shift+Z";
    QTest::newRow("Ctrl+Y") << "Ctrl+Y";
}

void TestViewerWindow::bothRedoShortcuts()
{
    QFETCH(QString, keys);

    QTemporaryDir dir;
    ViewerWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(openLetterA(window, dir.filePath("e16.DZK")));
    stroke(window.editor(), Qt::LeftButton, { { 2, 5 }, { 3, 5 } });
    QTest::keySequence(&window, QKeySequence::Undo);
    QCOMPARE(window.undoStack()->index(), 0);
    // Both rows have to work on each platform, whichever of the two keys Qt itself binds to Redo
    // there.
    QTest::keySequence(&window, QKeySequence(keys));
    QCOMPARE(window.undoStack()->index(), 1);
    QCOMPARE(window.glyphModel()->index(0x21).data(GlyphModel::BitsRole).toByteArray(),
             e16Bits({ { 2, 5 }, { 3, 5 } }));

    // Each key once: an action that has one twice reacts to neither.
    for (QAction *action : window.findChildren<QAction *>()) {
        // `&Redo` is compared with what redoKeys() makes of this platform's own bindings. The loop
        // then looks at each action of the window, because Qt treats a key bound twice as
        // ambiguous and triggers nothing.
        if (action->text() == "&Redo")
            QCOMPARE(action->shortcuts(), redoKeys(QKeySequence::keyBindings(QKeySequence::Redo)));
        const QList<QKeySequence> shortcuts = action->shortcuts();
        for (const QKeySequence &key : shortcuts)
            QVERIFY2(shortcuts.count(key) == 1, qPrintable(action->text() + " " + key.toString()));
    }
}

void TestViewerWindow::redoKeysEachOnce_data()
{
    QTest::addColumn<QString>("platform"); // its redo keys, as QKeySequence::keyBindings() gives them
    QTest::addColumn<QString>("keys");

    QTest::newRow("X11 and macOS") << "Ctrl+Shift+Z"
                                   << "Ctrl+Shift+Z, Ctrl+Y";
    // The two fixed keys come first, then what else the platform has, in its order. Ctrl+Y and
    // Ctrl+Shift+Z are in the given list as well and must not turn up a second time.
    QTest::newRow("Windows") << "Ctrl+Y, Alt+Shift+Backspace, Ctrl+Shift+Z"
                             << "Ctrl+Shift+Z, Ctrl+Y, Alt+Shift+Backspace";
    QTest::newRow("none") << ""
                          << "Ctrl+Shift+Z, Ctrl+Y";
}

void TestViewerWindow::redoKeysEachOnce()
{
    QFETCH(QString, platform);
    QFETCH(QString, keys);

    QList<QKeySequence> given;
    // Splitting an empty text would give one empty part, and with it an empty key sequence.
    // Skipping it makes the "none" row a truly empty list.
    for (const QString &key : platform.split(", ", Qt::SkipEmptyParts))
        given << QKeySequence(key);
    QStringList got;
    for (const QKeySequence &key : redoKeys(given))
        got << key.toString();
    QCOMPARE(got.join(", "), keys);
}

void TestViewerWindow::sampleTextIsTheDevicesLine_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("first"); // the first line's fonts
    QTest::addColumn<int>("height");    // of a glyph of that line

    // e48 and c48 have the same height and are drawn together as one line, so both rows expect the
    // same first line. e72 and e96 have no partner of their height and stand alone.
    QTest::newRow("e48, with c48") << 0 << "c48.DZK+e48.DZK" << 48;
    QTest::newRow("c48, with e48") << 1 << "c48.DZK+e48.DZK" << 48;
    QTest::newRow("e72, alone") << 2 << "e72.DZK" << 72;
    QTest::newRow("e96, alone") << 3 << "e96.DZK" << 96;
}

void TestViewerWindow::sampleTextIsTheDevicesLine()
{
    QFETCH(int, slot);
    QFETCH(QString, first);
    QFETCH(int, height);
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString error;
    QVERIFY2(window.openImage(m_dir.filePath("ziku48.bin"), &error), qPrintable(error));
    window.slotList()->setCurrentRow(slot);
    auto *pane = window.findChild<SampleTextPane *>();
    QVERIFY(pane);
    // After the line for the slot shown come the four fonts one by one, in the same order in each
    // row.
    QCOMPARE(pane->lines(), QStringList({ first, "e48.DZK", "c48.DZK", "e72.DZK", "e96.DZK" }));

    // The first line is drawn at half the zoom, and the pane shows it whole,
    // at the zoom the window opens with and zoomed in.
    auto *area = window.findChild<QScrollArea *>("sampleArea");
    QVERIFY(area);
    for (const int zoom : { window.zoom(), 6 }) {
        window.setZoom(zoom);
        // The new zoom changes the layout through posted events. Without handling them here, the
        // viewport's height would still be the one from before.
        QCoreApplication::processEvents();
        // At zoom 6 the scale is 3, so e96 needs 96 × 3 = 288 pixels and e48 needs 144. qMax()
        // keeps the scale at 1 when the zoom is 1, where the division gives 0.
        const int scale = qMax(1, zoom / 2);
        QVERIFY2(area->viewport()->height() >= height * scale,
                 qPrintable(QStringLiteral("%1 at zoom %2").arg(area->viewport()->height()).arg(zoom)));
    }
}

void TestViewerWindow::exportShownSlotAsBdf()
{
    ViewerWindow window;
    QString error;
    QVERIFY2(window.openImage(m_dir.filePath("ziku48.bin"), &error), qPrintable(error));
    window.slotList()->setCurrentRow(0); // e48: every glyph has ink
    // An edit not saved yet goes into the font: A cleared.
    window.document()->setGlyph(0, 0x21, QByteArray(144, '\0'));
    QTemporaryDir dir;
    const QString target = dir.filePath("e48.bdf");
    QString message;
    // The 224 glyphs stand for codes 0x20 to 0xff. Of these 95, up to 0x7e, are characters of
    // ASCII; A is empty now, so 94 are exported, and the list of glyphs without a character begins
    // with 0x7f.
    QVERIFY2(window.exportBdf(target, &message), qPrintable(message));
    QVERIFY2(message.startsWith(target
                                + ": 94 glyphs from e48.DZK, 1 empty left out; glyphs with ink left out, as "
                                  "no character stands for them: 0x7f 0x80 "),
             qPrintable(message));
    QCOMPARE(window.statusBar()->currentMessage(), message);
    const QByteArray bdf = readFile(target);
    QVERIFY(bdf.startsWith("STARTFONT 2.1\n"));
    // The count in the header and the glyphs have to agree: 65 is A, cleared and left out, and 66
    // is B, the first after it to be present.
    QVERIFY(bdf.contains("\nCHARS 94\n"));
    QVERIFY(!bdf.contains("\nENCODING 65\n"));
    QVERIFY(bdf.contains("\nENCODING 66\n"));
    QVERIFY(bdf.endsWith("ENDFONT\n"));

    // Never over the image the glyphs come from; nothing is written.
    const QByteArray image = readFile(m_dir.filePath("ziku48.bin"));
    // The image is still needed as the source of the glyphs and holds them in another format. The
    // refusal is checked by its bytes, as other tests open the same file.
    QVERIFY(!window.exportBdf(m_dir.filePath("ziku48.bin"), &message));
    QCOMPARE(message, QStringLiteral("cannot write %1: the glyphs come from it").arg(m_dir.filePath("ziku48.bin")));
    QCOMPARE(readFile(m_dir.filePath("ziku48.bin")), image);

    // File → Export as BDF…, one item per format.
    QStringList exportItems;
    // The actions are looked for by text over the whole window, so a second export item would show
    // up here in whatever menu it was put.
    for (const QAction *action : window.findChildren<QAction *>()) {
        if (action->text().startsWith("Export as"))
            exportItems << action->text();
    }
    QCOMPARE(exportItems, QStringList { "Export as &BDF…" });
}

void TestViewerWindow::toolsEachOneStep()
{
    QTemporaryDir dir;
    ViewerWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(openLetterA(window, dir.filePath("e16.DZK")));
    GlyphEditor *editor = window.editor();
    auto glyph = [&] { return window.glyphModel()->index(0x21).data(GlyphModel::BitsRole).toByteArray(); };
    // Chooses a tool as the menu does, by triggering its action. The action's object name ends in
    // the number of the enum value, which ties the two together.
    auto chooseTool = [&](GlyphTool tool) {
        auto *action = window.findChild<QAction *>(QStringLiteral("tool%1").arg(int(tool)));
        QVERIFY(action);
        action->trigger();
        QCOMPARE(editor->tool(), tool);
    };

    // A line dragged through other pixels: its ends count.
    chooseTool(GlyphTool::Line);
    stroke(editor, Qt::LeftButton, { { 0, 0 }, { 5, 1 }, { 7, 7 } });
    QCOMPARE(glyph(), e16Bits({ { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 }, { 5, 5 }, { 6, 6 }, { 7, 7 } }));
    // The right button: a filled box of paper.
    chooseTool(GlyphTool::FilledRectangle);
    // The corners are given from bottom right to top left, so the order of the drag must not
    // matter. Of the diagonal, the pixels 2 to 5 are erased and four remain.
    stroke(editor, Qt::RightButton, { { 5, 5 }, { 2, 2 } });
    QCOMPARE(glyph(), e16Bits({ { 0, 0 }, { 1, 1 }, { 6, 6 }, { 7, 7 } }));
    // Flipped top to bottom by its key, in the 16 rows of the cell.
    editor->setFocus();
    // Flipping turns y into 15 − y and leaves x: 0,0 goes to 0,15 and 7,7 to 7,8. The key is sent
    // after setFocus(), since the tools' keys belong to the pane.
    QTest::keyClick(editor, Qt::Key_V, Qt::ShiftModifier);
    QCOMPARE(glyph(), e16Bits({ { 0, 15 }, { 1, 14 }, { 6, 9 }, { 7, 8 } }));
    chooseTool(GlyphTool::Eraser);
    stroke(editor, Qt::LeftButton, { { 0, 15 }, { 1, 14 } });
    QCOMPARE(glyph(), e16Bits({ { 6, 9 }, { 7, 8 } }));
    chooseTool(GlyphTool::Rectangle);
    // Just the outline is drawn: eight pixels around 1,1, which stays paper. That hole is what the
    // next tool needs.
    stroke(editor, Qt::LeftButton, { { 0, 0 }, { 2, 2 } });
    QCOMPARE(glyph(),
             e16Bits({ { 0, 0 },
                       { 1, 0 },
                       { 2, 0 },
                       { 0, 1 },
                       { 2, 1 },
                       { 0, 2 },
                       { 1, 2 },
                       { 2, 2 },
                       { 6, 9 },
                       { 7, 8 } }));
    chooseTool(GlyphTool::Fill);
    // Filling from 1,1 stops at the ink around it, so one pixel changes and the paper outside the
    // square stays as it is.
    stroke(editor, Qt::LeftButton, { { 1, 1 } });
    QCOMPARE(glyph(),
             e16Bits({ { 0, 0 },
                       { 1, 0 },
                       { 2, 0 },
                       { 0, 1 },
                       { 1, 1 },
                       { 2, 1 },
                       { 0, 2 },
                       { 1, 2 },
                       { 2, 2 },
                       { 6, 9 },
                       { 7, 8 } }));
    // Mirroring turns x into 7 − x in the 8 pixels of the cell: the square moves from columns 0 to
    // 2 to columns 5 to 7, and 6,9 becomes 1,9.
    QTest::keyClick(editor, Qt::Key_H, Qt::ShiftModifier);
    QCOMPARE(glyph(),
             e16Bits({ { 7, 0 },
                       { 6, 0 },
                       { 5, 0 },
                       { 7, 1 },
                       { 6, 1 },
                       { 5, 1 },
                       { 7, 2 },
                       { 6, 2 },
                       { 5, 2 },
                       { 1, 9 },
                       { 0, 8 } }));
    QTest::keyClick(editor, Qt::Key_I, Qt::ControlModifier);
    // Rows 0 to 2 hold the square and rows 8 and 9 one pixel each. The other 16 − 3 − 2 = 11 rows
    // had no ink and are full after inverting.
    QCOMPARE(glyph().count(char(0xff)), 16 - 3 - 2);

    // One step each, named for what it did; undone one by one, back to
    // the glyph as opened.
    QUndoStack *undo = window.undoStack();
    QStringList steps;
    for (int i = 0; i < undo->count(); ++i)
        steps << undo->text(i);
    QCOMPARE(steps,
             (QStringList { "Draw a line", "Erase a filled rectangle", "Flip Top and Bottom", "Erase",
                            "Draw a rectangle", "Fill with ink", "Mirror Left and Right", "Invert" }));
    // Edit → Undo says it in the menu's words.
    QAction *undoAction = nullptr;
    // Found by its key and not by its text, because the text is what is tested: it changes with
    // the step that would be undone.
    for (QAction *action : window.findChildren<QAction *>()) {
        if (action->shortcut() == QKeySequence(QKeySequence::Undo))
            undoAction = action;
    }
    QVERIFY(undoAction);
    QCOMPARE(undoAction->text(), QStringLiteral("&Undo Invert"));
    undo->undo();
    QCOMPARE(glyph(),
             e16Bits({ { 7, 0 },
                       { 6, 0 },
                       { 5, 0 },
                       { 7, 1 },
                       { 6, 1 },
                       { 5, 1 },
                       { 7, 2 },
                       { 6, 2 },
                       { 5, 2 },
                       { 1, 9 },
                       { 0, 8 } }));
    // Eight steps were made and one is undone already. Six more leave the first, the line, and the
    // last undo then empties the glyph.
    for (int i = 0; i < 6; ++i)
        undo->undo();
    QCOMPARE(glyph(), e16Bits({ { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 }, { 5, 5 }, { 6, 6 }, { 7, 7 } }));
    undo->undo();
    QCOMPARE(glyph(), e16Bits({}));
    QVERIFY(!window.isWindowModified());
}

void TestViewerWindow::toolKeysOnlyInTheEditor()
{
    // In the grid, a letter jumps to a glyph; in the editing pane, it
    // chooses a tool. The menu names each key.
    QTemporaryDir dir;
    ViewerWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(openLetterA(window, dir.filePath("e16.DZK")));
    window.glyphView()->setFocus();
    // The same key means two things depending on the focus. In the grid it searches and moves to
    // the glyph L, and the pane keeps the pencil it started with.
    QTest::keyClick(window.glyphView(), Qt::Key_L);
    QCOMPARE(window.editor()->tool(), GlyphTool::Pencil);
    QCOMPARE(window.glyphView()->currentIndex().data().toString(), QStringLiteral("L"));
    window.editor()->setFocus();
    QTest::keyClick(window.editor(), Qt::Key_L);
    QCOMPARE(window.editor()->tool(), GlyphTool::Line);
    // U alone is the outline and Shift+U the filled box, so the modifier must not be dropped when
    // the key is looked up.
    QTest::keyClick(window.editor(), Qt::Key_U, Qt::ShiftModifier);
    QCOMPARE(window.editor()->tool(), GlyphTool::FilledRectangle);

    QStringList menu;
    for (QAction *action : window.menuBar()->actions()) {
        if (action->text() != "&Tools")
            continue;
        // Separators have no text or key and would put blank entries in the list. The order counts
        // in the comparison, as it is the order the user sees.
        for (QAction *tool : action->menu()->actions()) {
            if (!tool->isSeparator())
                menu << tool->text() + " " + tool->shortcut().toString();
        }
    }
    QCOMPARE(menu,
             (QStringList { "&Pencil B", "&Eraser E", "&Line L", "&Rectangle U", "F&illed Rectangle Shift+U",
                            "&Flood Fill G", "In&vert Ctrl+I", "&Mirror Left and Right Shift+H",
                            "Flip &Top and Bottom Shift+V" }));

    // The tool bar has the same items, the tool chosen by its key shown
    // pressed there.
    auto *bar = window.findChild<QToolBar *>(QStringLiteral("toolBar"));
    QVERIFY(bar);
    QStringList onBar;
    for (QAction *tool : bar->actions()) {
        if (!tool->isSeparator())
            onBar << tool->text() + " " + tool->shortcut().toString();
    }
    QCOMPARE(onBar, menu);
    const auto pressed = [&] {
        QStringList down;
        for (QAction *tool : bar->actions()) {
            // widgetForAction() gives the button that the tool bar made for an action; for a
            // separator that is another widget, and the cast gives null.
            auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(tool));
            if (button && button->isChecked())
                down << tool->text();
        }
        return down;
    };
    // A list with exactly one name shows two things at once: the tool chosen by key is pressed,
    // and the one before it has been released.
    QCOMPARE(pressed(), QStringList { "F&illed Rectangle" });
    QTest::keyClick(window.editor(), Qt::Key_G);
    QCOMPARE(pressed(), QStringList { "&Flood Fill" });
}

void TestViewerWindow::summaryFollowsEditsUndoAndRedo()
{
    // The line above the grid sums up the slot as it is now.
    QTemporaryDir dir;
    ViewerWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(openLetterA(window, dir.filePath("e16.DZK")));
    const QString opened = window.summaryText();
    // The empty glyphs are listed in brackets and cut off with dots, since all 95 are empty here.
    // The test therefore checks just the counts and the end of the line.
    QVERIFY2(opened.contains(", 95 glyphs, 95 empty (") && opened.endsWith("...); no ink"), qPrintable(opened));

    QTest::mouseClick(window.editor(), Qt::LeftButton, Qt::NoModifier, window.editor()->pointOf(3, 4));
    const QString drawn = window.summaryText();
    // The margins follow from the one pixel at 3,4 in a cell of 8×16: left 3, right 8 − 1 − 3 = 4,
    // top 4, bottom 16 − 1 − 4 = 11.
    QVERIFY2(drawn.contains(", 95 glyphs, 94 empty (")
                     && drawn.endsWith("...); ink x 3-3, y 4-4; margins left 3, right 4, top 4, bottom 11"),
             qPrintable(drawn));
    // The whole slot moves one to the right, so one pixel passes from the right margin to the left
    // and the others stay.
    window.moveSlot(1, 0);
    QVERIFY2(window.summaryText().endsWith("; ink x 4-4, y 4-4; margins left 4, right 3, top 4, bottom 11"),
             qPrintable(window.summaryText()));
    window.undoStack()->undo();
    QCOMPARE(window.summaryText(), drawn);
    // Two steps, two undos, back to the very line shown at opening; the redo then gives the line
    // of the drawn pixel again, so the summary is made anew in both directions.
    window.undoStack()->undo();
    QCOMPARE(window.summaryText(), opened);
    window.undoStack()->redo();
    QCOMPARE(window.summaryText(), drawn);
}

void TestViewerWindow::keyboardShortcutsAreTheMenus()
{
    // Help → Keyboard Shortcuts lists every item of the menus that has keys,
    // with those keys, and the tools as their table has them.
    ViewerWindow window;
    const QVector<KeyboardShortcut> listed = window.keyboardShortcuts();
    int withKeys = 0;
    // Held in a std::function because a lambda cannot name itself: the walk calls itself for each
    // submenu. An entry with a submenu is followed down and is not itself looked for in the list.
    std::function<void(const QList<QAction *> &)> walk = [&](const QList<QAction *> &actions) {
        for (QAction *action : actions) {
            if (action->menu()) {
                walk(action->menu()->actions());
            } else if (!action->shortcuts().isEmpty()) {
                ++withKeys;
                QStringList keys;
                for (const QKeySequence &key : action->shortcuts())
                    keys << key.toString(QKeySequence::NativeText);
                // startsWith() and not equality, because the tools have " (in the editing pane)"
                // after their name in the list. stepName() is applied to the menu's text to make
                // it comparable with the list's.
                const auto row = std::find_if(listed.begin(), listed.end(), [&](const KeyboardShortcut &shortcut) {
                    return shortcut.keys == keys.join(", ") && shortcut.what.startsWith(stepName(action->text()));
                });
                QVERIFY2(row != listed.end(), qPrintable(action->text()));
            }
        }
    };
    for (QAction *menu : window.menuBar()->actions())
        walk(menu->menu()->actions());
    // Guards the walk itself: had it found no menus, no item would have been missing from the list
    // and the checks above would have passed without looking at anything.
    QVERIFY(withKeys > 20);
    for (const DrawingTool &tool : drawingTools()) {
        // Built from the table of the tools and not from the menu, with the keys turned into the
        // platform's own notation, the same way the list has them.
        const KeyboardShortcut row { "Tools", stepName(toolText(tool.text)) + " (in the editing pane)",
                                     QKeySequence(QLatin1String(tool.keys)).toString(QKeySequence::NativeText) };
        QVERIFY2(listed.contains(row), tool.text);
    }
    for (const WholeGlyphChange &change : wholeGlyphChanges()) {
        const KeyboardShortcut row { "Tools", stepName(toolText(change.text)) + " (in the editing pane)",
                                     QKeySequence(QLatin1String(change.keys)).toString(QKeySequence::NativeText) };
        QVERIFY2(listed.contains(row), change.text);
    }
    QVERIFY(listed.contains(KeyboardShortcut { "View", "Next Difference", "F7" }));
    QVERIFY(listed.contains(KeyboardShortcut { "Edit → Move Every Glyph of the Slot", "Left", "Ctrl+Shift+Left" }));
    QVERIFY(listed.contains(KeyboardShortcut { "The editing pane", "Move the glyph by a pixel", "Arrow keys" }));
    // Each heading once, its lines together.
    QStringList headings;
    for (const KeyboardShortcut &key : listed) {
        // A heading that comes back after another one is already in `headings` but is not the last
        // there, and that is what fails the check. Lines of one heading in a row pass.
        if (headings.isEmpty() || headings.last() != key.where) {
            QVERIFY2(!headings.contains(key.where), qPrintable(key.where));
            headings << key.where;
        }
    }

    // The window shows them all, a line each under its heading.
    window.showKeyboardShortcuts();
    auto *tree = window.findChild<QDialog *>("keyboardShortcuts")->findChild<QTreeWidget *>();
    QVERIFY(tree);
    int lines = 0;
    // The headings are top-level items too, with nothing in the column of the keys. Leaving them
    // out, the number of lines has to equal the number of entries.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        lines += tree->topLevelItem(i)->text(1).isEmpty() ? 0 : 1;
    QCOMPARE(lines, listed.size());

    // The undo history is Qt's list of the steps.
    auto *history = window.findChild<QUndoView *>();
    QVERIFY(history);
    // Sharing the stack is what keeps the history in step with Undo and Redo: a click in the list
    // moves the same index that the keys do.
    QCOMPARE(history->stack(), window.undoStack());
}

void TestViewerWindow::zoomAboutThePointer()
{
    QTemporaryDir dir;
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(openLetterA(window, dir.filePath("e16.DZK")));
    GlyphEditor *editor = window.editor();
    // The zoom at which the pane shows the whole glyph. It is kept for the end, where zooming out
    // has to come back to it.
    const int fit = editor->zoom();

    // Ctrl and the wheel: the pixel under the pointer stays under it.
    const QPoint at = editor->pointOf(6, 3);
    // Two notches of 120. The position is that of pixel 6,3 at the old zoom, and the same point is
    // asked for its pixel afterwards.
    QWheelEvent wheel(QPointF(at), QPointF(editor->mapToGlobal(at)), QPoint(), QPoint(0, 2 * 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(editor, &wheel);
    QVERIFY(!editor->fits());
    QVERIFY2(editor->zoom() > fit, qPrintable(QString::number(editor->zoom())));
    // The point has not moved, but the pixels have grown, so the glyph has to be shifted under it
    // for the answer to be 6,3 still.
    QCOMPARE(editor->pixelAt(at), QPoint(6, 3));
    // The pixel under the pointer, in the status bar, and gone as it leaves.
    sendMouse(editor, QEvent::MouseMove, at, Qt::NoButton, Qt::NoModifier);
    QCOMPARE(window.pointerText(), QStringLiteral("x 6, y 3"));
    // Sent by hand, as no real pointer leaves the pane in this test; without it the text of the
    // last position would stay.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(editor, &leave);
    QCOMPARE(window.pointerText(), QString());
    // Drawing at that zoom draws the pixel under the pointer.
    stroke(editor, Qt::LeftButton, { { 6, 3 } });
    QCOMPARE(window.glyphModel()->index(0x21).data(GlyphModel::BitsRole).toByteArray(), e16Bits({ { 6, 3 } }));
    // Zoomed out past the size that fits, it fits again.
    editor->zoomAbout(at, -20);
    // The −20 steps ask for far less than the size that fits. The zoom stops at that size, and the
    // pane goes back to fitting by itself.
    QVERIFY(editor->fits());
    QCOMPARE(editor->zoom(), fit);
}

void TestViewerWindow::gridZoomKeepsTheSelectionInView()
{
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString error;
    QVERIFY2(window.openImage(m_dir.filePath("ziku48.bin"), &error), qPrintable(error));
    window.slotList()->setCurrentRow(1);
    QVERIFY(window.find("B0A1"));
    QListView *view = window.glyphView();
    // Far up and far down by turns, so that the position in the grid changes a lot each time and a
    // view that just kept its scroll value would lose the glyph.
    for (int zoom : { 16, 1, 9, 2 }) {
        window.setZoom(zoom);
        const QRect shown = view->visualRect(view->currentIndex());
        // Overlapping is enough, as a 48×48 glyph at zoom 16 is 768 pixels a side and may be
        // larger than the view.
        QVERIFY2(view->viewport()->rect().intersects(shown),
                 qPrintable(QStringLiteral("at %1×: %2,%3").arg(zoom).arg(shown.x()).arg(shown.y())));
    }
}

void TestViewerWindow::messageAboutAnEditGoesWithIt()
{
    QTemporaryDir dir;
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(openLetterA(window, dir.filePath("e16.DZK")));
    QUndoStack *undo = window.undoStack();
    // Set past the undo stack, so the stack is still empty and the move below is its first step.
    window.document()->setGlyph(0, 0x21, e16Bits({ { 0, 3 } }));

    // Ink moved past the edge is said, until that move is undone; a later
    // step undone leaves it.
    window.editor()->moveGlyph(-1, 0);
    const QString lost = QStringLiteral("A: ink moved past the cell's edge is gone (Ctrl+Z brings it back)");
    QCOMPARE(window.statusBar()->currentMessage(), lost);
    stroke(window.editor(), Qt::LeftButton, { { 4, 4 } });
    // This takes back the stroke, not the move. The ink is still lost, so the message about it
    // stays true and has to stay.
    undo->undo();
    QCOMPARE(window.statusBar()->currentMessage(), lost);
    undo->undo();
    QCOMPARE(window.statusBar()->currentMessage(), QString());

    // The same for a move of the whole slot.
    window.moveSlot(0, 1);
    QCOMPARE(window.statusBar()->currentMessage(),
             QStringLiteral("Moved every glyph of e16.DZK by 0,1; no ink was lost."));
    // The move itself is undone, and with it what was said about it; an empty status bar is
    // expected, not the message from before.
    undo->undo();
    QCOMPARE(window.statusBar()->currentMessage(), QString());

    // Something said since stays.
    window.moveSlot(0, 1);
    // Stands for a message of other origin. The undo must take away just its own step's message,
    // so this one is left alone.
    window.statusBar()->showMessage("something else");
    undo->undo();
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("something else"));
}

void TestViewerWindow::glyphThroughTheClipboard()
{
    // A out through the clipboard as a picture, into B: one step, undone
    // whole, and what was said about it goes with it.
    QTemporaryDir dir;
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(openLetterA(window, dir.filePath("e16.DZK")));
    ViewerSession *session = window.session();
    // Three pixels, one of them in the last column and last row, so that a picture shifted or cut
    // by one pixel on its way would be noticed.
    const QByteArray a = e16Bits({ { 1, 1 }, { 2, 2 }, { 7, 15 } });
    window.document()->setGlyph(0, 0x21, a);
    session->copyGlyphImage(0, 0x21);
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(8, 16));
    // Ink is copied as black and paper as white, one picture pixel for each glyph pixel, as the
    // size of 8×16 shows.
    QCOMPARE(copied.pixel(2, 2), qRgb(0, 0, 0));
    QCOMPARE(copied.pixel(3, 2), qRgb(255, 255, 255));
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Copied A as a picture of 8×16 pixels"));

    session->pasteClipboardImage(0, 0x22);
    QCOMPARE(window.glyphModel()->index(0x22).data(GlyphModel::BitsRole).toByteArray(), a);
    // A itself was set past the undo stack and copying records nothing, so the paste is the single
    // step.
    QCOMPARE(window.undoStack()->count(), 1);
    QCOMPARE(window.undoStack()->text(0), QStringLiteral("Paste a picture"));
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Pasted a picture of 8×16 pixels into B"));
    window.undoStack()->undo();
    QCOMPARE(window.glyphModel()->index(0x22).data(GlyphModel::BitsRole).toByteArray(), e16Bits({}));
    QCOMPARE(window.statusBar()->currentMessage(), QString());

    // A picture of another size is fitted to the cell, and says so.
    QImage wide(16, 32, QImage::Format_RGB32);
    wide.fill(Qt::black);
    session->pasteImage(0, 0x22, wide);
    // Half of 16×32 is 8×16, so the black picture covers the cell completely: 16 rows of 0xff.
    QCOMPARE(window.glyphModel()->index(0x22).data(GlyphModel::BitsRole).toByteArray(), QByteArray(16, char(0xff)));
    QCOMPARE(window.statusBar()->currentMessage(),
             QStringLiteral("Pasted a picture of 16×32 pixels into B, scaled to fit its 8×16 cell"));
    // Without a picture on the clipboard, nothing.
    QGuiApplication::clipboard()->setText("not a picture");
    session->pasteClipboardImage(0, 0x23);
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("The clipboard holds no picture to paste"));
    // Still 1: the second paste took the place of the first, which had been undone, and the
    // attempt without a picture added nothing.
    QCOMPARE(window.undoStack()->count(), 1);
}

void TestViewerWindow::pasteStoredPicture_data()
{
    QTest::addColumn<QByteArray>("stored"); // on the clipboard as image/png
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("pasted");

    QImage black(2400, 2400, QImage::Format_RGB32);
    black.fill(Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    black.save(&buffer, "PNG");
    QTest::newRow("2400 × 2400") << png << "Pasted a picture of 2400×2400 pixels into B, scaled to fit its 8×16 cell"
                                 << true;
    // A header alone is enough for this row, as the size stands there. At 4 bytes a pixel such a
    // picture would take 6.4 billion bytes, so it has to be turned down by its header, before it
    // is decoded.
    QTest::newRow("40000 × 40000") << pngHeader(40000, 40000, 8)
                                   << "The picture on the clipboard is 40000×40000 pixels, too large to be read for a "
                                      "glyph: nothing was pasted. Make it smaller (a few hundred pixels a side is "
                                      "plenty) and copy it again."
                                   << false;
    // Offered as image/png though the bytes are none, so the type on the clipboard says there is a
    // picture and reading it fails. That is told apart from a clipboard without a picture.
    QTest::newRow("not a picture") << QByteArray("not a picture at all")
                                   << "The picture on the clipboard (image/png) cannot be read: Unsupported image "
                                      "format. Nothing was pasted."
                                   << false;
}

void TestViewerWindow::pasteStoredPicture()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, said);
    QFETCH(bool, pasted);

    QTemporaryDir dir;
    ViewerWindow window;
    QVERIFY(openLetterA(window, dir.filePath("e16.DZK")));
    // As another program leaves it there: stored, not decoded.
    auto *mime = new QMimeData;
    mime->setData("image/png", stored);
    // The clipboard takes ownership of the QMimeData, which is why it is made with new and not
    // deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
    window.session()->pasteClipboardImage(0, 0x22);
    QCOMPARE(window.statusBar()->currentMessage(), said);
    QVector<QPoint> square;
    // The square picture keeps its proportions: 2400×2400 shrinks to the cell's width of 8, so
    // 8×8, and is centred in the 16 rows with (16 − 8) / 2 = 4 free above and below.
    for (int y = 4; y < 12; ++y) {
        for (int x = 0; x < 8; ++x)
            square << QPoint(x, y);
    }
    QCOMPARE(window.glyphModel()->index(0x22).data(GlyphModel::BitsRole).toByteArray(),
             e16Bits(pasted ? square : QVector<QPoint>()));
    QCOMPARE(window.undoStack()->count(), pasted ? 1 : 0);
}

void TestViewerWindow::findLooksThroughEverySlot()
{
    ViewerWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QString error;
    QVERIFY2(window.openImage(m_dir.filePath("ziku48.bin"), &error), qPrintable(error));
    QCOMPARE(window.slotList()->currentRow(), 0); // e48
    auto *find = window.findChild<QLineEdit *>("find");
    QVERIFY(find);

    // 啊 from e48: c48 has it.
    find->setText("啊");
    QTest::keyClick(find, Qt::Key_Return);
    // The field searches beyond the slot shown: e48 holds no 啊, so the list moves on to c48 and
    // the grid with it.
    QCOMPARE(window.slotList()->currentRow(), 1);
    QCOMPARE(window.glyphView()->currentIndex().row(), 15 * 94);
    // In sight, though the slot was only just shown.
    QVERIFY(window.glyphView()->viewport()->rect().contains(
            window.glyphView()->visualRect(window.glyphView()->currentIndex())));
    // Enter on it opens it for editing.
    QCOMPARE(window.editor()->source(), -1);
    // The first Enter found the glyph and left the pane without one, for which source() gives −1.
    // With the text unchanged, the second Enter opens what was found.
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(window.editor()->source(), 1);
    QCOMPARE(window.editor()->index(), 15 * 94);

    // A in e48, e72 and e96: F3 goes on, round to the first; Shift+F3 back.
    window.slotList()->setCurrentRow(0);
    find->setFocus();
    find->selectAll();
    QTest::keyClicks(find, "A");
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(window.slotList()->currentRow(), 0);
    // The numbers are rows of the slot list. Three slots have an A, in the order 0, 2, 3, and c48
    // in between is passed over. From the last, F3 comes round to the first, and Shift+F3 takes
    // the same way back.
    const QVector<QPair<QString, int>> steps {
        { "F3", 2 }, { "F3", 3 }, { "F3", 0 }, { "Shift+F3", 3 }, { "Shift+F3", 2 }
    };
    for (const auto &step : steps) {
        QTest::keySequence(&window, QKeySequence(step.first));
        QCOMPARE(window.slotList()->currentRow(), step.second);
        QCOMPARE(window.glyphView()->currentIndex().row(), 0x21);
    }
    // e72 is the second of the three slots with an A. The count is over the places found, not over
    // the slots.
    QVERIFY(window.statusBar()->currentMessage().startsWith("2 of 3: "));
    // The glyph F3 came to opens with Enter too.
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(window.editor()->source(), 2);
    QCOMPARE(window.editor()->index(), 0x21);

    // Nothing to find: said.
    find->clear();
    // An empty field is not a search without result: it returns false and asks for a text, and the
    // grid is not moved.
    QVERIFY(!window.findNext(true));
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Type what to find first."));
}

void TestViewerWindow::stepThroughTheDifferences()
{
    // b/ziku48.bin differs in A of e48, 啊 and 阿 of c48, and A of e96.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("a") && QDir(dir.path()).mkpath("b"));
    const QByteArray a = patternBytes(largeGroup().sampleBaseSize, 21);
    QByteArray b = a;
    const qint64 c48 = largeSlots[1].imageOffset, e96 = largeSlots[3].imageOffset;
    // Four places in three slots, each given as an offset in the image. e48 starts the image, so
    // its A is at 0x21 × 144 = 4752 with nothing added; e72 is left equal, so stepping has to pass
    // over it.
    for (qint64 at : { qint64(0x21 * 144), c48 + 15 * 94 * 288, c48 + (15 * 94 + 1) * 288 + 7, e96 + 0x21 * 576 })
        b[int(at)] = char(~b.at(int(at)));
    QVERIFY(writeFile(dir.filePath("a/ziku48.bin"), a));
    QVERIFY(writeFile(dir.filePath("b/ziku48.bin"), b));

    ViewerWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QString error;
    QVERIFY2(window.openImage(dir.filePath("a/ziku48.bin"), &error), qPrintable(error));
    // Before a comparison there is nowhere to go; the message tells the user how to start one.
    QVERIFY(!window.nextDifference(true));
    QCOMPARE(window.statusBar()->currentMessage(), "Nothing is compared: choose File → Compare with… first.");
    // An image is compared with the image of its group in a folder.
    QVERIFY2(window.compareWith(dir.filePath("b"), &error), qPrintable(error));
    QCOMPARE(window.comparisonText(), "4 glyphs differ from " + dir.filePath("b/ziku48.bin"));

    // F7 on, round to the first; Shift+F7 back. Each opens beside its copy.
    // Each says which of the four it is.
    const QVector<QPair<QString, QPair<int, int>>> steps {
        { "F7", { 0, 0x21 } }, { "F7", { 1, 15 * 94 } },    { "F7", { 1, 15 * 94 + 1 } },       { "F7", { 3, 0x21 } },
        { "F7", { 0, 0x21 } }, { "Shift+F7", { 3, 0x21 } }, { "Shift+F7", { 1, 15 * 94 + 1 } },
    };
    const QStringList said { "1 of 4: A", "2 of 4: 啊 (B0A1)", "3 of 4: 阿 (B0A2)", "4 of 4: A",
                             "1 of 4: A", "4 of 4: A",         "3 of 4: 阿 (B0A2)" };
    // Seven steps over four differences: F7 passes the last and comes round to the first, and
    // Shift+F7 goes from the first to the last. Slot list, grid and editing pane all have to
    // arrive at the same glyph.
    for (int i = 0; i < steps.size(); ++i) {
        const auto &step = steps.at(i);
        QTest::keySequence(&window, QKeySequence(step.first));
        QCOMPARE(window.slotList()->currentRow(), step.second.first);
        QCOMPARE(window.glyphView()->currentIndex().row(), step.second.second);
        QCOMPARE(window.editor()->source(), step.second.first);
        QCOMPARE(window.editor()->index(), step.second.second);
        // Just the part before the first semicolon is compared, which names the place and the
        // glyph; what follows it is not part of this test.
        QCOMPARE(window.statusBar()->currentMessage().section(QLatin1Char(';'), 0, 0), said.at(i));
    }

    // 阿 mended to match: the next from 啊 is A of e96.
    window.document()->setGlyph(1, 15 * 94 + 1, b.mid(int(c48 + (15 * 94 + 1) * 288), 288));
    // The step is reckoned from the glyph selected now, and 阿 has dropped out of the differences,
    // so the next one after 啊 is in e96.
    QVERIFY(window.find("B0A1"));
    QVERIFY(window.nextDifference(true));
    QCOMPARE(window.slotList()->currentRow(), 3);

    // Stopped: nothing is compared, nothing marked, the menu item off.
    QAction *stop = nullptr;
    for (QAction *action : window.findChildren<QAction *>()) {
        if (action->text() == "S&top Comparing")
            stop = action;
    }
    // The action was enabled by the comparison, and triggering it turns it off again. The `stop
    // &&` keeps a missing menu item from being used as a null pointer.
    QVERIFY(stop && stop->isEnabled());
    stop->trigger();
    QVERIFY(!window.session()->comparison().isComparing());
    QVERIFY(!stop->isEnabled());
    QCOMPARE(window.comparisonText(), QString());
    QVERIFY(window.glyphModel()->differing().isEmpty());
    // The text in the slot list goes back to the plain name and size, without the count it carried
    // during the comparison.
    QCOMPARE(window.slotList()->item(1)->text(), "1  c48.DZK  48×48");
}

void TestViewerWindow::slotListCountsFollowEdits()
{
    // b/ziku.bin differs in 啊 of c16 and A of e16; b holds no e24.DZK to
    // compare with, as a folder of font files.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("b"));
    const QByteArray a = patternBytes(smallGroup().sampleBaseSize, 22);
    QVERIFY(writeFile(dir.filePath("ziku.bin"), a));
    // Slot 4, e24, is left out on purpose, to get a slot that has nothing to be compared with.
    for (int slot : { 0, 1, 2, 3, 5 }) {
        const FontSlot &font = smallSlots[slot];
        // A font file can have room before its first glyph, so `sourceOffset` zero bytes are put
        // in front. For e16 these are the 0x20 cells below the space, 512 bytes.
        QByteArray file = QByteArray(font.sourceOffset, '\0') + a.mid(font.imageOffset, font.sourceSize);
        if (slot == 0)
            file[15 * 94 * 32] = char(~file.at(15 * 94 * 32));
        // The index here is 0x41 and not 0x21, as the file counts its cells from code 0 and the
        // slot from the space.
        if (slot == 5)
            file[0x41 * 16] = char(~file.at(0x41 * 16));
        QVERIFY(writeFile(dir.filePath("b/" + font.fontName()), file));
    }

    ViewerWindow window;
    QString error;
    QVERIFY2(window.openImage(dir.filePath("ziku.bin"), &error), qPrintable(error));
    QCOMPARE(window.slotList()->item(0)->text(), "0  c16.DZK  16×16");
    QVERIFY2(window.compareWith(dir.filePath("b"), &error), qPrintable(error));
    const auto texts = [&window] {
        QStringList lines;
        for (int row = 0; row < window.slotList()->count(); ++row)
            lines << window.slotList()->item(row)->text();
        return lines;
    };
    // All four wordings appear together with those below: "differs" for one glyph, "differ" for
    // more, "equal" for none, and "not compared" for e24, which must not pass for equal.
    const QStringList compared { "0  c16.DZK  16×16  (1 differs)",    "1  c24.DZK  24×24  (equal)",
                                 "2  c32.DZK  32×32  (equal)",        "3  e32.DZK  16×32  (equal)",
                                 "4  e24.DZK  16×24  (not compared)", "5  e16.DZK  8×16  (1 differs)" };
    QCOMPARE(texts(), compared);

    // 阿 of c16 cleared, undone, redone.
    QVERIFY(window.find("B0A2"));
    window.editGlyph(window.glyphView()->currentIndex());
    window.editor()->clearGlyph();
    QCOMPARE(texts().first(), "0  c16.DZK  16×16  (2 differ)");
    window.undoStack()->undo();
    QCOMPARE(texts(), compared);
    window.undoStack()->redo();
    QCOMPARE(texts().first(), "0  c16.DZK  16×16  (2 differ)");

    // Every glyph of e16 moved down: all 95 of it differ; undone, one.
    window.slotList()->setCurrentRow(5);
    window.moveSlot(0, 1);
    // All 95 glyphs count, A among them, so the number is that of the slot and not 95 added to the
    // one from before.
    QCOMPARE(texts().last(), "5  e16.DZK  8×16  (95 differ)");
    window.undoStack()->undo();
    QCOMPARE(texts().last(), "5  e16.DZK  8×16  (1 differs)");
}

void TestViewerWindow::takeGlyphsFromAFont()
{
    // 啊 and 阿 of c16 drawn again from WenQuanYi Micro Hei at 14 px, one
    // pixel to the right: what render writes into c16.DZK for them.
    QTemporaryDir dir;
    const QString wqy = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    const QByteArray image = patternBytes(smallGroup().sampleBaseSize, 23);
    QVERIFY(writeFile(dir.filePath("ziku.bin"), image));
    QVERIFY(QDir(dir.path()).mkpath("rendered"));
    // Render is run first, with the very size and shift the dialog is given later, so its c16.DZK
    // is the yardstick: the viewer has to draw the same bits. The test needs this font file to be
    // installed.
    const ProgramRun run = saysWhy(
            runProgram(TYPELOOM_CLI,
                       { "render", wqy, "-o", "rendered", "--slots", "c16", "--size", "c16=14", "--shift", "c16=1,0" },
                       dir.path()));
    QCOMPARE(run.exitCode, 0);
    const QByteArray rendered = readFile(dir.filePath("rendered/c16.DZK"));
    const int first = 15 * 94;
    // Makes sure that the font's glyphs are not what the image holds already, or the comparison
    // after taking them would prove nothing.
    QVERIFY(rendered.mid(first * 32, 64) != image.mid(first * 32, 64));

    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString error;
    QVERIFY2(window.openImage(dir.filePath("ziku.bin"), &error), qPrintable(error));
    QVERIFY(window.find("B0A1"));
    QItemSelectionModel *selection = window.glyphView()->selectionModel();
    // Added with Select, so 啊 stays selected and both glyphs are taken. With no filter on, a row
    // of the view is the glyph's index.
    selection->select(window.glyphView()->model()->index(first + 1, 0), QItemSelectionModel::Select);
    QCOMPARE(window.selectedGlyphs(), (QVector<int> { first, first + 1 }));

    // A font that cannot be opened: said, and nothing can be taken.
    QString said, unknownSaid, clippedSaid;
    bool takeOff = false, previewed = false;
    // takeFromFont() runs the dialog and comes back when it closes, so everything done in the
    // dialog is queued here. What it said is kept in variables and compared after the call.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<TakeGlyphDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // The installed fonts offered are those the lookup finds by name.
        auto *fonts = dialog->findChild<QComboBox *>("font");
        QStringList offered;
        for (int i = 0; i < fonts->count(); ++i)
            offered << fonts->itemText(i);
        QCOMPARE(offered, installedFamilies("zh-cn"));
        dialog->setChoice("/nonexistent/font.ttf", 14, QPoint(1, 0));
        QVERIFY(!dialog->preview());
        unknownSaid = dialog->said();
        // Noted now and checked later, since the next choice, which can be drawn, is meant to make
        // the button usable again.
        takeOff = !dialog->findChild<QPushButton *>("take")->isEnabled();
        // Moved far to the right, the ink is cut off at the cell's edge:
        // said.
        dialog->setChoice(wqy, 14, QPoint(12, 0));
        QVERIFY(dialog->preview());
        clippedSaid = dialog->said();
        // Back to the choice that is to be taken. The preview has to succeed before the click, as
        // it is what Take then writes.
        dialog->setChoice(wqy, 14, QPoint(1, 0));
        previewed = dialog->preview();
        said = dialog->said();
        dialog->findChild<QPushButton *>("take")->click();
    });
    window.takeFromFont();
    QVERIFY(!unknownSaid.isEmpty());
    QVERIFY(takeOff);
    QVERIFY(previewed);
    // The file the font was found in, and its size.
    QCOMPARE(clippedSaid,
             "Drawn from " + wqy
                     + ":0 at 14 px.\nMoved 12 px right and 0 px down, ink of 啊 (B0A1), "
                       "阿 (B0A2) falls outside the cell and is cut off.");
    // The ":0" is the number of the face in the collection file. Without ink lost at the edge the
    // second line is left out.
    QCOMPARE(said, "Drawn from " + wqy + ":0 at 14 px.");

    // One step for both.
    QUndoStack *undo = window.undoStack();
    QCOMPARE(undo->count(), 1);
    QCOMPARE(undo->text(0), "Take 2 glyphs from " + wqy);
    // A reference to the session's document, not a copy, so the same name shows the glyphs after
    // the take, the undo and the redo.
    const FontDocument &document = window.document()->document();
    QCOMPARE(document.glyph(0, first), rendered.mid(first * 32, 32));
    QCOMPARE(document.glyph(0, first + 1), rendered.mid((first + 1) * 32, 32));
    QCOMPARE(window.statusBar()->currentMessage(), "Took 2 glyphs from " + wqy + " at 14 px.");
    undo->undo();
    QCOMPARE(document.glyph(0, first), image.mid(first * 32, 32));
    QCOMPARE(document.glyph(0, first + 1), image.mid((first + 1) * 32, 32));
    undo->redo();
    QCOMPARE(document.glyph(0, first + 1), rendered.mid((first + 1) * 32, 32));

    // The next time, in this session or another, it starts from that
    // choice for a c16 slot.
    TakeGlyphDialog again(window.session(), 0, { first }, &window);
    // A second dialog, made without the first one's help: what it starts with can come just from
    // the choice that was kept for slots of the name c16.
    again.startFromLikeliestChoice();
    QCOMPARE(again.fontName(), wqy);
    QCOMPARE(again.pixels(), 14);
    QCOMPARE(again.shift(), QPoint(1, 0));
}

void TestViewerWindow::whereGlyphsCameFrom()
{
    // c16 and e16 drawn by render from WenQuanYi Micro Hei, then DejaVu Sans
    // where it draws a glyph blank: the viewer says what explain says.
    QTemporaryDir dir;
    const QString wqy = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    const QString dejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    QCOMPARE(saysWhy(runProgram(TYPELOOM_CLI, { "render", wqy, dejaVu, "-o", ".", "--slots", "c16,e16" }, dir.path()))
                     .exitCode,
             0);
    const ProgramRun flagged = saysWhy(runProgram(TYPELOOM_CLI, { "explain", "c16.DZK", "--flagged" }, dir.path()));
    QCOMPARE(flagged.exitCode, 0);
    // The output is a heading with the count and then one line for each flagged glyph, indented by
    // two spaces, which the loop below cuts off to get the viewer's wording.
    QStringList lines = flagged.out.split('\n', Qt::SkipEmptyParts);
    QVERIFY(lines.takeFirst().startsWith(QString("c16: %1 glyphs flagged").arg(lines.size())));
    // At least two are needed: the steps with F8 further down use the first, the second and the
    // last flagged glyph as different places.
    QVERIFY(lines.size() > 1);
    for (QString &line : lines)
        line = line.mid(2);
    const ProgramRun explained = saysWhy(
            runProgram(TYPELOOM_CLI, { "explain", "c16.DZK", "--text", "啊" }, dir.path()));
    QCOMPARE(explained.exitCode, 0);

    ViewerWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QString error;
    // The folder itself is opened and not one of its files; c16 then comes first in the slot list.
    QVERIFY2(window.openPath(dir.path(), QString(), QString(), &error), qPrintable(error));
    QCOMPARE(window.slotList()->currentRow(), 0);
    QVERIFY2(window.slotList()->item(0)->text().endsWith(QString("(%1 flagged)").arg(lines.size())),
             qPrintable(window.slotList()->item(0)->text()));
    QStringList listed;
    for (int row = 0; row < window.flaggedList()->count(); ++row)
        listed << window.flaggedList()->item(row)->text();
    QCOMPARE(listed, lines);

    // 啊's tooltip ends with the line, and the status bar says it once it is
    // chosen.
    const QModelIndex a = window.glyphModel()->index(15 * 94);
    // The tooltip has several lines, and section() with −1 takes the last. Both sides come from
    // the same record that render wrote beside the font file.
    QCOMPARE(a.data(Qt::ToolTipRole).toString().section('\n', -1), explained.out.trimmed());
    window.glyphView()->setCurrentIndex(window.glyphView()->model()->index(15 * 94, 0));
    QCOMPARE(window.statusBar()->currentMessage(), explained.out.trimmed());

    // F8 goes to the first flagged glyph after it, round to the first;
    // Shift+F8 back.
    QVector<int> indexes;
    // Each entry of the list carries its glyph's index as user data, so the test doesn't have to
    // find it in the text.
    for (int row = 0; row < window.flaggedList()->count(); ++row)
        indexes << window.flaggedList()->item(row)->data(Qt::UserRole).toInt();
    // Starting from the last flagged glyph, the first F8 has to go round to the beginning.
    window.glyphView()->setCurrentIndex(window.glyphView()->model()->index(indexes.last(), 0));
    QTest::keySequence(&window, QKeySequence("F8"));
    QCOMPARE(window.glyphView()->currentIndex().row(), indexes.first());
    QCOMPARE(window.statusBar()->currentMessage(), QString("1 of %1 flagged: %2").arg(lines.size()).arg(lines.first()));
    QTest::keySequence(&window, QKeySequence("F8"));
    QCOMPARE(window.glyphView()->currentIndex().row(), indexes.at(1));
    // From the second glyph, one step back leads to the first and the next one round to the last,
    // so both ends are crossed.
    QTest::keySequence(&window, QKeySequence("Shift+F8"));
    QTest::keySequence(&window, QKeySequence("Shift+F8"));
    QCOMPARE(window.glyphView()->currentIndex().row(), indexes.last());

    // Take from a Font... starts from the font and size that drew it.
    const QRegularExpression drawn("^啊 \\(B0A1\\) c16: WenQuanYi Micro Hei \\(wqy-microhei.ttc:0\\) at (\\d+) px");
    // The size is read from what explain says, not written into the test, because render chose it
    // by itself to suit the cell.
    const QRegularExpressionMatch match = drawn.match(explained.out);
    QVERIFY2(match.hasMatch(), qPrintable(explained.out));
    // Settings outlast a test: takeGlyphsFromAFont() may have kept a choice for c16.DZK, and a
    // kept choice comes before the font that drew the glyph.
    ViewerSettings().remove("takeFromFont/c16.DZK");
    TakeGlyphDialog dialog(window.session(), 0, { 15 * 94 }, &window);
    dialog.startFromLikeliestChoice();
    QCOMPARE(dialog.fontName(), wqy + ":0");
    QCOMPARE(dialog.pixels(), match.captured(1).toInt());

    // Changed here, a glyph's source is no longer known.
    QByteArray bits = window.session()->fontDocument().glyph(0, 15 * 94);
    bits[0] = char(~bits.at(0));
    // One byte of the glyph is flipped, so it is no longer what the font gave. The tooltip must
    // not go on naming the font for it, though the record on disk is unchanged.
    window.session()->changeGlyph(0, 15 * 94, bits, "test");
    QCOMPARE(a.data(Qt::ToolTipRole).toString().section('\n', -1).contains("WenQuanYi"), false);
}

void TestViewerWindow::takeStartsFromTheFontThatDrewTheSlot()
{
    // c16.DZK drawn by render from WenQuanYi Micro Hei, fitted to the cell:
    // with no choice kept for c16, the dialog starts from that font and
    // says the size it was fitted at.
    QTemporaryDir dir;
    const ProgramRun run = saysWhy(
            runProgram(TYPELOOM_CLI, { "render", "WenQuanYi Micro Hei", "-o", ".", "--slots", "c16" }, dir.path()));
    QCOMPARE(run.exitCode, 0);
    // Without the record render wrote beside it, the glyphs tell.
    QVERIFY(QFile::remove(dir.filePath("c16.DZK.sources.json")));
    // As in the test before, a choice kept earlier would win over what the glyphs tell.
    ViewerSettings().remove("takeFromFont/c16.DZK");
    ViewerWindow window;
    QString error;
    QVERIFY2(window.openPath(dir.filePath("c16.DZK"), QString(), QString(), &error), qPrintable(error));
    TakeGlyphDialog dialog(window.session(), 0, { 15 * 94 }, &window);
    dialog.startFromLikeliestChoice();
    QCOMPARE(dialog.fontName(), QStringLiteral("WenQuanYi Micro Hei"));
    // 0 stands for a size that is fitted to the cell and not set by the user; the size found that
    // way is told by the preview.
    QCOMPARE(dialog.pixels(), 0);
    // preview() has to come before said(), because drawing is what finds the font file and the
    // fitted size that the text names.
    QVERIFY(dialog.preview());
    QVERIFY2(QRegularExpression("^Drawn from /usr/share/fonts/truetype/wqy/wqy-microhei.ttc:0 at 1[0-9] px, the size "
                                "fitted to the cell.$")
                     .match(dialog.said())
                     .hasMatch(),
             qPrintable(dialog.said()));
}

void TestViewerWindow::recentFilesInTheFileMenu()
{
    // Kept in the test's own settings, never the user's.
    QVERIFY(RecentFiles::settingsFile().startsWith(
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/'));
    // Both checks stand before clear() on purpose. If the path were not the one Qt's test mode
    // gives, the test ends here and the user's own list is left untouched.
    QVERIFY(RecentFiles::settingsFile().contains("/.qttest/"));
    RecentFiles::clear();

    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("ziku.bin"), patternBytes(smallGroup().sampleBaseSize, 25)));
    QVERIFY(writeFile(dir.filePath("e16.DZK"), QByteArray(2032, '\0')));
    ViewerWindow window;
    auto *recent = window.findChild<QMenu *>("recent");
    QVERIFY(recent);
    const auto entries = [recent] {
        // The menu is filled when it is about to be shown, so the signal is sent by hand before
        // its entries are read. Each call of `entries` thus gives the list as it is at that
        // moment.
        emit recent->aboutToShow();
        QStringList texts;
        for (QAction *action : recent->actions())
            texts << (action->isSeparator() ? "-" : action->text() + (action->isEnabled() ? "" : " (off)"));
        return texts;
    };
    QCOMPARE(entries(), (QStringList { "No recent files (off)", "-", "&Clear the List (off)" }));

    // Newest first, each once; a failed open is not kept.
    QString error;
    QVERIFY2(window.openImage(dir.filePath("ziku.bin"), &error), qPrintable(error));
    QVERIFY2(window.openImage(dir.filePath("e16.DZK"), &error), qPrintable(error));
    // Between two opens that work, so that a failed one which was kept would show up in the list
    // below.
    QVERIFY(!window.openImage(dir.filePath("missing.bin"), &error));
    // Opened a second time, ziku.bin moves to the front and is not entered twice: the order is now
    // ziku.bin, e16.DZK.
    QVERIFY2(window.openImage(dir.filePath("ziku.bin"), &error), qPrintable(error));
    QCOMPARE(RecentFiles::list(), (QStringList { dir.filePath("ziku.bin"), dir.filePath("e16.DZK") }));
    QCOMPARE(entries(),
             (QStringList { "&1 " + dir.filePath("ziku.bin"), "&2 " + dir.filePath("e16.DZK"), "-",
                            "&Clear the List" }));

    // Chosen from the menu, it opens.
    recent->actions().at(1)->trigger();
    // Entry 1 was e16.DZK, counted from 0, in the menu as `entries` had last filled it. Opening it
    // from there counts as a use too, so it goes to the front.
    QCOMPARE(window.document()->document().path(), dir.filePath("e16.DZK"));
    QCOMPARE(RecentFiles::list().first(), dir.filePath("e16.DZK"));

    // At most eight.
    for (int i = 0; i < 10; ++i)
        RecentFiles::add(dir.filePath(QString("f%1.DZK").arg(i)));
    // Ten are added, f0 to f9, and eight are kept: the oldest two fall out together with the files
    // opened above, which leaves f9 first and f2 last.
    QCOMPARE(RecentFiles::list().size(), RecentFiles::kept);
    QCOMPARE(RecentFiles::list().first(), dir.filePath("f9.DZK"));
    QCOMPARE(RecentFiles::list().last(), dir.filePath("f2.DZK"));
    // Leaves the list empty, since the settings are shared with the other tests of this program
    // and with its next run.
    RecentFiles::clear();
    QVERIFY(RecentFiles::list().isEmpty());
}

// Makes the QApplication that widgets need and runs the slots in the order they are declared. The
// class is defined in a .cpp file, so the moc output for its Q_OBJECT is included after it by
// hand.
QTEST_MAIN(TestViewerWindow)
#include "tst_viewerwindow.moc"
