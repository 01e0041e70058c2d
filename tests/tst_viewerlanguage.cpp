#include "tests/testsupport.h"
#include "viewer/glypheditor.h"
#include "viewer/viewertranslation.h"
#include "viewer/viewerwindow.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>
#include <QUndoStack>

#include <cerrno>

// The viewer in the user's language: English, or Chinese where the desktop
// speaks it, and never a dialog that mixes the two.
class TestViewerLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void language_data();
    void language();
};

void TestViewerLanguage::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

// Each case starts from a program without translations.
void TestViewerLanguage::cleanup()
{
    for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

void TestViewerLanguage::language_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("menus");
    QTest::addColumn<QStringList>("question"); // the unsaved-changes question: text, then its buttons
    QTest::addColumn<QStringList>("groups");   // offered for an image by another name
    QTest::addColumn<QStringList>("changed");  // the question when the file was cut short meanwhile
    QTest::addColumn<QStringList>("tools");    // the Tools menu
    QTest::addColumn<QString>("step");         // a stroke of the pencil, as Edit → Undo names it
    QTest::addColumn<QStringList>("core");     // texts the core makes: the slot's summary, a path not there
    // Saving and exporting refused or failing, as the core and the system
    // word it: a copy into a missing folder, one under a file, an export
    // over the font file it reads.
    QTest::addColumn<QStringList>("failures");
    QTest::addColumn<QString>("found"); // the status line of a glyph found: its tooltip's lines joined

    const QStringList englishMenus { "&File", "&Edit", "&View" };
    const QStringList englishQuestion { "e16.DZK has unsaved changes.", "Save them before going on?", "Save", "Discard",
                                        "Cancel" };
    const QStringList chineseMenus { "文件(&F)", "编辑(&E)", "视图(&V)" };
    const QStringList chineseQuestion { "e16.DZK 有未保存的更改。", "先保存再继续吗？", "保存", "丢弃", "取消" };
    const QStringList englishGroups { "small (ziku.bin)", "large (ziku48.bin)" };
    const QStringList chineseGroups { "小字库（ziku.bin）", "大字库（ziku48.bin）" };
    const QStringList englishChanged {
        "@/e16.DZK has been changed on disk since it was opened or last saved here. It was 2032 bytes long and is "
        "1000 bytes now.",
        "It is shorter now: the glyphs past its new end are gone from it and stay gone, and a glyph changed here "
        "that lies past it cannot be saved (then nothing is written). Save only the glyphs changed here over the "
        "file as it is now, keeping what was changed on disk? The glyphs shown are then read again from the file."
    };
    const QStringList chineseChanged {
        "@/e16.DZK 在打开或上次在此保存之后已在磁盘上被改动。它原来长 2032 字节，现在长 1000 字节。",
        "它现在变短了：超出新末尾的字形已从文件中消失且不会恢复；在此修改的字形若位于新末尾之后则无法保存（此时不写入"
        "任何内容）。只将在此修改的字形保存到文件的当前版本上，并保留磁盘上的改动吗？之后显示的字形将重新从文件读取。"
    };
    const QStringList englishTools { "&Tools",
                                     "&Pencil",
                                     "&Eraser",
                                     "&Line",
                                     "&Rectangle",
                                     "F&illed Rectangle",
                                     "&Flood Fill",
                                     "In&vert",
                                     "&Mirror Left and Right",
                                     "Flip &Top and Bottom" };
    const QStringList chineseTools { "工具(&T)",     "铅笔(&P)", "橡皮擦(&E)", "直线(&L)",     "矩形(&R)",
                                     "实心矩形(&I)", "填充(&F)", "反色(&V)",   "左右镜像(&M)", "上下翻转(&T)" };

    const QStringList englishCore {
        "slot 5 (e16.DZK), 8x16, 95 glyphs, 94 empty (0x20, !, \", #, $, ...); ink x 3-3, y 4-4; margins left 3, "
        "right 4, top 4, bottom 11",
        "@/gone.bin: no such file or folder"
    };
    const QStringList chineseCore {
        "字库槽 5（e16.DZK），8×16，95 个字形，94 个空白 (0x20, !, \", #, $, ...)；墨点范围 x 3-3，y 4-4；边距 左 3，"
        "右 4，上 4，下 11",
        "@/gone.bin：没有这个文件或文件夹"
    };

    // In English as the command line words them, word for word.
    const QStringList englishFailures { "writing @/missing/copy.DZK failed: No such file or directory",
                                        "@/e16.DZK/copy.DZK cannot be reached: Not a directory",
                                        "cannot write @/e16.DZK: the glyphs come from it" };
    const QStringList chineseFailures { "写入 @/missing/copy.DZK 失败：没有这个文件或文件夹",
                                        "无法访问 @/e16.DZK/copy.DZK：不是文件夹",
                                        "无法写入 @/e16.DZK：字形正是从它读取的" };

    QTest::newRow("English") << "en_US" << englishMenus << englishQuestion << englishGroups << englishChanged
                             << englishTools << "Draw" << englishCore << englishFailures
                             << "A; glyph 33, offset 0x410 in @/e16.DZK";
    QTest::newRow("C") << "C" << englishMenus << englishQuestion << englishGroups << englishChanged << englishTools
                       << "Draw" << englishCore << englishFailures << "A; glyph 33, offset 0x410 in @/e16.DZK";
    QTest::newRow("Chinese") << "zh_CN" << chineseMenus << chineseQuestion << chineseGroups << chineseChanged
                             << chineseTools << "绘制" << chineseCore << chineseFailures
                             << "A；第 33 个字形，位于 @/e16.DZK 的偏移 0x410";
    // Every Chinese locale gets the Chinese window there is.
    QTest::newRow("Chinese, Taiwan") << "zh_TW" << chineseMenus << chineseQuestion << chineseGroups << chineseChanged
                                     << chineseTools << "绘制" << chineseCore << chineseFailures
                                     << "A；第 33 个字形，位于 @/e16.DZK 的偏移 0x410";
    QTest::newRow("Chinese, Hong Kong") << "zh_HK" << chineseMenus << chineseQuestion << chineseGroups << chineseChanged
                                        << chineseTools << "绘制" << chineseCore << chineseFailures
                                        << "A；第 33 个字形，位于 @/e16.DZK 的偏移 0x410";
    // Qt has German buttons, the viewer has no German texts: all English.
    QTest::newRow("German, untranslated")
            << "de_DE" << englishMenus << englishQuestion << englishGroups << englishChanged << englishTools << "Draw"
            << englishCore << englishFailures << "A; glyph 33, offset 0x410 in @/e16.DZK";
}

void TestViewerLanguage::language()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, menus);
    QFETCH(QStringList, question);
    QFETCH(QStringList, groups);
    QFETCH(QStringList, changed);
    QFETCH(QStringList, tools);
    QFETCH(QString, step);
    QFETCH(QStringList, core);
    QFETCH(QStringList, failures);
    QFETCH(QString, found);

    const QLocale::Language spoken = installViewerTranslation(*qApp, QLocale(locale));
    QCOMPARE(spoken, locale.startsWith("zh_") ? QLocale::Chinese : QLocale::English);

    QTemporaryDir dir;
    const QString path = dir.filePath("e16.DZK");
    QVERIFY(writeFile(path, QByteArray(2032, '\0')));
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // An image by another name, dropped: the groups offered are named in
    // the window's language.
    const QString copy = dir.filePath("copy.bin");
    QVERIFY(writeFile(copy, QByteArray(2752512, '\0')));
    QStringList offered;
    QTimer::singleShot(0, this, [&offered] {
        if (auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
            offered = dialog->comboBoxItems();
            dialog->reject();
        }
    });
    QMimeData dropped;
    dropped.setUrls({ QUrl::fromLocalFile(copy) });
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    QCOMPARE(offered, groups);

    QString error;
    QVERIFY2(window.openPath(path, QString(), QString(), &error), qPrintable(error));
    QVERIFY(window.find("A"));
    QCOMPARE(window.statusBar()->currentMessage(), QString(found).replace("@", dir.path()));
    QTest::keyClick(window.glyphView(), Qt::Key_Return);
    GlyphEditor *editor = window.editor();
    QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, editor->pointOf(3, 4));
    QVERIFY(window.isWindowModified());
    QCOMPARE(window.undoStack()->undoText(), step);

    // The core's texts the window shows, in its language too.
    QCOMPARE(window.summaryText(), core.at(0));
    QVERIFY(!window.openPath(dir.filePath("gone.bin"), QString(), QString(), &error));
    QCOMPARE(error, QString(core.at(1)).replace("@", dir.path()));

    // Each failure as the status bar shows it; nothing is written, and the
    // change made here stays unsaved.
    failures.replaceInStrings("@", dir.path());
    // Qt 6 words a few of the system's reasons in the user's language
    // itself (a missing file among them); the window then shows Qt's words.
    const QString missing = QStringLiteral("No such file or directory");
    const QString qtWords = qt_error_string(ENOENT);
    if (qtWords != missing)
        failures[0].replace(QString::fromUtf8("没有这个文件或文件夹"), qtWords);
    QVERIFY(!window.saveAs(dir.filePath("missing/copy.DZK"), &error));
    QCOMPARE(error, failures.at(0));
    QCOMPARE(window.statusBar()->currentMessage(), failures.at(0));
    QVERIFY(!window.saveAs(dir.filePath("e16.DZK/copy.DZK"), &error));
    QCOMPARE(error, failures.at(1));
    QCOMPARE(window.statusBar()->currentMessage(), failures.at(1));
    QVERIFY(!window.exportBdf(path, &error));
    QCOMPARE(error, failures.at(2));
    QCOMPARE(window.statusBar()->currentMessage(), failures.at(2));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({ "copy.bin", "e16.DZK" }));
    QCOMPARE(readFile(path), QByteArray(2032, '\0'));
    QVERIFY(window.isWindowModified());

    // The editing pane's tools, from their table, in the window's language.
    QStringList shownTools;
    for (QAction *menu : window.menuBar()->actions()) {
        if (menu->menu() && menu->text() == tools.first()) {
            shownTools << menu->text();
            for (QAction *action : menu->menu()->actions()) {
                if (!action->isSeparator())
                    shownTools << action->text();
            }
        }
    }
    QCOMPARE(shownTools, tools);

    QStringList shownMenus;
    for (QAction *menu : window.menuBar()->actions().mid(0, menus.size()))
        shownMenus << menu->text();
    QCOMPARE(shownMenus, menus);

    // In every menu, each Alt key chooses one entry.
    for (QMenu *menu : window.menuBar()->findChildren<QMenu *>()) {
        QHash<QChar, QString> taken;
        for (QAction *action : menu->actions()) {
            const int amp = action->text().indexOf(QRegularExpression("&[^&]"));
            if (amp < 0)
                continue;
            const QChar key = action->text().at(amp + 1).toLower();
            QVERIFY2(!taken.contains(key),
                     qPrintable(QStringLiteral("%1 and %2").arg(taken.value(key), action->text())));
            taken.insert(key, action->text());
        }
    }

    // Cut short meanwhile: saving asks, and the question is read and
    // cancelled.
    QVERIFY(QFile::resize(path, 1000));
    QStringList changedAsked;
    QTimer::singleShot(0, this, [&changedAsked] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            changedAsked << box->text() << box->informativeText();
            box->button(QMessageBox::Cancel)->click();
        }
    });
    QVERIFY(!window.save(&error));
    QCOMPARE(changedAsked, changed.replaceInStrings("@", dir.path()));

    // Closing asks; the question is read and cancelled.
    QStringList asked;
    QTimer::singleShot(0, this, [&asked] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        asked << box->text() << box->informativeText();
        for (QMessageBox::StandardButton button : { QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel })
            asked << box->button(button)->text();
        box->button(QMessageBox::Cancel)->click();
    });
    QVERIFY(!window.close());
    QCOMPARE(asked, question);
}

QTEST_MAIN(TestViewerLanguage)
#include "tst_viewerlanguage.moc"
