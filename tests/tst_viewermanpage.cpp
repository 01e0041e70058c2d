#include "tests/testsupport.h"
#include "viewer/glyphtooltable.h"
#include "viewer/viewerwindow.h"

#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QtTest>

// typeloom-view(1) and the viewer say the same: the man page's KEYS list
// each key the viewer's menus and its tool table give, with the menu item it
// chooses, and no other.
class TestViewerManPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyKeyIsDescribed();
    void noKeyThatIsNot();
    void toolKeysAsTheirTableGives();

private:
    QMultiMap<QString, QString> m_page;   // key -> "Menu, Item", as the man page lists them
    QMultiMap<QString, QString> m_viewer; // the same, from the window's menus
    QStringList m_itemsWithoutKeys;       // items that have no key on this platform
};

namespace {

// A menu's text as the reader sees it: no accelerator marks, three dots.
QString itemText(QString text)
{
    return text.remove('&').replace(QChar(0x2026), "...");
}

// Roff's escapes and fonts as the reader sees them.
QString plain(QString text)
{
    return text.remove("\\fB").remove("\\fI").remove("\\fR").remove("\\&").replace("\\-", "-").trimmed();
}

void addMenu(const QString &path, const QMenu *menu, QMultiMap<QString, QString> *keys, QStringList *withoutKeys)
{
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        // An undo item names its step: the menu calls it by its first word.
        QString text = itemText(action->text());
        if (text.startsWith("Undo") || text.startsWith("Redo"))
            text = text.section(' ', 0, 0);
        const QString item = path + ", " + text;
        if (action->menu()) {
            addMenu(item, action->menu(), keys, withoutKeys);
            continue;
        }
        if (action->shortcuts().isEmpty())
            withoutKeys->append(item);
        for (const QKeySequence &key : action->shortcuts())
            keys->insert(key.toString(QKeySequence::PortableText), item);
    }
}

} // namespace

void TestViewerManPage::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    const QString page = QString::fromUtf8(readFile(TYPELOOM_VIEW_MAN_PAGE));
    const QString section = page.section("\n.SH KEYS\n", 1).section("\n.SH ", 0, 0);
    QVERIFY2(!section.isEmpty(), "no KEYS section");
    const QStringList entries = section.split(".TP\n").mid(1);
    QVERIFY(entries.size() > 20);
    for (const QString &entry : entries) {
        const QStringList lines = entry.trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.first().startsWith(".B "), qPrintable(entry));
        m_page.insert(plain(lines.first().mid(3)), plain(lines.last()));
    }

    ViewerWindow window;
    for (QAction *action : window.menuBar()->actions())
        addMenu(itemText(action->text()), action->menu(), &m_viewer, &m_itemsWithoutKeys);
    QVERIFY(m_viewer.size() > 20);
}

void TestViewerManPage::everyKeyIsDescribed()
{
    // A platform's own further keys for a standard item (Alt+Backspace for
    // Undo in some schemes) need not be listed beside the one the page gives.
    QSet<QString> standard;
    for (int k = QKeySequence::HelpContents; k <= QKeySequence::Cancel; ++k) {
        for (const QKeySequence &key : QKeySequence::keyBindings(QKeySequence::StandardKey(k)))
            standard.insert(key.toString(QKeySequence::PortableText));
    }
    const QStringList described = m_page.values();
    for (auto key = m_viewer.begin(); key != m_viewer.end(); ++key) {
        if (standard.contains(key.key()) && described.contains(key.value()))
            continue;
        QVERIFY2(m_page.contains(key.key(), key.value()),
                 qPrintable(QStringLiteral("%1 (%2) is not in typeloom-view(1)").arg(key.key(), key.value())));
    }
}

void TestViewerManPage::noKeyThatIsNot()
{
    // A standard key that this platform's key scheme does not give (Ctrl+Q
    // for Quit in some) is one the man page may list for an item that has
    // none here.
    for (auto key = m_page.begin(); key != m_page.end(); ++key) {
        QVERIFY2(m_viewer.contains(key.key(), key.value()) || m_itemsWithoutKeys.contains(key.value()),
                 qPrintable(QStringLiteral("%1 (%2) is no key of the viewer").arg(key.key(), key.value())));
    }
}

void TestViewerManPage::toolKeysAsTheirTableGives()
{
    // The tools' keys come from their table, which the Tools menu lists.
    int rows = 0;
    for (const DrawingTool &tool : drawingTools()) {
        QVERIFY(m_page.contains(tool.keys, "Tools, " + itemText(tool.text)));
        ++rows;
    }
    for (const WholeGlyphChange &change : wholeGlyphChanges()) {
        QVERIFY(m_page.contains(change.keys, "Tools, " + itemText(change.text)));
        ++rows;
    }
    QCOMPARE(rows, 9);
}

QTEST_MAIN(TestViewerManPage)
#include "tst_viewermanpage.moc"
