#include "dialogdriver.h"
#include "fontslots.h"
#include "mainwindow.h"
#include "testsupport.h"

#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// typeloom-cli end to end, as a script runs it.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void build_data();
    void build();
    void verboseTrace();
    void sameBytesAsWindow();
    void missingBaseImage();
    void shortFontFile();
    void verify_data();
    void verify();
    void usageErrors_data();
    void usageErrors();

private:
    struct Run
    {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Run cli(const QStringList &args, const QString &workingDir = QString());
    QString small() const { return m_fixture->groupDir(smallGroup()); }
    QString large() const { return m_fixture->groupDir(largeGroup()); }

    QScopedPointer<QTemporaryDir> m_dir;
    QScopedPointer<FontFixture> m_fixture;
};

TestCli::Run TestCli::cli(const QStringList &args, const QString &workingDir)
{
    QProcess process;
    process.setWorkingDirectory(workingDir.isEmpty() ? m_fixture->root() : workingDir);
    process.start(QStringLiteral(TYPELOOM_CLI), args);
    Run run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

void TestCli::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_fixture.reset(new FontFixture(m_dir->path()));
    QVERIFY(m_fixture->create());
}

void TestCli::build_data()
{
    QTest::addColumn<bool>("withSmall");
    QTest::addColumn<bool>("withLarge");
    QTest::newRow("both groups") << true << true;
    QTest::newRow("small only") << true << false;
    QTest::newRow("large only") << false << true;
}

void TestCli::build()
{
    QFETCH(bool, withSmall);
    QFETCH(bool, withLarge);
    QStringList args { "build" };
    QString expectedOut;
    if (withSmall)
        args << "--small" << small();
    if (withLarge) {
        args << "--large" << large();
        expectedOut += m_fixture->imagePath(largeGroup())
                + ": built from 4 of 4 fonts: e48.DZK c48.DZK e72.DZK e96.DZK\n";
    }
    if (withSmall) {
        expectedOut += m_fixture->imagePath(smallGroup())
                + ": built from 6 of 6 fonts: c16.DZK c24.DZK c32.DZK e32.DZK e24.DZK e16.DZK\n";
    }

    const Run run = cli(args);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, expectedOut);
    QCOMPARE(run.err, QString());
    for (const FontGroup *group : { &smallGroup(), &largeGroup() }) {
        const bool asked = group == &smallGroup() ? withSmall : withLarge;
        QCOMPARE(QFile::exists(m_fixture->imagePath(*group)), asked);
        if (asked)
            QCOMPARE(readFile(m_fixture->imagePath(*group)),
                     m_fixture->expectedImage(*group, m_fixture->fontPaths(*group)));
    }
}

void TestCli::verboseTrace()
{
    const Run run = cli({ "build", "--verbose", "--small", small() });
    QCOMPARE(run.exitCode, 0);
    const QStringList expected = QStringList { "\"\"", "not select path" }
            + m_fixture->expectedTrace(smallGroup(), m_fixture->fontPaths(smallGroup())) + QStringList { " done." };
    QCOMPARE(run.err, expected.join('\n') + '\n');
}

void TestCli::sameBytesAsWindow()
{
    // The same inputs twice: one set built by the window, one by the CLI.
    QTemporaryDir windowDir;
    FontFixture windowFixture(windowDir.path());
    QVERIFY(windowFixture.create());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(windowFixture.root()));
    {
        MainWindow window;
        window.show();
        QScopedPointer<DialogDriver> chooseSmall(DialogDriver::choose(windowFixture.groupDir(smallGroup())));
        window.findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
        QScopedPointer<DialogDriver> chooseLarge(DialogDriver::choose(windowFixture.groupDir(largeGroup())));
        window.findChild<QPushButton *>(QStringLiteral("pushButton_3"))->click();
        TraceCapture quiet;
        window.findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click();
    }
    QDir::setCurrent(previous);

    QCOMPARE(cli({ "build", "--small", small(), "--large", large() }).exitCode, 0);
    for (const FontGroup *group : { &smallGroup(), &largeGroup() }) {
        const QByteArray fromWindow = readFile(windowFixture.imagePath(*group));
        QVERIFY(!fromWindow.isEmpty());
        QCOMPARE(readFile(m_fixture->imagePath(*group)), fromWindow);
    }
}

void TestCli::missingBaseImage()
{
    QVERIFY(QFile::remove(m_fixture->basePath(largeGroup())));
    const Run run = cli({ "build", "--small", small(), "--large", large() });
    QCOMPARE(run.exitCode, 1);
    QVERIFY(!QFile::exists(m_fixture->imagePath(largeGroup())));
    QVERIFY(QFile::exists(m_fixture->imagePath(smallGroup())));
    QCOMPARE(run.out.split('\n').first(), m_fixture->imagePath(largeGroup())
                     + ": not built: base image " + m_fixture->basePath(largeGroup()) + " cannot be read");
}

void TestCli::shortFontFile()
{
    QVERIFY(QFile::resize(m_fixture->fontPath(largeGroup(), 2), 20000));
    QVERIFY(QFile::remove(m_fixture->fontPath(largeGroup(), 3)));
    const Run run = cli({ "build", "--large", large() });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, m_fixture->imagePath(largeGroup())
                     + ": built from 3 of 4 fonts: e48.DZK c48.DZK; missing: e96.DZK; short: e72.DZK\n");
}

void TestCli::verify_data()
{
    QTest::addColumn<qint64>("flip"); // offset in ziku48.bin to corrupt, or -1
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("line");

    QTest::newRow("good") << qint64(-1) << 0 << ": OK";
    QTest::newRow("byte in a slot") << qint64(32256 + 5000) << 1 << ": slot 1 (c48.DZK) differs at offset 37256";
    QTest::newRow("byte past the slots") << qint64(2712384 + 7) << 1
                                         << ": differs from the base image at offset 2712391";
}

void TestCli::verify()
{
    QFETCH(qint64, flip);
    QFETCH(int, exitCode);
    QFETCH(QString, line);
    QCOMPARE(cli({ "build", "--small", small(), "--large", large() }).exitCode, 0);
    if (flip >= 0) {
        QFile image(m_fixture->imagePath(largeGroup()));
        QVERIFY(image.open(QIODevice::ReadWrite) && image.seek(flip));
        char byte = 0;
        QVERIFY(image.getChar(&byte) && image.seek(flip) && image.putChar(char(~byte)));
    }

    const Run run = cli({ "verify", "--small", small(), "--large", large() });
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, m_fixture->imagePath(largeGroup()) + line + '\n' + m_fixture->imagePath(smallGroup()) + ": OK\n");
}

void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");

    QTest::newRow("no command") << QStringList() << "no command given";
    QTest::newRow("unknown command") << QStringList { "make", "--small", "." } << "unknown command 'make'";
    QTest::newRow("unknown option") << QStringList { "build", "--smal", "." } << "Unknown option 'smal'";
    QTest::newRow("no group") << QStringList { "build" } << "no group given";
    QTest::newRow("folder missing") << QStringList { "build", "--small", "nowhere" } << "--small: 'nowhere' is not a folder";
    QTest::newRow("base dir missing") << QStringList { "verify", "--large", "large", "--base-dir", "nowhere" }
                                      << "--base-dir: 'nowhere' is not a folder";
    QTest::newRow("extra argument") << QStringList { "build", "extra", "--small", "small" } << "unexpected argument 'extra'";
}

void TestCli::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const auto before = snapshot(m_fixture->root());

    const Run run = cli(args);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith("typeloom-cli: " + message), qPrintable(run.err));
    QCOMPARE(run.err.count('\n'), 1);
    QCOMPARE(snapshot(m_fixture->root()), before);
}

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
