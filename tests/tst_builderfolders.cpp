/*
 * Clicks the main window's buttons and compares what the window then shows, records and writes
 * with what the chosen folders hold. Each test gets a fresh temporary folder and a fresh window,
 * fills folders below the first, and goes through press(), which arms an answer for the dialog
 * before it clicks. State that belongs to the whole process, namely the current folder and the
 * probe watcher, is put back inside the test that changed it, ahead of the checks that may end
 * that test early.
 */
#include "actions/files/fileprobe.h"
#include "tests/dialogdriver.h"
#include "tests/mainwindowaccess.h"
#include "tests/testsupport.h"

#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

// Folder choice through the real directory dialog, answered as a user would,
// and a whole session: choose both folders, then generate.
class TestBuilderFolders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void choose_data();
    void choose();
    void secondFolderReplacesFirst();
    void cancelDeselects();
    void chooseThenGenerate();
    void oneFolderLooksNowhereElse_data();
    void oneFolderLooksNowhereElse();

private:
    // Presses `button` and answers its dialog with `directory`, or cancels
    // when it is null. Returns the driver for what it saw.
    QSharedPointer<DialogDriver> press(const char *button, const QString &directory);
    // Makes a folder of empty files below the test's temporary folder and returns its path. That
    // is enough for the tests about choosing, which look at names and never at contents; the tests
    // that generate images use a FontFixture instead.
    QString folderWith(const QString &name, const QStringList &files);

    QScopedPointer<QTemporaryDir> m_dir;
    QScopedPointer<MainWindow> m_window;
};

void TestBuilderFolders::initTestCase()
{
    // Dialogs remember their state in the settings: keep the user's untouched.
    QStandardPaths::setTestModeEnabled(true);
}

void TestBuilderFolders::init()
{
    // Replacing the pointer deletes the previous QTemporaryDir and with it the previous test's
    // files. The window that knew those files is already gone by then, since cleanup() destroys it
    // first.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_window.reset(new MainWindow);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.data()));
}

void TestBuilderFolders::cleanup()
{
    m_window.reset();
}

QSharedPointer<DialogDriver> TestBuilderFolders::press(const char *button, const QString &directory)
{
    // The driver has to exist before the click: click() runs the button's slot before it returns,
    // so a dialog opened there would wait with nobody to answer it. Null means cancel, and an
    // empty but non-null string would count as a choice.
    QSharedPointer<DialogDriver> driver(directory.isNull() ? DialogDriver::cancel() : DialogDriver::choose(directory));
    m_window->findChild<QPushButton *>(QLatin1String(button))->click();
    return driver;
}

QString TestBuilderFolders::folderWith(const QString &name, const QStringList &files)
{
    const QString folder = m_dir->filePath(name);
    QDir().mkpath(folder);
    for (const QString &file : files)
        writeFile(folder + QLatin1Char('/') + file, QByteArray()); // empty files count as found
    return folder;
}

void TestBuilderFolders::choose_data()
{
    QTest::addColumn<bool>("small");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("lines");
    // Holds one entry per slot of the pressed button's group, six for small and four for large,
    // with an empty string for a slot without a file. choose() indexes it by slot, so a shorter
    // list would run out of range.
    QTest::addColumn<QStringList>("recorded"); // per slot, the name of the file recorded

    const QStringList smallNames { "c16.DZK", "c24.DZK", "c32.DZK", "e32.DZK", "e24.DZK", "e16.DZK" };
    QTest::newRow("all small") << true << smallNames << QStringList { "[0] c16.DZK", "[1] c24.DZK", "[2] c32.DZK",
                                                                      "[3] e32.DZK", "[4] e24.DZK", "[5] e16.DZK" }
                               << smallNames;
    // The files are given in another order than the slots, so the expected list shows that lines
    // follow the slot order: e96.DZK is created first and still ends up as [3].
    QTest::newRow("all large") << false << QStringList { "e96.DZK", "e72.DZK", "c48.DZK", "e48.DZK" }
                               << QStringList { "[0] e48.DZK", "[1] c48.DZK", "[2] e72.DZK", "[3] e96.DZK" }
                               << QStringList { "e48.DZK", "c48.DZK", "e72.DZK", "e96.DZK" };
    // c32.DZK belongs to slot 2 and e16.DZK to slot 5, and they keep those numbers although
    // nothing fills the slots before them. other.bin matches no slot and leaves no trace.
    QTest::newRow("gaps keep slot numbers")
            << true << QStringList { "c32.DZK", "e16.DZK", "other.bin" } << QStringList { "[2] c32.DZK", "[5] e16.DZK" }
            << QStringList { "", "", "c32.DZK", "", "", "e16.DZK" };
    QTest::newRow("other group's files only")
            << true << QStringList { "e48.DZK", "c48.DZK" } << QStringList() << QStringList { "", "", "", "", "", "" };
    // The list shows the slot's own spelling while the record keeps the spelling on disk: C48.DZK
    // is listed as c48.DZK but recorded as C48.DZK. Slot 2 has no file, hence the empty third
    // entry.
    QTest::newRow("names differ in case") << false << QStringList { "e48.dzk", "C48.DZK", "E96.Dzk" }
                                          << QStringList { "[0] e48.DZK", "[1] c48.DZK", "[3] e96.DZK" }
                                          << QStringList { "e48.dzk", "C48.DZK", "", "E96.Dzk" };
    QTest::newRow("exact name wins") << true << QStringList { "e16.dzk", "e16.DZK", "E16.DZK" }
                                     << QStringList { "[5] e16.DZK" } << QStringList { "", "", "", "", "", "e16.DZK" };
    // Without an exact match, E16.Dzk is expected over e16.dzk; it is also the first of the two in
    // character order, where capitals precede small letters. This row and the one before need a
    // file system that tells case apart.
    QTest::newRow("case variants only") << true << QStringList { "e16.dzk", "E16.Dzk" } << QStringList { "[5] e16.DZK" }
                                        << QStringList { "", "", "", "", "", "E16.Dzk" };
}

void TestBuilderFolders::choose()
{
    QFETCH(bool, small);
    QFETCH(QStringList, present);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, recorded);

    const QString folder = folderWith(QStringLiteral("fonts"), present);
    const FontGroup &group = small ? smallGroup() : largeGroup();
    // Constructed after the folder is made and before the click, so that the one line expected
    // below is the chosen path, in the quotes that Qt's debug output puts around a string.
    TraceCapture trace;
    const auto driver = press(small ? "pushButton" : "pushButton_3", folder);

    QVERIFY(driver->sawDialog());
    QCOMPARE(driver->caption(), QStringLiteral("导入文件的目录"));
    QCOMPARE(trace.lines(), QStringList { '"' + folder + '"' });

    const Form &ui = MainWindowAccess::ui(*m_window);
    QTextEdit *list = small ? ui.textEdit : ui.textEdit_2;
    QTextEdit *other = small ? ui.textEdit_2 : ui.textEdit;
    QCOMPARE(list->toPlainText(), lines.join(QLatin1Char('\n')));
    QVERIFY(other->toPlainText().isEmpty());

    QStringList expectedFiles;
    for (int i = 0; i < group.slotCount; ++i)
        expectedFiles << (recorded.at(i).isEmpty() ? QString() : folder + '/' + recorded.at(i));
    const QStringList files = small ? MainWindowAccess::smallFiles(*m_window) : MainWindowAccess::largeFiles(*m_window);
    QCOMPARE(files, expectedFiles);
    // The folder is recorded even when none of its files fits a slot, as in the row with only the
    // other group's files. The check after it makes sure the choice did not leak into the other
    // group.
    QCOMPARE(small ? MainWindowAccess::smallDir(*m_window) : MainWindowAccess::largeDir(*m_window), folder);
    QVERIFY((small ? MainWindowAccess::largeDir(*m_window) : MainWindowAccess::smallDir(*m_window)).isEmpty());
}

void TestBuilderFolders::secondFolderReplacesFirst()
{
    const QStringList all { "c16.DZK", "c24.DZK", "c32.DZK", "e32.DZK", "e24.DZK", "e16.DZK" };
    const QString first = folderWith(QStringLiteral("a"), all);
    QStringList lacking = all;
    // Leaves slot 1 empty in the second folder. If the second choice were merged into the first,
    // that slot would still point to a/c24.DZK, so the empty string expected there proves a full
    // replacement.
    lacking.removeOne(QStringLiteral("c24.DZK"));
    const QString second = folderWith(QStringLiteral("b"), lacking);

    press("pushButton", first);
    const auto driver = press("pushButton", second);

    // The dialog starts where the last choice was made.
    QCOMPARE(driver->startDirectory(), first);
    QCOMPARE(MainWindowAccess::smallDir(*m_window), second);
    QCOMPARE(MainWindowAccess::smallFiles(*m_window),
             (QStringList { second + "/c16.DZK", "", second + "/c32.DZK", second + "/e32.DZK", second + "/e24.DZK",
                            second + "/e16.DZK" }));
    QCOMPARE(MainWindowAccess::ui(*m_window).textEdit->toPlainText(),
             QStringLiteral("[0] c16.DZK\n[2] c32.DZK\n[3] e32.DZK\n[4] e24.DZK\n[5] e16.DZK"));
}

void TestBuilderFolders::cancelDeselects()
{
    const QString folder = folderWith(QStringLiteral("large"), { "e48.DZK", "c48.DZK", "e72.DZK", "e96.DZK" });
    press("pushButton_3", folder);

    TraceCapture trace;
    const auto driver = press("pushButton_3", QString());
    QVERIFY(driver->sawDialog());
    // A cancelled dialog still leaves one trace line: the empty path, shown as a bare pair of
    // quotes.
    QCOMPARE(trace.lines(), QStringList { "\"\"" });
    QVERIFY(MainWindowAccess::largeDir(*m_window).isEmpty());
    QCOMPARE(MainWindowAccess::largeFiles(*m_window), QStringList({ "", "", "", "" }));
    QVERIFY(MainWindowAccess::ui(*m_window).textEdit_2->toPlainText().isEmpty());
}

void TestBuilderFolders::chooseThenGenerate()
{
    FontFixture fixture(m_dir->path());
    QVERIFY(fixture.create());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(fixture.root())); // where basefile/ is looked up

    press("pushButton", fixture.groupDir(smallGroup()));
    press("pushButton_3", fixture.groupDir(largeGroup()));
    // Starts after both choices, so the paths they trace stay out of the comparison. Small was
    // chosen first, yet the expected trace and status begin with the large group: the run has its
    // own order.
    TraceCapture trace;
    press("pushButton_2", QString());
    // Restored before the first comparison, because a failing QCOMPARE returns at once and would
    // leave later tests in this fixture's folder.
    QDir::setCurrent(previous);

    QCOMPARE(readFile(fixture.imagePath(largeGroup())),
             fixture.expectedImage(largeGroup(), fixture.fontPaths(largeGroup())));
    QCOMPARE(readFile(fixture.imagePath(smallGroup())),
             fixture.expectedImage(smallGroup(), fixture.fontPaths(smallGroup())));
    QCOMPARE(trace.lines(),
             fixture.expectedTrace(largeGroup(), fixture.fontPaths(largeGroup()))
                     + fixture.expectedTrace(smallGroup(), fixture.fontPaths(smallGroup())) + QStringList { " done." });
    const Form &ui = MainWindowAccess::ui(*m_window);
    QVERIFY(ui.textEdit->toPlainText().isEmpty());
    QVERIFY(ui.textEdit_2->toPlainText().isEmpty());
    QCOMPARE(m_window->statusBar()->currentMessage().mid(9), // after the time
             QStringLiteral("ziku48.bin 已生成（4/4 个字库）；ziku.bin 已生成（6/6 个字库）"));
    QCOMPARE(m_window->statusBar()->toolTip(), m_window->statusBar()->currentMessage());
}

void TestBuilderFolders::oneFolderLooksNowhereElse_data()
{
    QTest::addColumn<bool>("small");
    QTest::addColumn<QString>("status");

    QTest::newRow("small fonts only") << true << QStringLiteral("ziku48.bin 未选择目录；ziku.bin 已生成（6/6 个字库）");
    QTest::newRow("large fonts only") << false
                                      << QStringLiteral("ziku48.bin 已生成（4/4 个字库）；ziku.bin 未选择目录");
}

void TestBuilderFolders::oneFolderLooksNowhereElse()
{
    // With one folder chosen, a run looks at that folder and the base
    // images, and at nothing else: above all not at the other group's image
    // in a folder never chosen (/ziku.bin at the root).
    QFETCH(bool, small);
    QFETCH(QString, status);
    FontFixture fixture(m_dir->path());
    QVERIFY(fixture.create());
    const FontGroup &group = small ? smallGroup() : largeGroup();
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(fixture.root()));
    // Read back from QDir after the change instead of taken from fixture.root(), since
    // currentPath() may spell the same folder differently, for instance with symbolic links
    // resolved, and the check below compares plain prefixes.
    const QString bases = QDir::currentPath() + QStringLiteral("/basefile/");

    QStringList looked;
    setProbeWatcher([&](const QString &path) { looked << path; });
    press(small ? "pushButton" : "pushButton_3", fixture.groupDir(group));
    press("pushButton_2", QString());
    // The watcher holds a reference to the local list, so it must be gone before this function can
    // return, which any failing check below may cause.
    setProbeWatcher({});
    QDir::setCurrent(previous);

    // The closing slash keeps a sibling whose name merely begins with the folder's name from
    // passing the prefix check.
    const QString folder = (small ? MainWindowAccess::smallDir(*m_window) : MainWindowAccess::largeDir(*m_window))
            + QLatin1Char('/');
    QVERIFY(looked.contains(fixture.imagePath(group))); // the watch sees the run
    for (const QString &path : qAsConst(looked))
        QVERIFY2(path.startsWith(folder) || path.startsWith(bases), qPrintable(path));
    QCOMPARE(m_window->statusBar()->currentMessage().mid(9), status);
    QVERIFY(!QFile::exists(fixture.imagePath(small ? largeGroup() : smallGroup())));
}

QTEST_MAIN(TestBuilderFolders)
#include "tst_builderfolders.moc"
