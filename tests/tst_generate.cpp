/*
 * Runs the image builder on a new set of fixture files and checks the images, the trace lines and
 * the results of the groups together. A test takes its inputs from chosen, alters the fixture
 * where the case needs it, and calls generate, which hands both groups to FontImageBuilder, the
 * large one first. Expected images are computed after the case has altered the fixture, so a
 * shortened or deleted font file changes the expectation too. TraceCapture is created before
 * generate is called, so that it can collect the lines of that run.
 */
#include "fontimagebuilder.h"
#include "fontslots.h"
#include "generationsummary.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

// Generate runs on full-size fixtures: images compared byte for byte with an
// expectation computed from the fixture files, trace lines compared exactly.
class TestGenerate : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void bothGroups();
    void nothingChosen();
    void onlySmallGroup();
    void slotsWithoutFiles();
    void generateTwice();
    void fontDeletedSinceChosen();
    void shortFontFiles_data();
    void shortFontFiles();
    void baseImageMissing_data();
    void baseImageMissing();
    void imageCannotBeWritten();
    void overlayWriteFails();
    void blockSplit_data();
    void blockSplit();

private:
    // What was picked for one group. A default Choice stands for a group left alone: its dir is
    // empty and it lists no fonts.
    struct Choice
    {
        QString dir;
        QStringList fonts;
    };
    Choice chosen(const FontGroup &group) const
    {
        return { m_fixture->groupDir(group), m_fixture->fontPaths(group) };
    }
    // The copy step is a parameter, so a test can put its own function in place of the base image
    // copy.
    QVector<GroupResult> generate(const Choice &large, const Choice &small,
                                  FontImageBuilder::CopyFunction copy = copyFileInBlocks);

    // init replaces the folder and then the fixture made in it, so a test does not see files
    // written by another. The fixture is declared second and is therefore destroyed first, while
    // its folder still exists.
    QScopedPointer<QTemporaryDir> m_dir;
    QScopedPointer<FontFixture> m_fixture;
};

// Lays the chosen fonts out by slot number and runs the builder on both groups. A list may be
// shorter than the group's slot count: the slots it does not reach keep an empty string, which
// means no file. It must not be longer, because the loops write by index.
QVector<GroupResult> TestGenerate::generate(const Choice &large, const Choice &small,
                                            FontImageBuilder::CopyFunction copy)
{
    QVector<QString> largeFiles(largeSlotCount), smallFiles(smallSlotCount);
    for (int i = 0; i < large.fonts.size(); ++i)
        largeFiles[i] = large.fonts.at(i);
    for (int i = 0; i < small.fonts.size(); ++i)
        smallFiles[i] = small.fonts.at(i);
    FontImageBuilder builder(std::move(copy));
    // The builder gets bare pointers into the two vectors, which stay alive and unchanged until
    // run returns.
    return builder.run({ &largeGroup(), large.dir, largeFiles.constData(), m_fixture->basePath(largeGroup()) },
                       { &smallGroup(), small.dir, smallFiles.constData(), m_fixture->basePath(smallGroup()) });
}

void TestGenerate::init()
{
    // Qt Test calls init before each test function and each of its data rows; when a check here
    // fails, that function or row is not run.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_fixture.reset(new FontFixture(m_dir->path()));
    QVERIFY(m_fixture->create());
}

void TestGenerate::bothGroups()
{
    const auto inputs = snapshot(m_fixture->root());
    const Choice large = chosen(largeGroup()), small = chosen(smallGroup());

    TraceCapture trace;
    const QVector<GroupResult> results = generate(large, small);

    QCOMPARE(readFile(m_fixture->imagePath(largeGroup())), m_fixture->expectedImage(largeGroup(), large.fonts));
    QCOMPARE(readFile(m_fixture->imagePath(smallGroup())), m_fixture->expectedImage(smallGroup(), small.fonts));
    // The large group's lines come first, and one closing line follows both groups.
    QCOMPARE(trace.lines(), m_fixture->expectedTrace(largeGroup(), large.fonts)
                                    + m_fixture->expectedTrace(smallGroup(), small.fonts)
                                    + QStringList { QStringLiteral(" done.") });
    QCOMPARE(generationSummary(results),
             QStringLiteral("ziku48.bin 已生成（4/4 个字库）；ziku.bin 已生成（6/6 个字库）"));

    // The inputs are read, never written.
    auto outputs = snapshot(m_fixture->root());
    // The keys are paths below the fixture's root. With the two new images taken out, the rest
    // must match the first snapshot, so a stray temporary file fails the test as well as a changed
    // input.
    outputs.remove(QStringLiteral("large/ziku48.bin"));
    outputs.remove(QStringLiteral("small/ziku.bin"));
    QCOMPARE(outputs, inputs);
}

void TestGenerate::nothingChosen()
{
    const auto before = snapshot(m_fixture->root());
    TraceCapture trace;
    const QVector<GroupResult> results = generate({}, {});

    // An empty folder is traced as a pair of quotes and followed by its refusal, once for each
    // group.
    QCOMPARE(trace.lines(), (QStringList { "\"\"", "not select path", "\"\"", "not select path", " done." }));
    QCOMPARE(snapshot(m_fixture->root()), before);
    // An empty folder joined to the image name with a slash gives /ziku.bin, in the root of the
    // file system; nothing may be written there.
    QVERIFY(!QFile::exists(QStringLiteral("/ziku.bin")));
    QCOMPARE(generationSummary(results), QStringLiteral("ziku48.bin 未选择目录；ziku.bin 未选择目录"));
}

void TestGenerate::onlySmallGroup()
{
    const Choice small = chosen(smallGroup());
    TraceCapture trace;
    generate({}, small);

    QCOMPARE(trace.lines(), (QStringList { "\"\"", "not select path" }
                             + m_fixture->expectedTrace(smallGroup(), small.fonts) + QStringList { " done." }));
    QCOMPARE(readFile(m_fixture->imagePath(smallGroup())), m_fixture->expectedImage(smallGroup(), small.fonts));
    // The group left out gets no image, not even a bare copy of its base.
    QVERIFY(!QFile::exists(m_fixture->imagePath(largeGroup())));
}

void TestGenerate::slotsWithoutFiles()
{
    Choice large = chosen(largeGroup());
    // An emptied entry keeps its place in the list, so the later fonts still go to their own
    // slots; removing it would shift them down by one.
    large.fonts[1].clear();
    Choice small = chosen(smallGroup());
    small.fonts[0].clear();
    small.fonts[4].clear();

    TraceCapture trace;
    const QVector<GroupResult> results = generate(large, small);

    const QStringList lines = trace.lines();
    // The offsets do not close up over the empty slot: slot 2 still goes to 2577024, which is
    // 32256 + 2544768, just past the range c48 would have filled.
    const QStringList expectedSlots = slotTrace(0, 0, 4608, 32256) + slotTrace(2, 2577024, 11520, 80640)
            + slotTrace(3, 2657664, 18432, 54720);
    // Three lines of the group's trace come before its slots; the next 12 are three slots at four
    // lines each.
    QCOMPARE(lines.mid(3, 12), expectedSlots);
    QCOMPARE(lines, m_fixture->expectedTrace(largeGroup(), large.fonts)
                            + m_fixture->expectedTrace(smallGroup(), small.fonts) + QStringList { " done." });
    QCOMPARE(readFile(m_fixture->imagePath(largeGroup())), m_fixture->expectedImage(largeGroup(), large.fonts));
    QCOMPARE(readFile(m_fixture->imagePath(smallGroup())), m_fixture->expectedImage(smallGroup(), small.fonts));
    QCOMPARE(generationSummary(results),
             QStringLiteral("ziku48.bin 已生成（3/4 个字库）；ziku.bin 已生成（4/6 个字库）"));
}

void TestGenerate::generateTwice()
{
    const Choice large = chosen(largeGroup()), small = chosen(smallGroup());
    TraceCapture trace;
    generate(large, small);
    // Read into memory now, because the second run writes to the same paths.
    const QByteArray firstLarge = readFile(m_fixture->imagePath(largeGroup()));
    const QByteArray firstSmall = readFile(m_fixture->imagePath(smallGroup()));
    const QStringList firstTrace = trace.lines();
    // The capture goes on over both runs; without clearing, the second trace would be the first
    // one followed by its repeat.
    trace.clear();

    generate(large, small);
    QCOMPARE(readFile(m_fixture->imagePath(largeGroup())), firstLarge);
    QCOMPARE(readFile(m_fixture->imagePath(smallGroup())), firstSmall);
    QCOMPARE(trace.lines(), firstTrace);
}

void TestGenerate::fontDeletedSinceChosen()
{
    // The paths are collected before the file goes, so the builder gets the name of a file that no
    // longer exists, which is not the same as an empty slot.
    const Choice large = chosen(largeGroup());
    const QString gone = m_fixture->fontPath(largeGroup(), 2);
    QVERIFY(QFile::remove(gone));

    TraceCapture trace;
    const QVector<GroupResult> results = generate(large, {});

    QVERIFY2(!QFile::exists(gone), "a deleted font file must not be created again");
    QCOMPARE(readFile(m_fixture->imagePath(largeGroup())), m_fixture->expectedImage(largeGroup(), large.fonts));
    // The last three lines are the small group's quotes and refusal and the closing line of the
    // run.
    QCOMPARE(trace.lines().mid(0, trace.lines().size() - 3),
             m_fixture->expectedTrace(largeGroup(), large.fonts));
    QCOMPARE(results.first().fontNames(GroupResult::SlotMissing), QStringList { "e72.DZK" });
}

void TestGenerate::shortFontFiles_data()
{
    QTest::addColumn<int>("slot");
    // A qint64 column takes only qint64 values, so the rows spell out the type; a plain int would
    // stop the test.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("summary");

    // c48.DZK takes 2544768 bytes from offset 0; e48.DZK 32256 from 4608.
    QTest::newRow("ends mid-slot") << 1 << qint64(1000000)
                                   << "ziku48.bin 已生成（4/4 个字库），字库文件不完整：c48.DZK";
    // 2544668 bytes are 2485 whole blocks of 1024 and 28 bytes more, so the last read delivers
    // less than it asks for.
    QTest::newRow("ends mid-block") << 1 << qint64(2544768 - 100)
                                    << "ziku48.bin 已生成（4/4 个字库），字库文件不完整：c48.DZK";
    // The range starts at 4608, past the 100 bytes of the file, so there is nothing to copy for
    // this slot.
    QTest::newRow("ends before its range") << 0 << qint64(100)
                                           << "ziku48.bin 已生成（4/4 个字库），字库文件不完整：e48.DZK";
    QTest::newRow("empty") << 0 << qint64(0) << "ziku48.bin 已生成（4/4 个字库），字库文件不完整：e48.DZK";
}

void TestGenerate::shortFontFiles()
{
    QFETCH(int, slot);
    QFETCH(qint64, size);
    QFETCH(QString, summary);
    QVERIFY(QFile::resize(m_fixture->fontPath(largeGroup(), slot), size));

    const Choice large = chosen(largeGroup());
    TraceCapture trace;
    const QVector<GroupResult> results = generate(large, {});

    // Only bytes read from the font file are written: the rest of its range
    // keeps the base image's bytes.
    QCOMPARE(readFile(m_fixture->imagePath(largeGroup())), m_fixture->expectedImage(largeGroup(), large.fonts));
    // A short font file does not fail the group: it still counts among the 4 of 4, and only
    // complete() tells the difference.
    QCOMPARE(results.first().outcome, GroupResult::Built);
    QVERIFY(!results.first().complete());
    QCOMPARE(groupSummary(results.first()), summary);
}

void TestGenerate::baseImageMissing_data()
{
    QTest::addColumn<bool>("earlierImage");
    QTest::newRow("no earlier image") << false;
    QTest::newRow("earlier image kept") << true;
}

void TestGenerate::baseImageMissing()
{
    QFETCH(bool, earlierImage);
    const QByteArray earlier = patternBytes(5000, 99);
    if (earlierImage)
        QVERIFY(writeFile(m_fixture->imagePath(largeGroup()), earlier));
    QVERIFY(QFile::remove(m_fixture->basePath(largeGroup())));

    const Choice large = chosen(largeGroup()), small = chosen(smallGroup());
    TraceCapture trace;
    const QVector<GroupResult> results = generate(large, small);

    // With no base to copy, the image path stays as it was: absent, or holding the earlier 5000
    // bytes.
    QCOMPARE(QFile::exists(m_fixture->imagePath(largeGroup())), earlierImage);
    if (earlierImage)
        QCOMPARE(readFile(m_fixture->imagePath(largeGroup())), earlier);
    // Only the folder is traced for the large group, with no line for an opened base, and the
    // small group still runs in full.
    QCOMPARE(trace.lines(), QStringList { '"' + large.dir + '"' }
                                    + m_fixture->expectedTrace(smallGroup(), small.fonts)
                                    + QStringList { " done." });
    QCOMPARE(readFile(m_fixture->imagePath(smallGroup())), m_fixture->expectedImage(smallGroup(), small.fonts));
    QCOMPARE(generationSummary(results), "ziku48.bin 未生成：找不到底包 " + m_fixture->basePath(largeGroup())
                                                 + "；ziku.bin 已生成（6/6 个字库）");
}

void TestGenerate::imageCannotBeWritten()
{
    // A folder where the image should be: it can be neither truncated nor opened.
    QVERIFY(QDir().mkpath(m_fixture->imagePath(largeGroup())));
    const Choice large = chosen(largeGroup());

    TraceCapture trace;
    const QVector<GroupResult> results = generate(large, {});

    // The base opens and the folder is traced, but no slot lines follow: the group ends once its
    // image cannot be had.
    QCOMPARE(trace.lines(), (QStringList { '"' + m_fixture->basePath(largeGroup()) + "\" open ok",
                                           '"' + large.dir + '"', "\"\"", "not select path", " done." }));
    QCOMPARE(generationSummary(results), QStringLiteral("ziku48.bin 写入失败；ziku.bin 未选择目录"));
}

void TestGenerate::overlayWriteFails()
{
    // /dev/full can be opened, and writing to it fails for lack of space. It does not exist on all
    // systems.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full on this system");
    // The image is a full disk: the base copy fails, and so does an overlay
    // after a copy that claims success.
    QVERIFY(QFile::link(QStringLiteral("/dev/full"), m_fixture->imagePath(largeGroup())));
    const Choice large = chosen(largeGroup());

    TraceCapture trace;
    QCOMPARE(generate(large, {}).first().outcome, GroupResult::WriteFailed);
    // Reports success without writing anything, which takes the run past the copy and on to the
    // font slots, where the failure then has to be noticed.
    const auto pretendCopied = [](const QString &, const QString &) { return CopyStatus::Copied; };
    QCOMPARE(generate(large, {}, pretendCopied).first().outcome, GroupResult::WriteFailed);
}

void TestGenerate::blockSplit_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("below one block") << 1000;
    QTest::newRow("one block and 496") << 1520;
    // No remainder here: a loop that is off by one would move a block too few or too many.
    QTest::newRow("exactly two blocks") << 2048;
    // The row names count in blocks of 1024 bytes: 6080 = 5 * 1024 + 960.
    QTest::newRow("five blocks and 960") << 6080;
}

void TestGenerate::blockSplit()
{
    QFETCH(int, length);
    // 500 bytes are skipped in front and 200 remain behind the range, so a transfer that starts
    // early or runs on shows in sink.
    const QByteArray source = patternBytes(length + 700, 3);
    QByteArray sink;
    QDataStream in(source);
    QDataStream out(&sink, QIODevice::WriteOnly);
    char buffer[blockSize];
    in.skipRawData(500);

    const TransferResult moved = transferBlocks(in, out, length, buffer);
    QCOMPARE(moved.bytesMoved, qint64(length));
    QVERIFY(!moved.failed());
    QCOMPARE(sink, source.mid(500, length));
}

QTEST_GUILESS_MAIN(TestGenerate)
#include "tst_generate.moc"
