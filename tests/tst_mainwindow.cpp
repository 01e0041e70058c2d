/*
 * Checks a main window from the outside: its start state, meta-object, form widgets, button
 * actions, start-up status message and language. Tests that need a window build a fresh one on the
 * stack and reach its private parts through MainWindowAccess, so no window state passes between
 * them. What they do share belongs to the process: the current folder, the default locale and the
 * installed translators. initTestCase sets the folder first, and a test that changes one of these
 * puts it back before its last comparisons. Button tests fill a temporary folder with font files,
 * let a DialogDriver pick it, then read the lists, status bar and trace.
 */
#include "app/windowtext.h"
#include "desktop/desktopintegration.h"
#include "tests/dialogdriver.h"
#include "tests/mainwindowaccess.h"
#include "tests/testsupport.h"

#include <QLabel>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

// Qt Test runs initTestCase first and then the other private slots in declared order. A slot
// ending in _data is not a test itself: it fills the table for the slot of the same name, which
// then runs once per row and reads the columns with QFETCH.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startUpState();
    void titledOnceShown();
    void closingEndsEventLoop();
    void metaObject();
    void formWidgets_data();
    void formWidgets();
    void formKeepsPresetObjectName();
    void notesPanelHasThreeLines();
    void resizeMovesNothing();
    void buttonsReachTheirSlots_data();
    void buttonsReachTheirSlots();
    void foundListsShowTheirFirstEntry_data();
    void foundListsShowTheirFirstEntry();
    void desktopIntegration();
    void startStatus_data();
    void startStatus();
    void language_data();
    void language();

private:
    // The directory is deleted with the test object, so it outlasts the tests that run with it as
    // their current folder.
    QTemporaryDir m_start; // the folder the window starts in, with its base images
};

void TestMainWindow::initTestCase()
{
    // Dialogs remember their state in the settings: keep the user's untouched.
    QStandardPaths::setTestModeEnabled(true);
    // Empty files are enough here, because the start-up check reports on missing names;
    // startStatus uses empty files in the same way.
    QVERIFY(QDir(m_start.path()).mkpath("basefile"));
    QVERIFY(writeFile(m_start.filePath("basefile/T2M.bin"), QByteArray()));
    QVERIFY(writeFile(m_start.filePath("basefile/B3M.bin"), QByteArray()));
    // The window looks for basefile under the current folder while it is being built. Without this
    // step it would start with a complaint in the status bar, and the empty-message check in
    // startUpState would fail.
    QVERIFY(QDir::setCurrent(m_start.path()));
}

void TestMainWindow::startUpState()
{
    MainWindow window;
    QCOMPARE(window.objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(window.windowTitle(), QStringLiteral("MainWindow"));
    QCOMPARE(window.size(), QSize(619, 443));

    // Two folder strings plus the entries of both file lists: 12 in total leaves 10 file names for
    // the lists together.
    const QStringList strings = QStringList { MainWindowAccess::largeDir(window), MainWindowAccess::smallDir(window) }
            + MainWindowAccess::largeFiles(window) + MainWindowAccess::smallFiles(window);
    QCOMPARE(strings.size(), 12);
    for (const QString &value : strings) {
        // isEmpty() is true for a null QString as well, so the second check is what tells an
        // initialised empty string from one never set.
        QVERIFY(value.isEmpty());
        QVERIFY(!value.isNull());
    }
    QVERIFY(window.statusBar()->currentMessage().isEmpty());
}

void TestMainWindow::titledOnceShown()
{
    MainWindow window;
    window.show();
    // The title is set after show() and compared after the wait has processed events, so anything
    // that reset it while the window was appearing would be caught.
    window.setWindowTitle(QStringLiteral("Typeloom"));
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Typeloom"));
}

void TestMainWindow::closingEndsEventLoop()
{
    MainWindow window;
    window.show();
    // The zero timer fires only once exec() is running. Calling close() directly would come before
    // the loop exists, and exec() would then have no closing window left to end it.
    QTimer::singleShot(0, &window, &QWidget::close);
    QCOMPARE(QApplication::exec(), 0);
}

void TestMainWindow::metaObject()
{
    const QMetaObject &meta = MainWindow::staticMetaObject;
    QCOMPARE(meta.className(), "MainWindow");
    QCOMPARE(meta.superClass(), &QMainWindow::staticMetaObject);

    // The order matters: entry i is compared with the i-th method the class itself declares. The
    // names follow the on_<object name>_<signal> pattern that QMetaObject::connectSlotsByName
    // looks for, so renaming a button in the form affects its slot too.
    const QList<QByteArray> expected { "on_pushButton_clicked()", "on_pushButton_2_clicked()",
                                       "on_pushButton_3_clicked()" };
    // methodCount() includes inherited methods and methodOffset() is the number of those, so the
    // difference is what MainWindow adds: three slots and no signals.
    QCOMPARE(meta.methodCount() - meta.methodOffset(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QMetaMethod method = meta.method(meta.methodOffset() + i);
        QCOMPARE(method.methodSignature(), expected.at(i));
        QCOMPARE(method.methodType(), QMetaMethod::Slot);
        QCOMPARE(method.access(), QMetaMethod::Private);
        QCOMPARE(method.parameterCount(), 0);
        QCOMPARE(method.returnType(), int(QMetaType::Void));
    }
    // A count equal to its offset means the class adds nothing of that kind to what it inherits.
    // Constructors are not inherited, so their count is compared with 0.
    QCOMPARE(meta.propertyCount(), meta.propertyOffset());
    QCOMPARE(meta.enumeratorCount(), meta.enumeratorOffset());
    QCOMPARE(meta.classInfoCount(), meta.classInfoOffset());
    QCOMPARE(meta.constructorCount(), 0);
}

void TestMainWindow::formWidgets_data()
{
    // The values streamed into each row below must follow this column order and these types.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("geometry"); // null where the window places it
    QTest::addColumn<QString>("styleSheet");
    QTest::addColumn<QString>("text");

    // styleSheet() gives back the string as it was set, so this has to match the form character
    // for character, spacing included.
    const QString button = QStringLiteral("font: 11pt \"Courier New\";");
    QTest::newRow("centralwidget") << "centralwidget"
                                   << "QWidget"
                                   << "MainWindow" << QRect() << ""
                                   << "";
    QTest::newRow("pushButton") << "pushButton"
                                << "QPushButton"
                                << "centralwidget" << QRect(340, 110, 141, 51) << button << "打开小字库目录";
    QTest::newRow("textEdit") << "textEdit"
                              << "QTextEdit"
                              << "centralwidget" << QRect(150, 90, 131, 91) << ""
                              << "";
    QTest::newRow("pushButton_2") << "pushButton_2"
                                  << "QPushButton"
                                  << "centralwidget" << QRect(150, 300, 331, 51) << button << "生成文件";
    QTest::newRow("pushButton_3") << "pushButton_3"
                                  << "QPushButton"
                                  << "centralwidget" << QRect(340, 220, 141, 51) << button << "打开大字库目录";
    QTest::newRow("textEdit_2") << "textEdit_2"
                                << "QTextEdit"
                                << "centralwidget" << QRect(150, 200, 131, 91) << ""
                                << "";
    QTest::newRow("plainTextEdit") << "plainTextEdit"
                                   << "QPlainTextEdit"
                                   << "centralwidget" << QRect(10, 10, 541, 71)
                                   << "font: 11pt \"Courier\";\nbackground-color: rgb(240, 240, 240);"
                                   << "1.ziku.bin 大小为1912832\n2.更新ziku.bin后需要重新刷下载工程，因boot部分被擦掉\n"
                                      "3.72/96号字体由于出现偏移，需要适当往左往上偏移几个点";
    QTest::newRow("label") << "label"
                           << "QLabel"
                           << "centralwidget" << QRect(490, 370, 91, 20) << ""
                           << "云杉岭工坊制作";
    QTest::newRow("menubar") << "menubar"
                             << "QMenuBar"
                             << "MainWindow" << QRect(0, 0, 619, 22) << ""
                             << "";
    QTest::newRow("statusbar") << "statusbar"
                               << "QStatusBar"
                               << "MainWindow" << QRect() << ""
                               << "";
}

void TestMainWindow::formWidgets()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);
    QFETCH(QString, styleSheet);
    QFETCH(QString, text);

    MainWindow window;
    // The search covers the whole widget tree, so a size of 1 also proves that the name is unique,
    // and first() below has an element to return.
    const QList<QWidget *> found = window.findChildren<QWidget *>(name);
    QCOMPARE(found.size(), 1);
    QWidget *widget = found.first();
    QCOMPARE(widget->metaObject()->className(), className.toLatin1().constData());
    QCOMPARE(widget->parentWidget()->objectName(), parentName);
    // QRect() is null, which marks the rows whose position is not checked.
    if (!geometry.isNull())
        QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(widget->styleSheet(), styleSheet);

    // Stays null for widgets without text of their own, such as the menu bar; QCOMPARE treats a
    // null and an empty QString as equal. QPlainTextEdit does not derive from QTextEdit, so each
    // needs its own branch.
    QString shown;
    if (auto *button = qobject_cast<QPushButton *>(widget))
        shown = button->text();
    else if (auto *label = qobject_cast<QLabel *>(widget))
        shown = label->text();
    else if (auto *notes = qobject_cast<QPlainTextEdit *>(widget))
        shown = notes->toPlainText();
    else if (auto *list = qobject_cast<QTextEdit *>(widget))
        shown = list->toPlainText();
    QCOMPARE(shown, text);

    // The form's members point at the same widgets.
    const Form &ui = MainWindowAccess::ui(window);
    const QList<QWidget *> members { ui.centralwidget, ui.pushButton,    ui.textEdit, ui.pushButton_2, ui.pushButton_3,
                                     ui.textEdit_2,    ui.plainTextEdit, ui.label,    ui.menubar,      ui.statusbar };
    QVERIFY(members.contains(widget));
    QCOMPARE(window.centralWidget(), ui.centralwidget);
    // menuBar() and statusBar() create a bar when the window has none, so comparing pointers shows
    // that the form's own bars were installed.
    QCOMPARE(window.menuBar(), ui.menubar);
    QCOMPARE(window.statusBar(), ui.statusbar);
    QVERIFY(ui.menubar->actions().isEmpty());
}

// setUp() names the window only if it has no name yet: "Preset" survives, while the unnamed window
// becomes "MainWindow". The size is applied in either case.
void TestMainWindow::formKeepsPresetObjectName()
{
    QMainWindow window;
    window.setObjectName(QStringLiteral("Preset"));
    Form form;
    form.setUp(&window);
    QCOMPARE(window.objectName(), QStringLiteral("Preset"));
    QCOMPARE(window.size(), QSize(619, 443));

    QMainWindow unnamed;
    Form other;
    other.setUp(&unnamed);
    QCOMPARE(unnamed.objectName(), QStringLiteral("MainWindow"));
}

void TestMainWindow::notesPanelHasThreeLines()
{
    MainWindow window;
    const QPlainTextEdit *notes = MainWindowAccess::ui(window).plainTextEdit;
    // Two line breaks make three blocks; a trailing one would add an empty fourth.
    QCOMPARE(notes->blockCount(), 3);
    QVERIFY(!notes->toPlainText().endsWith(QLatin1Char('\n')));
}

void TestMainWindow::resizeMovesNothing()
{
    MainWindow window;
    window.show();
    // Waiting lets the first layout finish, so the rectangles recorded below are the settled ones.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Direct children only, because the text edits contain viewports and scroll bars that do move
    // with their owners. The seven are three buttons, two lists, the notes and the label.
    const QList<QWidget *> children = window.centralWidget()->findChildren<QWidget *>(QString(),
                                                                                      Qt::FindDirectChildrenOnly);
    QCOMPARE(children.size(), 7);
    QList<QRect> before;
    for (QWidget *child : children)
        before << child->geometry();
    window.resize(900, 700);
    // Delivers pending layout events first; otherwise the comparison could pass before a move had
    // taken place.
    QCoreApplication::processEvents();
    for (int i = 0; i < children.size(); ++i)
        QCOMPARE(children.at(i)->geometry(), before.at(i));
}

void TestMainWindow::buttonsReachTheirSlots_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("opensDialog");
    QTest::addColumn<int>("smallLines");
    QTest::addColumn<int>("largeLines");
    QTest::addColumn<QString>("status");

    // Each folder button fills its own list and leaves the other at 0 lines, although the chosen
    // folder holds the files of both groups.
    QTest::newRow("pushButton") << "pushButton" << true << 6 << 0 << "";
    QTest::newRow("pushButton_3") << "pushButton_3" << true << 0 << 4 << "";
    // Generating with no folder chosen opens no dialog and reports both output files in one
    // message.
    QTest::newRow("pushButton_2") << "pushButton_2" << false << 0 << 0 << "ziku48.bin 未选择目录；ziku.bin 未选择目录";
}

void TestMainWindow::buttonsReachTheirSlots()
{
    QFETCH(QString, button);
    QFETCH(bool, opensDialog);
    QFETCH(int, smallLines);
    QFETCH(int, largeLines);
    QFETCH(QString, status);

    // One folder holding every font file of both groups.
    QTemporaryDir dir;
    for (const FontGroup *group : { &smallGroup(), &largeGroup() }) {
        for (int i = 0; i < group->slotCount; ++i)
            QVERIFY(writeFile(dir.filePath(group->slot(i).fontName()), QByteArray()));
    }

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const Form &ui = MainWindowAccess::ui(window);
    // click() runs the slot before it returns, dialog included, so the driver and the trace
    // capture must both exist beforehand.
    QScopedPointer<DialogDriver> driver(DialogDriver::choose(dir.path()));
    TraceCapture trace;
    window.findChild<QPushButton *>(button)->click();

    QCOMPARE(driver->sawDialog(), opensDialog);
    // Entries look like "[0] c16.DZK", so counting the opening brackets counts the entries.
    QCOMPARE(ui.textEdit->document()->toPlainText().count(QLatin1Char('[')), smallLines);
    QCOMPARE(ui.textEdit_2->document()->toPlainText().count(QLatin1Char('[')), largeLines);
    // A generate run's status begins with the time it was made.
    const QString message = window.statusBar()->currentMessage();
    if (!status.isEmpty())
        QVERIFY2(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d ").match(message).hasMatch(), qPrintable(message));
    // The time and its space take 9 characters: "12:34:56 ziku48.bin" becomes "ziku48.bin". Rows
    // expecting no status compare the whole message, so a stray time would fail them.
    QCOMPARE(status.isEmpty() ? message : message.mid(9), status);
    // A folder button's last trace line is the chosen path in quotes, the form QDebug gives a
    // QString; a generate run ends with " done.", leading space included.
    const QString last = opensDialog ? '"' + dir.path() + '"' : QStringLiteral(" done.");
    QCOMPARE(trace.lines().last(), last);
}

void TestMainWindow::foundListsShowTheirFirstEntry_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("first");
    QTest::newRow("small fonts") << "pushButton"
                                 << "textEdit"
                                 << "[0] c16.DZK";
    QTest::newRow("large fonts") << "pushButton_3"
                                 << "textEdit_2"
                                 << "[0] e48.DZK";
}

void TestMainWindow::foundListsShowTheirFirstEntry()
{
    QFETCH(QString, button);
    QFETCH(QString, list);
    QFETCH(QString, first);
    QTemporaryDir dir;
    for (const FontGroup *group : { &smallGroup(), &largeGroup() }) {
        for (int i = 0; i < group->slotCount; ++i)
            QVERIFY(writeFile(dir.filePath(group->slot(i).fontName()), QByteArray()));
    }
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Lines tall enough that the list holds more than it shows, whatever
    // the platform's font.
    auto *found = window.findChild<QTextEdit *>(list);
    QFont large = found->font();
    // The lists are 91 pixels high. Even the shorter one, with four entries at roughly 30 pixels
    // each, needs about 120, so both have to scroll.
    large.setPixelSize(30);
    found->setFont(large);
    QScopedPointer<DialogDriver> driver(DialogDriver::choose(dir.path()));
    window.findChild<QPushButton *>(button)->click();
    QVERIFY(driver->sawDialog());
    // Lets the layout and scroll bar range catch up with the new text before they are read.
    QCoreApplication::processEvents();

    // It scrolls, and stands at its top.
    QVERIFY(found->verticalScrollBar()->maximum() > 0);
    QCOMPARE(found->verticalScrollBar()->value(), 0);
    // The position is in viewport coordinates, so a point just inside the top left corner finds
    // the first line actually visible, not merely the first in the document.
    const QTextCursor top = found->cursorForPosition(QPoint(2, 2));
    QCOMPARE(top.blockNumber(), 0);
    QCOMPARE(top.block().text(), first);
}

void TestMainWindow::desktopIntegration()
{
    // A default-constructed QLocale copies the current default, kept here to be restored. The
    // QLocale() passed below is therefore the Chinese one.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    integrateWithDesktop(*qApp, QStringLiteral("typeloom"));
    QVERIFY(installQtTranslation(*qApp, QLocale()));
    QLocale::setDefault(previous);

    QVERIFY(!QApplication::windowIcon().availableSizes().isEmpty());
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("typeloom"));
    // Qt's own texts, as its standard dialogs show them, in the user's language.
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    // findChildren() returns a separate list, so deleting the translators does not disturb the
    // loop.
    for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    QCOMPARE(cancel, QStringLiteral("取消"));
}

void TestMainWindow::startStatus_data()
{
    QTest::addColumn<QStringList>("bases"); // in the folder the window starts in
    QTest::addColumn<QString>("status");    // %1 stands for that folder

    QTest::newRow("both base images") << QStringList { "basefile/T2M.bin", "basefile/B3M.bin" } << "";
    // The base images are found whatever the letter case of their names.
    QTest::newRow("names in other letter case") << QStringList { "basefile/t2m.bin", "basefile/B3M.BIN" } << "";
    QTest::newRow("no basefile folder") << QStringList()
                                        << "找不到底包目录 %1/basefile（生成文件需要其中的 T2M.bin 和 B3M.bin）";
    QTest::newRow("one base image") << QStringList { "basefile/T2M.bin" } << "底包目录 %1/basefile 中缺少 B3M.bin";
    // The trailing slash asks for the folder alone. An existing but empty folder gets the list of
    // missing files, while an absent one gets a different message.
    QTest::newRow("an empty basefile folder")
            << QStringList { "basefile/" } << "底包目录 %1/basefile 中缺少 T2M.bin、B3M.bin";
}

void TestMainWindow::startStatus()
{
    QFETCH(QStringList, bases);
    QFETCH(QString, status);
    QTemporaryDir folder;
    for (const QString &base : bases) {
        QVERIFY(QDir(folder.path()).mkpath("basefile"));
        if (!base.endsWith('/'))
            QVERIFY(writeFile(folder.filePath(base), QByteArray()));
    }
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    MainWindow window;
    // Restored before any comparison, since a failing one would leave the test at once with the
    // process still in a folder about to be deleted. The message is already settled by the
    // constructor.
    QDir::setCurrent(previous);
    // With /tmp/x as the folder, "%1/basefile" becomes "/tmp/x/basefile". replace() leaves the
    // empty status alone, where arg() would warn about the missing placeholder.
    const QString expected = QString(status).replace("%1", folder.path());
    QCOMPARE(window.statusBar()->currentMessage(), expected);
    // Read whole by hovering, from the start.
    QCOMPARE(window.statusBar()->toolTip(), expected);
}

void TestMainWindow::language_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("texts"); // the three buttons, the maker label

    const QStringList chinese { "打开小字库目录", "生成文件", "打开大字库目录", "云杉岭工坊制作" };
    QTest::newRow("English") << "en_US" << QStringList { "Small fonts…", "Generate", "Large fonts…", "Spruce Ridge" };
    QTest::newRow("British English") << "en_GB"
                                     << QStringList { "Small fonts…", "Generate", "Large fonts…", "Spruce Ridge" };
    QTest::newRow("C") << "C" << chinese;
    QTest::newRow("Chinese") << "zh_CN" << chinese;
    // Chinese is the source language of the texts, so a locale without a translation shows them
    // unchanged.
    QTest::newRow("German, untranslated") << "de_DE" << chinese;
}

void TestMainWindow::language()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, texts);
    // Must come before the window is built, as its texts are read right after construction. A null
    // result means nothing was installed, expected here for each locale that does not start with
    // "en".
    QTranslator *translator = installWindowTranslation(*QCoreApplication::instance(), QLocale(locale));
    QCOMPARE(translator != nullptr, locale.startsWith("en"));
    MainWindow window;
    const Form &ui = MainWindowAccess::ui(window);
    const QStringList shown { ui.pushButton->text(), ui.pushButton_2->text(), ui.pushButton_3->text(),
                              ui.label->text() };
    // Removed before the comparison, so that a failing English row cannot carry its translation
    // into the rows after it.
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    QCOMPARE(shown, texts);
}

// Supplies main() with the application object that the widgets and qApp need. Because the Q_OBJECT
// class is declared in a .cpp, its generated moc code has to be included after it.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
