/*
 * Builds a small recipe folder for each test and follows it through the viewer: opening makes the
 * images, editing changes glyphs in the session, and saving writes the fixes under overrides/ and
 * makes the images again. Results are checked both on disk, through glyphIn, and in what the
 * session or window reports. Tests that expect a modal question call answerNextBox just before the
 * step that asks it, then compare the name and text it recorded. The makes draw from DejaVu fonts
 * at fixed system paths, so these must be installed.
 */
#include "actions/recipe/overridefiles.h"
#include "actions/recipe/recipe.h"
#include "actions/recipe/recipemake.h"
#include "actions/render/glyphredraw.h"
#include "model/fontslots.h"
#include "tests/testsupport.h"
#include "viewer/glyphmodel.h"
#include "viewer/recipesession.h"
#include "viewer/viewersession.h"
#include "viewer/viewerwindow.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <QUndoStack>

// The viewer on a recipe: what it makes opened, a save kept in its override
// files and the images made again, and an image a recipe makes offered to
// be opened through it.
class TestViewerRecipe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void openShowsWhatTheRecipeMakes();
    void recipeErrorsRefuseTheOpen();
    void saveKeepsTheFixInOverrides_data();
    void saveKeepsTheFixInOverrides();
    void imageARecipeMakesOffersTheRecipe_data();
    void imageARecipeMakesOffersTheRecipe();
    void overrideChangedOnDiskIsAsked_data();
    void overrideChangedOnDiskIsAsked();

private:
    void answerNextBox(const QString &button);

    // Object name and text of the box answered last; both stay empty if no box came up, which
    // tests use to show that nothing was asked.
    QString m_askedName;
    QString m_asked;
};

namespace {

const char dejaVuSansMono[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const char dejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// 啊 (B0A1) in c16, A in e16.
const int ah = 15 * 94;
// Glyph 33, as e16 starts at the space, 0x20.
const int letterA = 0x41 - 0x20;

// A 16-pixel BDF font with A and 啊: 啊 a box.
QByteArray testFont()
{
    // 21834 is 0x554A, the code point of 啊. Its 16x16 box at offset -2 spans the ascent of 14 and
    // the descent of 2, so it fills the c16 cell exactly and the expected bytes can be written
    // down without any shifting.
    QByteArray text = "STARTFONT 2.1\nFONT -test-Mend-medium-r-normal--16-160-75-75-c-80-iso10646-1\n"
                      "SIZE 16 75 75\nFONTBOUNDINGBOX 16 16 0 -2\nSTARTPROPERTIES 6\nFAMILY_NAME \"Mend\"\n"
                      "PIXEL_SIZE 16\nFONT_ASCENT 14\nFONT_DESCENT 2\nCHARSET_REGISTRY \"ISO10646\"\n"
                      "CHARSET_ENCODING \"1\"\n"
                      "ENDPROPERTIES\nCHARS 2\n"
                      "STARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 5 4 1 0\nBITMAP\nF8\n88\nF8\n88\n"
                      "ENDCHAR\n"
                      "STARTCHAR U+554A\nENCODING 21834\nSWIDTH 1000 0\nDWIDTH 16 0\nBBX 16 16 0 -2\nBITMAP\n";
    // Solid top and bottom rows, and between them just the outermost pixels: a hollow frame.
    for (int y = 0; y < 16; ++y)
        text += y == 0 || y == 15 ? "FFFF\n" : "8001\n";
    return text + "ENDCHAR\nENDFONT\n";
}

// A folder with the device's base images, the test's font and a recipe
// that draws c16 and e16 from it, every other slot from DejaVu Sans Mono.
bool writeRecipeFolder(const QString &root)
{
    // The chain stops at the first failure, and the folder has to exist before the base images are
    // written into it. The recipe names test.bdf without a folder, so it is found beside
    // typeloom.toml, while DejaVu is given by its full path.
    return QDir(root).mkpath("basefile")
            && writeFile(root + "/basefile/T2M.bin", patternBytes(smallGroup().sampleBaseSize, 1))
            && writeFile(root + "/basefile/B3M.bin", patternBytes(largeGroup().sampleBaseSize, 2))
            && writeFile(root + "/test.bdf", testFont())
            && writeFile(root + "/typeloom.toml",
                         QByteArray("fonts = [\"") + dejaVuSansMono
                                 + "\"]\n\n[slot.\"c16,e16\"]\nfonts = [\"test.bdf\", \"" + dejaVuSansMono + "\"]\n");
}

// Makes the images without any viewer, for tests that need them on disk before something is
// opened. Anything but a complete make, an unreadable recipe included, gives false.
bool makeNow(const QString &root)
{
    Recipe recipe;
    QString error;
    if (!readRecipe(root + "/typeloom.toml", &recipe, &error))
        return false;
    return makeRecipe(recipe, false).outcome == MakeReport::Done;
}

// Looks a slot's source up by its file name, so that tests need not rely on the order of the
// sources. Gives the first match, or -1 if there is none.
int sourceNamed(const FontDocument &document, const QString &fontName)
{
    for (int source = 0; source < document.sources().size(); ++source) {
        if (document.sources().at(source).fontName() == fontName)
            return source;
    }
    return -1;
}

// Reads the image from disk on each call, so it sees what a save wrote and not what the session
// holds. The slot's place in the image plus the glyph's place in the slot gives the start. It
// knows the small group's layout alone. Past the end of the file the result is short or empty, and
// a comparison with whole glyph bytes fails.
QByteArray glyphIn(const QString &image, int slot, int index)
{
    const GlyphLayout &layout = glyphLayout(smallGroup(), slot);
    return readFile(image).mid(int(smallSlots[slot].imageOffset + layout.glyphOffset(index)), layout.bytesPerGlyph());
}

} // namespace

// Call this right before the step that asks. A modal box blocks its caller but runs an event loop
// of its own, and the zero timer fires there, records the box and clicks. If no box is up when the
// timer fires, nothing is clicked and the recorded fields stay empty. "cancel" means the standard
// Cancel button; any other text is the object name of a button.
void TestViewerRecipe::answerNextBox(const QString &button)
{
    // Otherwise the answer to an earlier box could pass for this one.
    m_askedName.clear();
    m_asked.clear();
    QTimer::singleShot(0, this, [this, button] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Read before the click, which ends the box.
        m_askedName = box->objectName();
        m_asked = box->text();
        QAbstractButton *chosen = button == "cancel" ? box->button(QMessageBox::Cancel)
                                                     : box->findChild<QAbstractButton *>(button);
        QVERIFY(chosen);
        chosen->click();
    });
}

void TestViewerRecipe::initTestCase()
{
    // Keeps the viewer's settings apart from those of the user running the tests.
    QStandardPaths::setTestModeEnabled(true);
}

void TestViewerRecipe::openShowsWhatTheRecipeMakes()
{
    QTemporaryDir dir;
    QVERIFY(writeRecipeFolder(dir.path()));
    ViewerWindow window;
    QString error;
    // Made on opening: every slot is drawn, as no make was run before.
    QVERIFY2(window.openPath(dir.filePath("typeloom.toml"), QString(), QString(), &error), qPrintable(error));
    QVERIFY(window.session()->recipe());
    // With no group named, the small group's image is the one shown first.
    QCOMPARE(window.session()->fontDocument().path(), dir.filePath("small/ziku.bin"));
    // [*] is Qt's placeholder for the modified mark, and windowTitle() returns it unreplaced.
    QCOMPARE(window.windowTitle(), "typeloom.toml — small/ziku.bin[*] — Typeloom Viewer");
    QCOMPARE(window.statusBar()->findChild<QLabel *>("recipe")->text(), "typeloom.toml — small/ziku.bin");
    QVERIFY2(window.statusBar()->currentMessage().startsWith(
                     "Opened typeloom.toml: small/ziku.bin. Made again: small/c16.DZK, small/c24.DZK, "),
             qPrintable(window.statusBar()->currentMessage()));
    QVERIFY(window.statusBar()->currentMessage().endsWith(", small/ziku.bin, large/ziku48.bin."));
    // The glyphs shown are those of the image made: 啊 from the test's font.
    QByteArray box(32, '\0');
    // Two bytes a row, leftmost pixel in the high bit: FF FF for rows 0 and 15, 80 01 for those
    // between, the same frame that testFont draws.
    for (int y = 0; y < 16; ++y) {
        box[2 * y] = char(y == 0 || y == 15 ? 0xff : 0x80);
        box[2 * y + 1] = char(y == 0 || y == 15 ? 0xff : 0x01);
    }
    QCOMPARE(glyphIn(dir.filePath("small/ziku.bin"), 0, ah), box);
    QCOMPARE(window.glyphModel()->index(ah).data(GlyphModel::BitsRole).toByteArray(), box);

    // Opened again, nothing is made; then the large group's image.
    ViewerWindow again;
    // A second window on the same folder: the images left by the first open are up to date, so the
    // message must list none as made.
    QVERIFY2(again.openPath(dir.filePath("typeloom.toml"), QString(), QString(), &error), qPrintable(error));
    QCOMPARE(again.statusBar()->currentMessage(),
             "Opened typeloom.toml: small/ziku.bin. Its images were already what it makes.");
    QVERIFY2(again.showOtherRecipeImage(&error), qPrintable(error));
    QCOMPARE(again.session()->fontDocument().path(), dir.filePath("large/ziku48.bin"));
    QCOMPARE(again.windowTitle(), "typeloom.toml — large/ziku48.bin[*] — Typeloom Viewer");
    // One source per slot of the large group, so the switch replaced the small group's sources
    // instead of adding to them.
    QCOMPARE(again.session()->fontDocument().sources().size(), largeGroup().slotCount);
    // --group large on the command line opens it first.
    ViewerWindow large;
    QVERIFY2(large.openPath(dir.filePath("typeloom.toml"), "large", QString(), &error), qPrintable(error));
    QCOMPARE(large.session()->fontDocument().path(), dir.filePath("large/ziku48.bin"));
}

void TestViewerRecipe::recipeErrorsRefuseTheOpen()
{
    QTemporaryDir dir;
    QVERIFY(writeRecipeFolder(dir.path()));
    // The bad key stands at the start of the fourth line, after the fonts, a blank line and the
    // slot header; hence 4:1 in the message.
    QVERIFY(writeFile(dir.filePath("typeloom.toml"), "fonts = [\"DejaVu Sans Mono\"]\n\n[slot.c16]\nsise = 15\n"));
    ViewerSession session;
    int first = -1;
    QString error;
    QVERIFY(!session.openRecipe(dir.filePath("typeloom.toml"), QString(), &first, &error));
    QCOMPARE(error, dir.filePath("typeloom.toml") + ":4:1: slot.c16.sise: no such key; did you mean size?");
    QVERIFY(!session.recipe());
    // The recipe is refused before anything is made, so not even the output folder appears.
    QVERIFY(!QFileInfo::exists(dir.filePath("small")));
    QVERIFY(!session.openRecipe(dir.filePath("missing.toml"), QString(), &first, &error));
    // The recipe on disk still holds the bad key, yet the complaint is about the group: a wrong
    // group name is reported ahead of the recipe's own errors.
    QVERIFY(!session.openRecipe(dir.filePath("typeloom.toml"), "medium", &first, &error));
    QCOMPARE(error, "There is no group medium: name small or large.");
}

void TestViewerRecipe::saveKeepsTheFixInOverrides_data()
{
    QTest::addColumn<QString>("after"); // what is done after the take
    QTest::addColumn<QString>("said");

    // An untouched take is kept as a rule, which can be drawn again from the font. Undone, it
    // leaves nothing for e16. Once drawn on, no rule gives those pixels any more, so the glyph is
    // kept as a bitmap.
    QTest::newRow("take kept") << ""
                               << "c16: 1 glyph kept as drawn in overrides/c16.bdf; e16: 1 rule in "
                                  "overrides/e16.toml; images made again";
    QTest::newRow("take undone") << "undo"
                                 << "c16: 1 glyph kept as drawn in overrides/c16.bdf; images made again";
    QTest::newRow("drawn on after the take")
            << "draw"
            << "c16: 1 glyph kept as drawn in overrides/c16.bdf; e16: 1 glyph kept as drawn in overrides/e16.bdf; "
               "images made again";
}

void TestViewerRecipe::saveKeepsTheFixInOverrides()
{
    QFETCH(QString, after);
    QFETCH(QString, said);

    QTemporaryDir dir;
    QVERIFY(writeRecipeFolder(dir.path()));
    ViewerSession session;
    int first = -1;
    QString error;
    QVERIFY2(session.openRecipe(dir.filePath("typeloom.toml"), QString(), &first, &error), qPrintable(error));
    // openRecipe just reports which slot to show first; a caller without a window has to show it
    // itself.
    QVERIFY2(session.showSlot(first, &error), qPrintable(error));
    const int c16 = sourceNamed(session.fontDocument(), "c16.DZK"),
              e16 = sourceNamed(session.fontDocument(), "e16.DZK");
    const QString image = dir.filePath("small/ziku.bin");
    // A as the recipe alone draws it, the state that undoing the take must bring back.
    const QByteArray madeA = glyphIn(image, e16, letterA);

    // 啊 mended with the pencil; A taken from DejaVu Sans at 13 px.
    const QByteArray mended(32, '\x3c');
    session.changeGlyph(c16, ah, mended, "Pencil");
    QVERIFY2(session.takeFromFont(e16, { letterA }, dejaVuSans, 13, QPoint(0, 1), &error), qPrintable(error));
    // Drawn with the same font, size and shift as the take, to learn the pixels it should have
    // given. This adds no undo step: the single undo below still takes back the take.
    QVector<RedrawnGlyph> drawn;
    QVERIFY2(session.drawFromFont(e16, { letterA }, dejaVuSans, 13, QPoint(0, 1), &drawn, &error), qPrintable(error));
    QByteArray expectedA = drawn.first().bits;
    // If the take looked like the glyph already made, the checks below could not tell whether it
    // was kept.
    QVERIFY(expectedA != madeA);
    // One undo removes the take alone; the mended 啊 is an earlier step and stays.
    if (after == "undo") {
        session.undoStack()->undo();
        expectedA = madeA;
    } else if (after == "draw") {
        // e16 is 8 pixels wide, one byte a row, so this flips the first and last pixel of the
        // fourth row.
        expectedA[3] = char(expectedA[3] ^ 0x81);
        session.changeGlyph(e16, letterA, expectedA, "Pencil");
    }

    // Must listen before the save, as the summary compared below is sent while it runs.
    QSignalSpy messages(&session, &ViewerSession::message);
    const FontDocument::SaveResult result = session.save(&error, FontDocument::SaveMode::IfUnchanged);
    QVERIFY2(result == FontDocument::SaveResult::Saved, qPrintable(error));
    QCOMPARE(messages.last().first().toString(), said);
    QVERIFY(!session.isModified());
    // Saving also drops the undo steps, so there is no way back past it.
    QCOMPARE(session.undoStack()->count(), 0);
    QVERIFY(QFileInfo(dir.filePath("overrides/c16.bdf")).isFile());
    // e16 gets at most one kind of override file: a rule for the plain take, a bitmap after
    // drawing, neither after the undo.
    QCOMPARE(QFileInfo::exists(dir.filePath("overrides/e16.toml")), after.isEmpty());
    QCOMPARE(QFileInfo::exists(dir.filePath("overrides/e16.bdf")), after == "draw");

    // The images made again hold the fixes, and so does what is shown.
    const auto shown = [&](int index) {
        // Reads the slot on display, so it serves for c16's 啊 and not for e16's A, which is
        // checked in the image instead.
        return session.glyphModel()->index(index).data(GlyphModel::BitsRole).toByteArray();
    };
    // Making the images again must not move the user to another slot.
    QCOMPARE(session.shownSlot(), first);
    QCOMPARE(glyphIn(image, c16, ah), mended);
    QCOMPARE(shown(ah), mended);
    QCOMPARE(glyphIn(image, e16, letterA), expectedA);

    // What the viewer says of them comes from the record of the make just
    // done.
    QCOMPARE(session.glyphSourceLine(c16, ah), QString("啊 (B0A1) c16: pixels from overrides/c16.bdf:12"));
    // A glyph kept as drawn is among those flagged in its slot.
    QVERIFY(session.flaggedGlyphs(c16).contains(ah));
    if (after.isEmpty())
        QCOMPARE(session.glyphSourceLine(e16, letterA),
                 QString("A e16: DejaVuSans.ttf at 13 px, outline, hinted, by the rule at overrides/e16.toml:2"));
}

void TestViewerRecipe::imageARecipeMakesOffersTheRecipe_data()
{
    QTest::addColumn<QString>("path"); // in the recipe's folder
    // The object name of the button to click, as answerNextBox takes it; empty where no box is
    // expected.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("asked");

    const QString question = "%1 is made by typeloom.toml: a fix saved here is undone by the next make. Open the "
                             "recipe instead?";
    QTest::newRow("image, the recipe") << "small/ziku.bin"
                                       << "openRecipe" << question.arg("ziku.bin");
    QTest::newRow("image, itself") << "small/ziku.bin"
                                   << "openImage" << question.arg("ziku.bin");
    QTest::newRow("large image") << "large/ziku48.bin"
                                 << "openRecipe" << question.arg("ziku48.bin");
    // The question also covers a whole folder of made font files, and names the folder.
    QTest::newRow("folder of font files") << "small"
                                          << "openImage" << question.arg("small");
    QTest::newRow("font file") << "small/e16.DZK"
                               << "openRecipe" << question.arg("e16.DZK");
    // The base image lies in the recipe's folder too, but the recipe reads it and does not make
    // it, so nothing is asked.
    QTest::newRow("base image: not made") << "basefile/T2M.bin"
                                          << ""
                                          << "";
}

void TestViewerRecipe::imageARecipeMakesOffersTheRecipe()
{
    QFETCH(QString, path);
    QFETCH(QString, answer);
    QFETCH(QString, asked);

    QTemporaryDir dir;
    QVERIFY(writeRecipeFolder(dir.path()));
    // The files to open have to exist first, and nothing else here makes them.
    QVERIFY(makeNow(dir.path()));
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    answerNextBox(answer);
    QString error;
    // T2M.bin is not one of the names that tell an image's group, so the group is given.
    QVERIFY2(window.openOffered(dir.filePath(path), path.startsWith("basefile") ? "small" : QString(), QString(),
                                &error),
             qPrintable(error));
    QCOMPARE(m_askedName, asked.isEmpty() ? QString() : "madeByRecipe");
    QCOMPARE(m_asked, asked);
    const bool throughRecipe = answer == "openRecipe";
    QCOMPARE(bool(window.session()->recipe()), throughRecipe);
    // Through the recipe the group's image is shown, even where a single font file was chosen:
    // small/e16.DZK leads to small/ziku.bin. Otherwise the session holds the very path asked for.
    if (throughRecipe)
        QCOMPARE(window.session()->fontDocument().path(),
                 dir.filePath(path.startsWith("large") ? "large/ziku48.bin" : "small/ziku.bin"));
    else
        QCOMPARE(window.session()->fontDocument().path(), dir.filePath(path));
}

void TestViewerRecipe::overrideChangedOnDiskIsAsked_data()
{
    QTest::addColumn<QString>("answer");

    QTest::newRow("save only the glyphs changed here") << "saveOverChanges";
    QTest::newRow("cancel") << "cancel";
}

void TestViewerRecipe::overrideChangedOnDiskIsAsked()
{
    QFETCH(QString, answer);

    QTemporaryDir dir;
    QVERIFY(writeRecipeFolder(dir.path()));
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString error;
    QVERIFY2(window.openPath(dir.filePath("typeloom.toml"), QString(), QString(), &error), qPrintable(error));
    ViewerSession *session = window.session();
    session->changeGlyph(0, ah, QByteArray(32, '\x3c'), "Pencil");
    // The first save creates the override file, whose state then is what later saves compare the
    // disk with.
    QVERIFY2(window.save(&error), qPrintable(error));
    // Mended again here, while another program writes the override file.
    session->changeGlyph(0, ah + 1, QByteArray(32, '\x42'), "Pencil");
    const QString overrides = dir.filePath("overrides/c16.bdf");
    QByteArray onDisk = readFile(overrides);
    // Put after the STARTFONT line, where BDF allows a comment: the file differs but can still be
    // read and merged.
    onDisk.insert(onDisk.indexOf('\n') + 1, "COMMENT another program was here\n");
    QVERIFY(writeFile(overrides, onDisk));

    answerNextBox(answer);
    const bool saved = window.save(&error);
    QCOMPARE(m_askedName, QStringLiteral("changedOnDisk"));
    const QString changed
            = "overrides/c16.bdf has been changed on disk since the recipe was opened or last saved here.";
    QCOMPARE(m_asked, changed);
    // A cancelled save returns false with an empty error, which sets it apart from a failed one.
    // The other program's file stays byte for byte, and the edit stays unsaved.
    if (answer == "cancel") {
        QVERIFY(!saved);
        QCOMPARE(error, QString());
        QCOMPARE(window.statusBar()->currentMessage(), "Not saved: " + changed + " The changes made here are kept.");
        QCOMPARE(readFile(overrides), onDisk);
        QVERIFY(window.isWindowModified());
        return;
    }
    QVERIFY2(saved, qPrintable(error));
    QVERIFY(!window.isWindowModified());
    // One glyph, not two: the 啊 saved earlier is already in the file, and just the glyph changed
    // since is counted.
    QCOMPARE(window.statusBar()->currentMessage(),
             "c16: 1 glyph kept as drawn in overrides/c16.bdf; images made again");
    QVERIFY(readFile(overrides) != onDisk);
    // Saved once more, nothing is asked.
    session->changeGlyph(0, ah + 2, QByteArray(32, '\x24'), "Pencil");
    // Were the question asked after all, this would cancel it and the save would fail. That it
    // succeeds and no name is recorded shows that the save before took the file's new state as its
    // own.
    answerNextBox("cancel");
    QVERIFY2(window.save(&error), qPrintable(error));
    QCOMPARE(m_askedName, QString());
}

// Supplies main() with a QApplication, which the windows need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestViewerRecipe)
#include "tst_viewerrecipe.moc"
