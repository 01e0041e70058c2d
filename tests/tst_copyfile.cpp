#include "copyfile.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

class TestCopyFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void copiesWholeFile_data();
    void copiesWholeFile();
    void replacesLongerDestination();
    void missingSourceTouchesNothing();
    void missingDestinationFolder();
    void failingWriteIsReported();

private:
    QString path(const char *name) const { return m_dir->filePath(QLatin1String(name)); }
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestCopyFile::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TestCopyFile::copiesWholeFile_data()
{
    QTest::addColumn<qint64>("size");
    QTest::newRow("empty") << qint64(0);
    QTest::newRow("1 byte") << qint64(1);
    QTest::newRow("1023") << qint64(1023);
    QTest::newRow("1024") << qint64(1024);
    QTest::newRow("1025") << qint64(1025);
    QTest::newRow("2048") << qint64(2048);
    QTest::newRow("3 MB and a bit") << qint64(3 * 1024 * 1024 + 517);
}

void TestCopyFile::copiesWholeFile()
{
    QFETCH(qint64, size);
    const QByteArray bytes = patternBytes(size, 7);
    const QString source = path("source.bin");
    const QString destination = path("copy.bin");
    QVERIFY(writeFile(source, bytes));

    TraceCapture trace;
    QCOMPARE(copyFileInBlocks(source, destination), CopyStatus::Copied);

    QCOMPARE(readFile(destination), bytes);
    const QStringList expected { QLatin1Char('"') + source + QLatin1String("\" open ok"),
                                 QLatin1Char('"') + destination + QLatin1String("\" open ok") };
    QCOMPARE(trace.lines(), expected);
}

void TestCopyFile::replacesLongerDestination()
{
    const QByteArray bytes = patternBytes(1500, 1);
    QVERIFY(writeFile(path("source.bin"), bytes));
    QVERIFY(writeFile(path("copy.bin"), patternBytes(5000, 2)));

    TraceCapture trace;
    QCOMPARE(copyFileInBlocks(path("source.bin"), path("copy.bin")), CopyStatus::Copied);
    QCOMPARE(readFile(path("copy.bin")), bytes);
}

void TestCopyFile::missingSourceTouchesNothing()
{
    const QByteArray old = patternBytes(3000, 3);
    QVERIFY(writeFile(path("copy.bin"), old));

    TraceCapture trace;
    QCOMPARE(copyFileInBlocks(path("absent.bin"), path("copy.bin")), CopyStatus::SourceUnavailable);
    QCOMPARE(readFile(path("copy.bin")), old);
    QVERIFY(trace.lines().isEmpty());
}

void TestCopyFile::missingDestinationFolder()
{
    QVERIFY(writeFile(path("source.bin"), patternBytes(10, 4)));
    const QString destination = path("no-such-folder/copy.bin");

    TraceCapture trace;
    QCOMPARE(copyFileInBlocks(path("source.bin"), destination), CopyStatus::DestinationUnavailable);
    QCOMPARE(trace.lines(), QStringList { QLatin1Char('"') + path("source.bin") + QLatin1String("\" open ok") });
    QVERIFY(!QFile::exists(destination));
    QVERIFY(!QFile::exists(path("no-such-folder")));
}

void TestCopyFile::failingWriteIsReported()
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full on this system");
    QVERIFY(writeFile(path("source.bin"), patternBytes(64 * 1024, 5)));

    TraceCapture trace;
    QCOMPARE(copyFileInBlocks(path("source.bin"), QStringLiteral("/dev/full")), CopyStatus::TransferFailed);
    QCOMPARE(trace.lines().size(), 2);
}

QTEST_GUILESS_MAIN(TestCopyFile)
#include "tst_copyfile.moc"
