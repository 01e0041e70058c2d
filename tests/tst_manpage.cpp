#include "tests/testsupport.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

// typeloom-cli(1) and typeloom-cli's --help say the same: the man page has
// an OPTIONS section for every command, with each option its --help gives,
// in the same order and words.
class TestManPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyCommandHasItsOptions_data();
    void everyCommandHasItsOptions();
    void noSectionForACommandThatIsNot();

private:
    QMap<QString, QStringList> m_sections; // the man page's OPTIONS, by command: "names — words" per option
};

namespace {

QString helpOf(const QStringList &args)
{
    return runProgram(TYPELOOM_CLI, args, QDir::tempPath()).out;
}

// The commands that typeloom-cli --help lists.
QStringList commands()
{
    const QString help = helpOf({ "--help" });
    QStringList names;
    const QString list = help.section("Commands:\n", 1).section("\n\n", 0, 0);
    for (const QString &line : list.split('\n', Qt::SkipEmptyParts))
        names << line.trimmed().section(' ', 0, 0);
    return names;
}

// A command's options as its --help gives them, one "names — words" each,
// with Qt's "<value>" as a plain word and the words on one line.
QStringList helpOptions(const QString &command)
{
    const QString block = helpOf({ command, "--help" }).section("Options:\n", 1).section("\n\n", 0, 0);
    QStringList options;
    static const QRegularExpression start("^  (-\\S.*?)(?:  +(.*))?$");
    for (const QString &line : block.split('\n')) {
        const QRegularExpressionMatch match = start.match(line);
        if (match.hasMatch()) {
            QString names = match.captured(1);
            options << names.remove('<').remove('>') + " — " + match.captured(2);
        } else if (!options.isEmpty()) {
            QString joined = options.last() + ' ' + line.trimmed();
            options.last() = joined.replace("—  ", "— ");
        }
    }
    return options;
}

// Roff's escapes and fonts as the reader sees them.
QString plain(QString text)
{
    return text.remove("\\fB").remove("\\fI").remove("\\fR").replace("\\-", "-").replace("\\e", "\\");
}

} // namespace

void TestManPage::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    const QString page = QString::fromUtf8(readFile(TYPELOOM_MAN_PAGE));
    const QString options = page.section("\n.SH OPTIONS\n", 1).section("\n.SH ", 0, 0);
    QVERIFY2(!options.isEmpty(), "no OPTIONS section");
    for (const QString &section : options.split(".SS ", Qt::SkipEmptyParts)) {
        const QString command = section.section('\n', 0, 0).trimmed();
        QStringList entries;
        for (const QString &entry : section.section('\n', 1).split(".TP\n", Qt::SkipEmptyParts)) {
            const QString names = plain(entry.section('\n', 0, 0));
            const QString words = plain(entry.section('\n', 1).simplified());
            entries << names + " — " + words;
        }
        m_sections.insert(command, entries);
    }
}

void TestManPage::everyCommandHasItsOptions_data()
{
    QTest::addColumn<QString>("command");
    const QStringList names = commands();
    QVERIFY(names.contains("build") && names.contains("export") && names.contains("render"));
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void TestManPage::everyCommandHasItsOptions()
{
    QFETCH(QString, command);
    QVERIFY2(m_sections.contains(command), qPrintable("no OPTIONS section for " + command));
    const QStringList help = helpOptions(command);
    QVERIFY(help.size() >= 2);
    QCOMPARE(m_sections.value(command), help);
}

void TestManPage::noSectionForACommandThatIsNot()
{
    const QStringList names = commands();
    for (const QString &section : m_sections.keys())
        QVERIFY2(names.contains(section), qPrintable(section));
}

QTEST_GUILESS_MAIN(TestManPage)
#include "tst_manpage.moc"
