/*
 * Runs the copy against real files in a temporary folder and checks the status, the destination's
 * bytes, the folder's listing and the captured trace. Each test writes its files, calls
 * copyFileTo() with a checked target, then inspects the CopyResult. On success the result holds an
 * open file, and the destination changes only when the test commits it. The failure tests expect
 * no file in the result and an existing destination left as it was. Two tests run both with and
 * without kernel copying, a global switch that they set back on leaving.
 */
#include "actions/files/copyfile.h"
#include "tests/testsupport.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The base copy: a new file that holds the source's bytes and replaces the
// destination only when committed.
class TestCopyFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void copiesWholeFile_data();
    void copiesWholeFile();
    void destinationKeptUntilCommitted();
    void missingSourceTouchesNothing();
    void missingDestinationFolder();
    void writeFailsPartWay_data();
    void writeFailsPartWay();

private:
    QString path(const char *name) const { return m_dir->filePath(QLatin1String(name)); }
    QStringList entries() const
    {
        // Hidden entries are listed too, so a leftover temporary file shows up even under a dotted
        // name. QDir sorts by name by default, which lets callers compare with a fixed list.
        return QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestCopyFile::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestCopyFile::init()
{
    // Runs before every test function and every data row. Replacing the pointer deletes the
    // previous folder with its contents, so no row sees another's files.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TestCopyFile::copiesWholeFile_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("kernel");
    // The sizes sit on and beside multiples of 1024, plus the empty file. The last is 3145728 +
    // 517 = 3146245 bytes, so it ends in a partial block.
    const QVector<QPair<const char *, qint64>> sizes { { "empty", 0 },
                                                       { "1 byte", 1 },
                                                       { "1023", 1023 },
                                                       { "1024", 1024 },
                                                       { "1025", 1025 },
                                                       { "2048", 2048 },
                                                       { "3 MB and a bit", 3 * 1024 * 1024 + 517 } };
    for (const bool kernel : { true, false }) {
        for (const auto &size : sizes)
            QTest::addRow("%s, %s", size.first, kernel ? "by the kernel" : "in blocks") << size.second << kernel;
    }
}

void TestCopyFile::copiesWholeFile()
{
    QFETCH(qint64, size);
    QFETCH(bool, kernel);
    setKernelCopyAllowed(kernel);
    // A failed check returns from the function at once; the guard still restores the switch for
    // later tests.
    const auto restore = qScopeGuard([] { setKernelCopyAllowed(true); });
    const QByteArray bytes = patternBytes(size, 7);
    const QString source = path("source.bin");
    const QString destination = path("copy.bin");
    QVERIFY(writeFile(source, bytes));

    TraceCapture trace;
    CopyResult copied = copyFileTo(source, checkedTarget(destination));
    QCOMPARE(copied.status, CopyStatus::Copied);
    QVERIFY(copied.file->commit());

    QCOMPARE(readFile(destination), bytes);
    // Comparing the whole list fixes the order, source before destination, and rules out extra
    // lines.
    const QStringList expected { QLatin1Char('"') + source + QLatin1String("\" open ok"),
                                 QLatin1Char('"') + destination + QLatin1String("\" open ok") };
    QCOMPARE(trace.lines(), expected);
    QCOMPARE(entries(), QStringList({ "copy.bin", "source.bin" }));
}

void TestCopyFile::destinationKeptUntilCommitted()
{
    const QByteArray bytes = patternBytes(1500, 1);
    // Longer than the 1500 new bytes, so overwriting in place would leave a 3500-byte tail.
    const QByteArray old = patternBytes(5000, 2);
    QVERIFY(writeFile(path("source.bin"), bytes));
    QVERIFY(writeFile(path("copy.bin"), old));

    TraceCapture trace;
    {
        CopyResult dropped = copyFileTo(path("source.bin"), checkedTarget(path("copy.bin")));
        QCOMPARE(dropped.status, CopyStatus::Copied);
        // Read while the uncommitted file is still open. The same check after the scope covers its
        // destruction without a commit.
        QCOMPARE(readFile(path("copy.bin")), old);
    }
    QCOMPARE(readFile(path("copy.bin")), old);
    QCOMPARE(entries(), QStringList({ "copy.bin", "source.bin" }));

    // Committed, the longer former file is gone entirely.
    CopyResult copied = copyFileTo(path("source.bin"), checkedTarget(path("copy.bin")));
    QVERIFY(copied.file->commit());
    QCOMPARE(readFile(path("copy.bin")), bytes);
}

void TestCopyFile::missingSourceTouchesNothing()
{
    const QByteArray old = patternBytes(3000, 3);
    QVERIFY(writeFile(path("copy.bin"), old));

    TraceCapture trace;
    const CopyResult copied = copyFileTo(path("absent.bin"), checkedTarget(path("copy.bin")));
    QCOMPARE(copied.status, CopyStatus::SourceUnavailable);
    QCOMPARE(copied.failedFile, path("absent.bin"));
    QCOMPARE(copied.reason, QStringLiteral("No such file or directory"));
    QVERIFY(!copied.file);
    QCOMPARE(readFile(path("copy.bin")), old);
    // Not even the destination is reported as opened when the source fails.
    QVERIFY(trace.lines().isEmpty());
}

void TestCopyFile::missingDestinationFolder()
{
    QVERIFY(writeFile(path("source.bin"), patternBytes(10, 4)));
    const QString destination = path("no-such-folder/copy.bin");

    TraceCapture trace;
    const CopyResult copied = copyFileTo(path("source.bin"), checkedTarget(destination));
    QCOMPARE(copied.status, CopyStatus::DestinationUnavailable);
    QCOMPARE(copied.failedFile, destination);
    // Only part of the text is required, since the reason may hold more than the system's message.
    QVERIFY2(copied.reason.contains(QLatin1String("No such file or directory")), qPrintable(copied.reason));
    // The source was already open when the destination failed, hence one line.
    QCOMPARE(trace.lines(), QStringList { QLatin1Char('"') + path("source.bin") + QLatin1String("\" open ok") });
    QVERIFY(!QFile::exists(path("no-such-folder")));
}

void TestCopyFile::writeFailsPartWay_data()
{
    QTest::addColumn<bool>("kernel");
    QTest::newRow("by the kernel") << true;
    QTest::newRow("in blocks") << false;
}

void TestCopyFile::writeFailsPartWay()
{
    QFETCH(bool, kernel);
    setKernelCopyAllowed(kernel);
    const auto restore = qScopeGuard([] { setKernelCopyAllowed(true); });
    const QByteArray old = patternBytes(3000, 6);
    QVERIFY(writeFile(path("source.bin"), patternBytes(256 * 1024, 5)));
    QVERIFY(writeFile(path("copy.bin"), old));

    TraceCapture trace;
    CopyResult copied;
    {
        // The source's 262144 bytes exceed this limit of 100000, so both files are written before
        // it applies. It is confined to this scope, while the result is declared outside to
        // outlive it.
        FileSizeLimit limit(100 * 1000);
        if (!limit.active())
            QSKIP("file size limits are not available here");
        copied = copyFileTo(path("source.bin"), checkedTarget(path("copy.bin")));
    }
    QCOMPARE(copied.status, CopyStatus::WriteFailed);
    QCOMPARE(copied.failedFile, path("copy.bin"));
    QCOMPARE(copied.reason, QStringLiteral("File too large"));
    QVERIFY(!copied.file);
    QCOMPARE(trace.lines().size(), 2);
    QCOMPARE(readFile(path("copy.bin")), old);
    // The partly written data must leave no file behind.
    QCOMPARE(entries(), QStringList({ "copy.bin", "source.bin" }));
}

QTEST_GUILESS_MAIN(TestCopyFile)
#include "tst_copyfile.moc"
