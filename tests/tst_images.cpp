/*
 * Runs the font image build against files in a temporary folder and checks what it leaves on disk,
 * traces and reports. A test sets up or damages the fixture, records the chosen paths, and passes
 * them to generate(), which hands both groups to one FontImageBuilder run and returns the large
 * group's result first, the small group's second. Many tests also compare a snapshot of the folder
 * taken after set-up with one taken after the run, so the snapshot has to come after the last
 * change to the fixture. The block transfer tests need no builder and call transferBlocks() on
 * in-memory streams.
 */
#include "actions/files/replacingfile.h"
#include "actions/images/fontimagebuilder.h"
#include "app/statustext.h"
#include "model/fontslots.h"
#include "tests/testsupport.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

// Generate runs on full-size fixtures: images compared byte for byte with an
// expectation computed from the fixture files, trace lines compared exactly.
class TestImages : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the tests through these private slots. initTestCase() runs once at the start
    // and init() before each test and each data row. A slot whose name ends in _data is not a test
    // itself: it fills the table for the slot of the same name without the suffix, so the two must
    // be renamed together.
    void initTestCase();
    void init();
    void bothGroups_data();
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
    void fontNotRegularCountsAsMissing();
    void refused_data();
    void refused();
    void failsPartWay_data();
    void failsPartWay();
    void permissions_data();
    void permissions();
    void blockSplit_data();
    void blockSplit();
    void failingTransfer_data();
    void failingTransfer();
    void imageIsAnotherGroupsFile_data();
    void imageIsAnotherGroupsFile();
    void imageIsAFontOfARefusedGroup();
    void unreadableInputs_data();
    void unreadableInputs();
    void namedNewFileAndLeftovers();
    void fontFileOfAnotherSlot();

private:
    // What the user picked for one group. A default-constructed Choice, written {} in the calls,
    // stands for a group without a chosen folder.
    struct Choice
    {
        // Empty means no folder was chosen, and the run then traces "not select path" for the
        // group.
        QString dir;
        // Font paths by slot index; an empty string marks a slot without a file. A path is only
        // text, so it stays here even if the file is deleted or replaced afterwards.
        QStringList fonts;
    };
    Choice chosen(const FontGroup &group) const { return { m_fixture->groupDir(group), m_fixture->fontPaths(group) }; }
    // Tests of failures pass their own copy function to control how the new image starts out; the
    // others use the real copyFileTo.
    QVector<GroupResult> generate(const Choice &large, const Choice &small,
                                  FontImageBuilder::CopyFunction copy = copyFileTo);

    // Declared before the fixture, so on destruction the fixture goes first and the folder it
    // works in is removed after it.
    QScopedPointer<QTemporaryDir> m_dir;
    QScopedPointer<FontFixture> m_fixture;
};

// Runs both groups through one builder. The font lists are widened to the full slot count first,
// because the builder receives bare pointers without a length. A Choice may therefore hold fewer
// fonts than the group has slots, but never more, as the index would run past the vector.
QVector<GroupResult> TestImages::generate(const Choice &large, const Choice &small, FontImageBuilder::CopyFunction copy)
{
    // Sized vectors start with null strings, so slots that the loops below don't reach count as
    // having no file.
    QVector<QString> largeFiles(largeSlotCount), smallFiles(smallSlotCount);
    for (int i = 0; i < large.fonts.size(); ++i)
        largeFiles[i] = large.fonts.at(i);
    for (int i = 0; i < small.fonts.size(); ++i)
        smallFiles[i] = small.fonts.at(i);
    FontImageBuilder builder(std::move(copy));
    // The vectors own the strings behind constData() and must stay alive and unchanged until run()
    // returns.
    return builder.run({ &largeGroup(), large.dir, largeFiles.constData(), m_fixture->basePath(largeGroup()) },
                       { &smallGroup(), small.dir, smallFiles.constData(), m_fixture->basePath(smallGroup()) });
}

void TestImages::initTestCase()
{
    // Sends QStandardPaths to test locations, which keeps the user's own settings and data out of
    // the run.
    QStandardPaths::setTestModeEnabled(true);
}

void TestImages::init()
{
    // Replacing the old QTemporaryDir deletes its folder, so nothing one row damaged reaches the
    // next. The fixture is made second because it needs the new path. If a check here fails, Qt
    // Test does not run the test itself.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_fixture.reset(new FontFixture(m_dir->path()));
    QVERIFY(m_fixture->create());
}

// The kernel copies where it can; elsewhere bytes move in 1024-byte blocks.
// Both ways must give the same image.
void TestImages::bothGroups_data()
{
    QTest::addColumn<bool>("kernel");
    QTest::newRow("copied by the kernel") << true;
    QTest::newRow("copied in blocks") << false;
}

void TestImages::bothGroups()
{
    QFETCH(bool, kernel);
    setKernelCopyAllowed(kernel);
    // The switch is global and a failed QCOMPARE returns from the function at once, so only a
    // scope guard puts it back on every way out. Otherwise later tests would run with kernel
    // copying still off.
    const auto restore = qScopeGuard([] { setKernelCopyAllowed(true); });
    // Taken before the run, when the fixture holds no image yet; the two images are dropped from
    // the later snapshot to make the two comparable.
    const auto inputs = snapshot(m_fixture->root());
    const Choice large = chosen(largeGroup()), small = chosen(smallGroup());

    TraceCapture trace;
    const QVector<GroupResult> results = generate(large, small);

    QCOMPARE(readFile(m_fixture->imagePath(largeGroup())), m_fixture->expectedImage(largeGroup(), large.fonts));
    QCOMPARE(readFile(m_fixture->imagePath(smallGroup())), m_fixture->expectedImage(smallGroup(), small.fonts));
    // The trace is in run order: all lines of the large group, then the small group's, then one
    // closing line for the whole run. The space in front of "done." is part of the expected text.
    QCOMPARE(trace.lines(),
             m_fixture->expectedTrace(largeGroup(), large.fonts) + m_fixture->expectedTrace(smallGroup(), small.fonts)
                     + QStringList { QStringLiteral(" done.") });
    QCOMPARE(generationSummary(results),
             QStringLiteral("ziku48.bin 已生成（4/4 个字库）；ziku.bin 已生成（6/6 个字库）"));

    // The inputs are read, never written.
    auto outputs = snapshot(m_fixture->root());
    outputs.remove(QStringLiteral("large/ziku48.bin"));
    outputs.remove(QStringLiteral("small/ziku.bin"));
    QCOMPARE(outputs, inputs);
}

// With both folders empty, each group gives a quoted empty path and "not select path", and the run
// still ends normally.
void TestImages::nothingChosen()
{
    const auto before = snapshot(m_fixture->root());
    TraceCapture trace;
    const QVector<GroupResult> results = generate({}, {});

    QCOMPARE(trace.lines(), (QStringList { "\"\"", "not select path", "\"\"", "not select path", " done." }));
    QCOMPARE(snapshot(m_fixture->root()), before);
    // An empty folder joined with "/ziku.bin" would name a file in the root of the file system,
    // outside the snapshot, so it is looked for separately.
    QVERIFY(!QFile::exists(QStringLiteral("/ziku.bin")));
    QCOMPARE(generationSummary(results), QStringLiteral("ziku48.bin 未选择目录；ziku.bin 未选择目录"));
}

// A group without a folder is passed over and does not stop the one after it.
void TestImages::onlySmallGroup()
{
    const Choice small = chosen(smallGroup());
    TraceCapture trace;
    generate({}, small);

    QCOMPARE(trace.lines(),
             (QStringList { "\"\"", "not select path" } + m_fixture->expectedTrace(smallGroup(), small.fonts)
              + QStringList { " done." }));
    QCOMPARE(readFile(m_fixture->imagePath(smallGroup())), m_fixture->expectedImage(smallGroup(), small.fonts));
    QVERIFY(!QFile::exists(m_fixture->imagePath(largeGroup())));
}

// Slots without a file are skipped, but the slots after them must keep their places in the image.
// The summary counts the fonts used and names the missing ones in slot order.
void TestImages::slotsWithoutFiles()
{
    Choice large = chosen(largeGroup());
    large.fonts[1].clear();
    Choice small = chosen(smallGroup());
    small.fonts[0].clear();
    small.fonts[4].clear();

    TraceCapture trace;
    const QVector<GroupResult> results = generate(large, small);

    // The second argument is the place in the image, the third the offset in the font file, the
    // fourth the length. Slot 1 is left out but still takes its 2544768 bytes: slot 0 ends at
    // 32256, and 32256 + 2544768 = 2577024, where slot 2 starts. Slot 3 follows at 2577024 + 80640
    // = 2657664.
    const QStringList lines = trace.lines();
    const QStringList expectedSlots = slotTrace(0, 0, 4608, 32256) + slotTrace(2, 2577024, 11520, 80640)
            + slotTrace(3, 2657664, 18432, 54720);
    // The first three lines are the opened base, the opened image and the folder; the next twelve
    // belong to the three slots that have files. The literal numbers check the fixture's own trace
    // calculation as well, which the next comparison relies on.
    QCOMPARE(lines.mid(3, 12), expectedSlots);
    QCOMPARE(lines,
             m_fixture->expectedTrace(largeGroup(), large.fonts) + m_fixture->expectedTrace(smallGroup(), small.fonts)
                     + QStringList { " done." });
    QCOMPARE(readFile(m_fixture->imagePath(largeGroup())), m_fixture->expectedImage(largeGroup(), large.fonts));
    QCOMPARE(readFile(m_fixture->imagePath(smallGroup())), m_fixture->expectedImage(smallGroup(), small.fonts));
    QCOMPARE(generationSummary(results),
             QStringLiteral("ziku48.bin 已生成（3/4 个字库），缺少：c48.DZK；"
                            "ziku.bin 已生成（4/6 个字库），缺少：c16.DZK、e24.DZK"));
}

// The second run finds its own images in place and must replace them with the same bytes, neither
// appending nor building on the earlier result.
void TestImages::generateTwice()
{
    const Choice large = chosen(largeGroup()), small = chosen(smallGroup());
    TraceCapture trace;
    generate(large, small);
    const QByteArray firstLarge = readFile(m_fixture->imagePath(largeGroup()));
    const QByteArray firstSmall = readFile(m_fixture->imagePath(smallGroup()));
    const QStringList firstTrace = trace.lines();
    // Without this the second comparison would see the lines of both runs.
    trace.clear();

    generate(large, small);
    QCOMPARE(readFile(m_fixture->imagePath(largeGroup())), firstLarge);
    QCOMPARE(readFile(m_fixture->imagePath(smallGroup())), firstSmall);
    QCOMPARE(trace.lines(), firstTrace);
}

// The path is recorded first and the file deleted after, as when a user removes a font between
// choosing the folder and pressing the button. The slot must count as missing, and the run must
// not fail.
void TestImages::fontDeletedSinceChosen()
{
    const Choice large = chosen(largeGroup());
    const QString gone = m_fixture->fontPath(largeGroup(), 2);
    QVERIFY(QFile::remove(gone));

    TraceCapture trace;
    const QVector<GroupResult> results = generate(large, {});

    // Opening a path in a mode that allows writing would create an empty file there, so this also
    // shows that fonts are opened for reading alone.
    QVERIFY2(!QFile::exists(gone), "a deleted font file must not be created again");
    QCOMPARE(readFile(m_fixture->imagePath(largeGroup())), m_fixture->expectedImage(largeGroup(), large.fonts));
    // The last three lines are cut off: the two of the unchosen small group and the closing "
    // done.".
    QCOMPARE(trace.lines().mid(0, trace.lines().size() - 3), m_fixture->expectedTrace(largeGroup(), large.fonts));
    QCOMPARE(results.first().fontNames(GroupResult::SlotMissing), QStringList { "e72.DZK" });
}

// Each length is tried with both ways of copying, since a short source ends the two differently.
// In the second case the range is 2485 blocks of 1024 bytes plus 128, so a file 100 bytes short
// ends 28 bytes into the last piece. In the third, 100 bytes end before offset 4608 and nothing
// can be read. An empty file is still present and counts among the 4/4.
void TestImages::shortFontFiles_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<bool>("kernel");

    // c48.DZK takes 2544768 bytes from offset 0; e48.DZK 32256 from 4608.
    for (const bool kernel : { true, false }) {
        const char *how = kernel ? "by the kernel" : "in blocks";
        QTest::addRow("ends mid-slot, %s", how)
                << 1 << qint64(1000000) << "ziku48.bin 已生成（4/4 个字库），字库文件不完整：c48.DZK" << kernel;
        QTest::addRow("ends mid-block, %s", how)
                << 1 << qint64(2544768 - 100) << "ziku48.bin 已生成（4/4 个字库），字库文件不完整：c48.DZK" << kernel;
        QTest::addRow("ends before its range, %s", how)
                << 0 << qint64(100) << "ziku48.bin 已生成（4/4 个字库），字库文件不完整：e48.DZK" << kernel;
        QTest::addRow("empty, %s", how) << 0 << qint64(0) << "ziku48.bin 已生成（4/4 个字库），字库文件不完整：e48.DZK"
                                        << kernel;
    }
}

void TestImages::shortFontFiles()
{
    QFETCH(int, slot);
    QFETCH(qint64, size);
    QFETCH(QString, summary);
    QFETCH(bool, kernel);
    setKernelCopyAllowed(kernel);
    const auto restore = qScopeGuard([] { setKernelCopyAllowed(true); });
    QVERIFY(QFile::resize(m_fixture->fontPath(largeGroup(), slot), size));

    const Choice large = chosen(largeGroup());
    TraceCapture trace;
    const QVector<GroupResult> results = generate(large, {});

    // Only bytes read from the font file are written: the rest of its range
    // keeps the base image's bytes.
    QCOMPARE(readFile(m_fixture->imagePath(largeGroup())), m_fixture->expectedImage(largeGroup(), large.fonts));
    // A short font is a warning and not a failure: the image is built and the slot is marked.
    QCOMPARE(results.first().outcome, GroupResult::Built);
    QVERIFY(results.first().slotOutcomes.contains(GroupResult::SlotShort));
    QCOMPARE(groupSummary(results.first()), summary);
}

void TestImages::baseImageMissing_data()
{
    QTest::addColumn<bool>("earlierImage");
    QTest::newRow("no earlier image") << false;
    QTest::newRow("earlier image kept") << true;
}

// A group without its base is refused before its image is touched, so an earlier image survives
// byte for byte and none appears where there was none. The other group is built as usual.
void TestImages::baseImageMissing()
{
    QFETCH(bool, earlierImage);
    // 5000 patterned bytes cannot be mistaken for a built image, which is over 2.7 million bytes
    // long.
    const QByteArray earlier = patternBytes(5000, 99);
    if (earlierImage)
        QVERIFY(writeFile(m_fixture->imagePath(largeGroup()), earlier));
    QVERIFY(QFile::remove(m_fixture->basePath(largeGroup())));

    const Choice large = chosen(largeGroup()), small = chosen(smallGroup());
    TraceCapture trace;
    const QVector<GroupResult> results = generate(large, small);

    QCOMPARE(QFile::exists(m_fixture->imagePath(largeGroup())), earlierImage);
    if (earlierImage)
        QCOMPARE(readFile(m_fixture->imagePath(largeGroup())), earlier);
    // The refused group leaves only its folder line; the "open ok" lines come once the build has
    // really started.
    QCOMPARE(trace.lines(),
             QStringList { '"' + large.dir + '"' } + m_fixture->expectedTrace(smallGroup(), small.fonts)
                     + QStringList { " done." });
    QCOMPARE(readFile(m_fixture->imagePath(smallGroup())), m_fixture->expectedImage(smallGroup(), small.fonts));
    QCOMPARE(generationSummary(results),
             "ziku48.bin 未生成：找不到底包 " + m_fixture->basePath(largeGroup()) + "；ziku.bin 已生成（6/6 个字库）");
}

void TestImages::fontNotRegularCountsAsMissing()
{
#ifdef Q_OS_UNIX
    // Recorded when it was a file, a pipe by the time of the build: opening
    // it would block the run.
    const Choice large = chosen(largeGroup());
    const QString pipe = m_fixture->fontPath(largeGroup(), 3);
    QVERIFY(QFile::remove(pipe));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    // The expectation is computed from a list with slot 3 empty, while the run gets the full list:
    // a path that is no longer a regular file must give the same image and trace as no path at
    // all.
    QStringList used = large.fonts;
    used[3].clear();

    TraceCapture trace;
    const QVector<GroupResult> results = generate(large, {});

    QCOMPARE(results.first().outcome, GroupResult::Built);
    QCOMPARE(readFile(m_fixture->imagePath(largeGroup())), m_fixture->expectedImage(largeGroup(), used));
    QCOMPARE(trace.lines().mid(0, trace.lines().size() - 3), m_fixture->expectedTrace(largeGroup(), used));
    QCOMPARE(groupSummary(results.first()), QStringLiteral("ziku48.bin 已生成（3/4 个字库），缺少：e96.DZK"));
#else
    QSKIP("needs named pipes");
#endif
}

namespace {

#ifdef Q_OS_UNIX
// mkfifo() fails if the name is taken, so a file in the way has to be removed first.
bool makePipe(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

// Gives one file a second name. Neither name refers to the other, so comparing or resolving paths
// cannot reveal that they are the same file; its identity on disk has to be compared.
bool hardLink(const QString &target, const QString &link)
{
    return ::link(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}
#endif

} // namespace

// One row for each reason to refuse the large group. The setUp text selects a branch in refused(),
// so a new row needs a branch there too, or the test fails with "unknown set-up".
void TestImages::refused_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("summary"); // %base, %image, %dir, %font1 stand for the paths

    QTest::newRow("empty base") << "empty base" << int(GroupResult::BaseTooShort)
                                << "ziku48.bin 未生成：底包 %base 只有 0 字节，至少需要 2712384 字节";
    // One byte below the limit. The 2712384 bytes are the end of the last slot: 2657664 + 54720.
    QTest::newRow("short base") << "short base" << int(GroupResult::BaseTooShort)
                                << "ziku48.bin 未生成：底包 %base 只有 2712383 字节，至少需要 2712384 字节";
    QTest::newRow("base is a folder") << "base folder" << int(GroupResult::BaseNotRegular)
                                      << "ziku48.bin 未生成：底包 %base 不是普通文件";
    QTest::newRow("no fonts at all") << "no fonts" << int(GroupResult::NoFonts)
                                     << "ziku48.bin 未生成：%dir 中没有字库文件";
    QTest::newRow("image is a folder") << "image folder" << int(GroupResult::ImageNotRegular)
                                       << "ziku48.bin 未生成：%image 不是普通文件";
    QTest::newRow("image links to its base") << "image symlink to base" << int(GroupResult::ImageIsInput)
                                             << "ziku48.bin 未生成：它与输入文件 %base 是同一个文件";
#ifdef Q_OS_UNIX
    // A device can deliver bytes without end, so a base must be a regular file after links are
    // followed, not just a path that opens.
    QTest::newRow("base links to /dev/zero")
            << "base to /dev/zero" << int(GroupResult::BaseNotRegular) << "ziku48.bin 未生成：底包 %base 不是普通文件";
    QTest::newRow("base is a pipe") << "base pipe" << int(GroupResult::BaseNotRegular)
                                    << "ziku48.bin 未生成：底包 %base 不是普通文件";
    QTest::newRow("image is a pipe") << "image pipe" << int(GroupResult::ImageNotRegular)
                                     << "ziku48.bin 未生成：%image 不是普通文件";
    QTest::newRow("image links to /dev/full")
            << "image to /dev/full" << int(GroupResult::ImageNotRegular) << "ziku48.bin 未生成：%image 不是普通文件";
    QTest::newRow("image is a hard link to its base") << "image hard link to base" << int(GroupResult::ImageIsInput)
                                                      << "ziku48.bin 未生成：它与输入文件 %base 是同一个文件";
    QTest::newRow("image is a hard link to a font") << "image hard link to font" << int(GroupResult::ImageIsInput)
                                                    << "ziku48.bin 未生成：它与输入文件 %font1 是同一个文件";
    QTest::newRow("every font file a pipe")
            << "font pipes" << int(GroupResult::NoFonts) << "ziku48.bin 未生成：%dir 中没有字库文件";
#endif
}

// Applies one set-up, runs the large group alone and checks that the outcome and message fit and
// that nothing in the fixture changed.
void TestImages::refused()
{
    QFETCH(QString, setUp);
    QFETCH(int, outcome);
    QFETCH(QString, summary);
    const QString base = m_fixture->basePath(largeGroup());
    const QString image = m_fixture->imagePath(largeGroup());
    Choice large = chosen(largeGroup());

    if (setUp == "empty base" || setUp == "short base") {
        QVERIFY(QFile::resize(base, setUp == "empty base" ? 0 : largeGroup().extent - 1));
    } else if (setUp == "base folder") {
        QVERIFY(QFile::remove(base) && QDir().mkpath(base));
    } else if (setUp == "no fonts") {
        // The folder is still chosen here, which gives NoFonts; an empty folder path would give
        // "not select path" instead.
        large.fonts = QStringList { "", "", "", "" };
    } else if (setUp == "image folder") {
        QVERIFY(QDir().mkpath(image));
    } else if (setUp == "image symlink to base") {
        QVERIFY(QFile::link(base, image));
#ifdef Q_OS_UNIX
    } else if (setUp == "base to /dev/zero") {
        QVERIFY(QFile::remove(base) && QFile::link(QStringLiteral("/dev/zero"), base));
    } else if (setUp == "base pipe") {
        QVERIFY(QFile::remove(base) && makePipe(base));
    } else if (setUp == "image pipe") {
        QVERIFY(makePipe(image));
    } else if (setUp == "image to /dev/full") {
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), image));
    } else if (setUp == "image hard link to base") {
        QVERIFY(hardLink(base, image));
    } else if (setUp == "image hard link to font") {
        QVERIFY(hardLink(large.fonts.at(1), image));
    } else if (setUp == "font pipes") {
        // qAsConst keeps the range loop from detaching the list, which Qt containers do when
        // iterated as non-const.
        for (const QString &font : qAsConst(large.fonts))
            QVERIFY(QFile::remove(font) && makePipe(font));
#endif
    } else {
        // Outside the #ifdef, so the chain also ends in a failure where the Unix branches are left
        // out.
        QFAIL("unknown set-up");
    }
    const auto before = snapshot(m_fixture->root());

    TraceCapture trace;
    const QVector<GroupResult> results = generate(large, {});

    QCOMPARE(int(results.first().outcome), outcome);
    QCOMPARE(groupSummary(results.first()),
             QString(summary)
                     .replace("%base", base)
                     .replace("%image", image)
                     .replace("%dir", large.dir)
                     .replace("%font1", m_fixture->fontPath(largeGroup(), 1)));
    // Refused before anything is written: the trace has the folder alone,
    // and every file, an earlier image included, is as it was.
    QCOMPARE(trace.lines(), (QStringList { '"' + large.dir + '"', "\"\"", "not select path", " done." }));
    QCOMPARE(snapshot(m_fixture->root()), before);
    // The image link led to this device. Writing a new file over the link's target would have
    // turned it into a regular file, outside the snapshot's reach.
    QVERIFY(!QFileInfo(QStringLiteral("/dev/full")).isFile());
}

// The texts in brackets are the system's own error messages, which the summary has to pass on.
void TestImages::failsPartWay_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("summary");

    QTest::newRow("write in the base copy")
            << "base copy" << int(GroupResult::WriteFailed) << "ziku48.bin 写入失败：%image（File too large）";
    QTest::newRow("write in the overlay")
            << "overlay" << int(GroupResult::WriteFailed) << "ziku48.bin 写入失败：%image（File too large）";
    QTest::newRow("font read") << "font read" << int(GroupResult::ReadFailed)
                               << "ziku48.bin 未生成：读取 %font0 失败（Input/output error）";
}

// Makes the build fail after writing has begun and checks that the earlier image is untouched,
// since the new one replaces it only when complete.
void TestImages::failsPartWay()
{
#ifdef Q_OS_LINUX
    QFETCH(QString, failure);
    QFETCH(int, outcome);
    QFETCH(QString, summary);
    const QString image = m_fixture->imagePath(largeGroup());
    const QByteArray earlier = patternBytes(5000, 99);
    QVERIFY(writeFile(image, earlier));
    Choice large = chosen(largeGroup());

    // -1 means the row needs no limit; only the two write rows depend on one and are skipped where
    // it cannot be set.
    qint64 sizeLimit = -1;
    FontImageBuilder::CopyFunction copy = copyFileTo;
    if (failure == "base copy") {
        sizeLimit = 1000 * 1000; // the base image is 2752512 bytes
    } else if (failure == "overlay") {
        // A copy that starts the image small, so that the second slot's
        // writes (from 32256 on) reach the limit.
        const QString start = m_fixture->root() + "/start.bin";
        QVERIFY(writeFile(start, patternBytes(4096, 5)));
        // Ignores the source it is given and copies the 4096-byte file instead. The first slot
        // then ends at 32256, below the limit, and the second, which runs to 2577024, crosses
        // 100000. With the real base the copy itself would fail first. The path is captured by
        // value because the function is called after this branch has ended.
        copy = [start](const QString &, const ResolvedTarget &destination) { return copyFileTo(start, destination); };
        sizeLimit = 100 * 1000;
    } else {
        // Reading this file at the first font slot's offset fails with EIO.
        QVERIFY(QFile::remove(large.fonts.at(0)));
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), large.fonts.at(0)));
    }
    // Comes after the set-up, so that start.bin and the link to /proc/self/mem count as already
    // there.
    const auto before = snapshot(m_fixture->root());

    TraceCapture trace;
    QVector<GroupResult> results;
    {
        // The limit is bound to this block, so the checks below run after it has ended.
        FileSizeLimit limit(sizeLimit);
        if (sizeLimit >= 0 && !limit.active())
            QSKIP("file size limits are not available here");
        results = generate(large, {}, copy);
    }

    QCOMPARE(int(results.first().outcome), outcome);
    QCOMPARE(groupSummary(results.first()),
             QString(summary).replace("%image", image).replace("%font0", large.fonts.at(0)));
    QCOMPARE(readFile(image), earlier);
    QCOMPARE(snapshot(m_fixture->root()), before); // no new file left behind
    // Both files were opened before the copy failed, hence two "open ok" lines, but no slot line
    // follows. The run then goes on to the next group.
    if (failure == "base copy") {
        QCOMPARE(trace.lines(),
                 (QStringList { '"' + m_fixture->basePath(largeGroup()) + "\" open ok", '"' + image + "\" open ok",
                                '"' + large.dir + '"', "\"\"", "not select path", " done." }));
    }
#else
    QSKIP("needs Linux file size limits and /proc");
#endif
}

void TestImages::permissions_data()
{
    QTest::addColumn<int>("earlierMode"); // -1: no earlier image

    QTest::newRow("new image") << -1;
    QTest::newRow("earlier image 0640") << 0640;
    QTest::newRow("earlier image 0604") << 0604;
}

// Replacing a file with a new one would normally lose its mode, so an existing image's mode has to
// be carried over. A new image gets what any newly created file gets: 0666 less the umask, for
// example 0644 with a umask of 022.
void TestImages::permissions()
{
#ifdef Q_OS_UNIX
    QFETCH(int, earlierMode);
    const QByteArray image = QFile::encodeName(m_fixture->imagePath(largeGroup()));
    if (earlierMode >= 0) {
        QVERIFY(writeFile(m_fixture->imagePath(largeGroup()), patternBytes(100, 1)));
        // Set explicitly, since the mode given at creation is reduced by the umask.
        QCOMPARE(::chmod(image.constData(), mode_t(earlierMode)), 0);
    }
    // umask() can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);

    TraceCapture trace;
    QCOMPARE(generate(chosen(largeGroup()), {}).first().outcome, GroupResult::Built);

    struct stat status;
    QCOMPARE(::stat(image.constData(), &status), 0);
    const int expected = earlierMode >= 0 ? earlierMode : int(0666 & ~mask);
    QCOMPARE(int(status.st_mode & 0777), expected);
#else
    QSKIP("checks Unix permissions");
#endif
}

// The lengths cover a lone partial block, a full block with a remainder, no remainder at all, and
// several blocks with a remainder.
void TestImages::blockSplit_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("below one block") << 1000;
    QTest::newRow("one block and 496") << 1520;
    QTest::newRow("exactly two blocks") << 2048;
    QTest::newRow("five blocks and 960") << 6080;
}

void TestImages::blockSplit()
{
    QFETCH(int, length);
    // 700 bytes more than are asked for: 500 are skipped in front and 200 remain behind. A
    // transfer that ignores the stream's position or rounds up to whole blocks would give a
    // different result.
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

// The limits count bytes the device handles before it fails. A block that cannot be read or
// written in full is not counted: a read failing after 2500 bytes leaves 2 x 1024 = 2048 moved,
// and one after 5500 leaves 5 x 1024 = 5120. The end of the source is no failure, so with 3000
// bytes the partial block of 952 is moved too.
void TestImages::failingTransfer_data()
{
    QTest::addColumn<int>("sourceSize");
    QTest::addColumn<qint64>("readFailsAfter");
    QTest::addColumn<qint64>("writeFailsAfter");
    QTest::addColumn<qint64>("moved");
    QTest::addColumn<bool>("readFailed");
    QTest::addColumn<bool>("writeFailed");

    // The transfer asks for 6080 bytes: five blocks of 1024 and one of 960.
    const qint64 never = 1 << 30;
    QTest::newRow("no failure") << 7000 << never << never << qint64(6080) << false << false;
    QTest::newRow("source ends early") << 3000 << never << never << qint64(3000) << false << false;
    QTest::newRow("read fails at once") << 7000 << qint64(0) << never << qint64(0) << true << false;
    QTest::newRow("read fails on a block edge") << 7000 << qint64(2048) << never << qint64(2048) << true << false;
    QTest::newRow("read fails mid-block") << 7000 << qint64(2500) << never << qint64(2048) << true << false;
    QTest::newRow("read fails in the last block") << 7000 << qint64(5500) << never << qint64(5120) << true << false;
    // The device would fail exactly where the request ends, so this row catches a transfer that
    // reads even one byte too many.
    QTest::newRow("read would fail past the range") << 7000 << qint64(6080) << never << qint64(6080) << false << false;
    QTest::newRow("write fails at once") << 7000 << never << qint64(0) << qint64(0) << false << true;
    QTest::newRow("write fails mid-block") << 7000 << never << qint64(3000) << qint64(2048) << false << true;
    QTest::newRow("write fails in the last block") << 7000 << never << qint64(6000) << qint64(5120) << false << true;
}

void TestImages::failingTransfer()
{
    QFETCH(int, sourceSize);
    QFETCH(qint64, readFailsAfter);
    QFETCH(qint64, writeFailsAfter);
    QFETCH(qint64, moved);
    QFETCH(bool, readFailed);
    QFETCH(bool, writeFailed);
    const QByteArray source = patternBytes(sourceSize, 4);
    FailingDevice reader(source, readFailsAfter);
    FailingDevice writer(QByteArray(), writeFailsAfter);
    QDataStream in(&reader), out(&writer);
    char buffer[blockSize];

    const TransferResult result = transferBlocks(in, out, 6080, buffer);
    QCOMPARE(result.bytesMoved, moved);
    QCOMPARE(result.readFailed, readFailed);
    QCOMPARE(result.writeFailed, writeFailed);
    // At most one side fails in a row, so the reason must carry that side's limit; without a
    // failure it must be empty.
    const qint64 failedAfter = readFailed ? readFailsAfter : writeFailsAfter;
    QCOMPARE(result.reason,
             readFailed || writeFailed ? QStringLiteral("failed after %1 bytes").arg(failedAfter) : QString());
    // Only whole blocks that were read reach the destination; a device that
    // took part of a failed block may hold that part too.
    QCOMPARE(writer.sink().left(int(moved)), source.left(int(moved)));
    // After a failed write the sink may hold more than was counted, for example up to 3000 bytes
    // where 2048 are reported. In the other rows it must match exactly.
    if (!writeFailed)
        QCOMPARE(writer.sink(), source.left(int(moved)));
}

// Links that cross between the groups, so looking at one group alone would not show the conflict.
// The last two rows are links that cannot be resolved to a place to write.
void TestImages::imageIsAnotherGroupsFile_data()
{
    QTest::addColumn<QString>("link");   // the image that is a symbolic link
    QTest::addColumn<QString>("target"); // where it points, relative to the link
    QTest::addColumn<int>("largeOutcome");
    QTest::addColumn<int>("smallOutcome");
    QTest::addColumn<QString>("summary"); // %root stands for the fixture's folder

    const int built = GroupResult::Built;
    // Neither image exists yet, so there are no files to compare and the clash shows only when the
    // link is followed to its target path. Both groups are refused, because whichever was written
    // second would replace the other.
    QTest::newRow("small image to the large image")
            << "small/ziku.bin"
            << "../large/ziku48.bin" << int(GroupResult::ImageIsOtherImage) << int(GroupResult::ImageIsOtherImage)
            << "ziku48.bin 未生成：它与 %root/small/ziku.bin 是同一个文件；"
               "ziku.bin 未生成：它与 %root/large/ziku48.bin 是同一个文件";
    QTest::newRow("large image to the small base")
            << "large/ziku48.bin"
            << "../basefile/T2M.bin" << int(GroupResult::ImageIsInput) << built
            << "ziku48.bin 未生成：它与输入文件 %root/basefile/T2M.bin 是同一个文件；ziku.bin 已生成（6/6 个字库）";
    QTest::newRow("small image to a large font")
            << "small/ziku.bin"
            << "../large/c48.DZK" << built << int(GroupResult::ImageIsInput)
            << "ziku48.bin 已生成（4/4 个字库）；ziku.bin 未生成：它与输入文件 %root/large/c48.DZK 是同一个文件";
    QTest::newRow("large image is a loop")
            << "large/ziku48.bin"
            << "ziku48.bin" << int(GroupResult::ImageUnreachable) << built
            << "ziku48.bin 未生成：无法写入 %root/large/ziku48.bin（%root/large/ziku48.bin is a loop of "
               "symbolic links）；ziku.bin 已生成（6/6 个字库）";
    // The missing folder must be reported and not created.
    QTest::newRow("large image links into a missing folder")
            << "large/ziku48.bin"
            << "../gone/ziku48.bin" << int(GroupResult::ImageUnreachable) << built
            << "ziku48.bin 未生成：无法写入 %root/large/ziku48.bin（%root/large/ziku48.bin links into the missing "
               "folder %root/large/../gone）；ziku.bin 已生成（6/6 个字库）";
}

// Creates the link, runs both groups, and checks each against its own expected outcome, so one
// refused group must not hold up the other.
void TestImages::imageIsAnotherGroupsFile()
{
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(int, largeOutcome);
    QFETCH(int, smallOutcome);
    QFETCH(QString, summary);
    const QString root = m_fixture->root();
    QVERIFY(QFile::link(target, root + '/' + link));
    const auto before = snapshot(root);

    const Choice large = chosen(largeGroup()), small = chosen(smallGroup());
    const QVector<GroupResult> results = generate(large, small);

    QCOMPARE(int(results.at(0).outcome), largeOutcome);
    QCOMPARE(int(results.at(1).outcome), smallOutcome);
    QCOMPARE(generationSummary(results), QString(summary).replace("%root", root));
    // A refused group writes nothing, and no input of the run changes; a
    // group whose own files are apart is built as ever.
    auto after = snapshot(root);
    for (const FontGroup *group : { &largeGroup(), &smallGroup() }) {
        const int outcome = group->name == QLatin1String("large") ? largeOutcome : smallOutcome;
        if (outcome != GroupResult::Built)
            continue;
        QCOMPARE(readFile(m_fixture->imagePath(*group)),
                 m_fixture->expectedImage(*group, m_fixture->fontPaths(*group)));
        // Takes a built image out of the later snapshot, under its path relative to the root. What
        // remains has to equal the state before the run, including the link of a refused group.
        after.remove(QDir(root).relativeFilePath(m_fixture->imagePath(*group)));
    }
    QCOMPARE(after, before);
}

void TestImages::imageIsAFontOfARefusedGroup()
{
    // The large group is refused for its missing base; its font files are
    // still the run's inputs, which the small image must not replace.
    const QString root = m_fixture->root();
    QVERIFY(QFile::remove(m_fixture->basePath(largeGroup())));
    QVERIFY(QFile::link("../large/c48.DZK", m_fixture->imagePath(smallGroup())));
    const auto before = snapshot(root);

    const QVector<GroupResult> results = generate(chosen(largeGroup()), chosen(smallGroup()));

    QCOMPARE(results.at(0).outcome, GroupResult::BaseMissing);
    QCOMPARE(results.at(1).outcome, GroupResult::ImageIsInput);
    // The reported file lies in the other group's folder, so the inputs of both groups must be
    // known before either image is cleared for writing.
    QCOMPARE(results.at(1).problemFile, m_fixture->fontPath(largeGroup(), 1));
    QCOMPARE(snapshot(root), before);
}

// A lack of permission must not pass for absence. With the folder above the base locked, even
// looking up the file fails, yet the outcome is ReadFailed and not BaseMissing; a locked font
// folder likewise gives FolderUnreadable and not NoFonts.
void TestImages::unreadableInputs_data()
{
    QTest::addColumn<QString>("locked"); // made mode 0000, relative to the fixture
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("summary");

    QTest::newRow("font file") << "large/e72.DZK" << int(GroupResult::ReadFailed)
                               << "ziku48.bin 未生成：读取 %root/large/e72.DZK 失败（Permission denied）";
    QTest::newRow("base image") << "basefile/B3M.bin" << int(GroupResult::ReadFailed)
                                << "ziku48.bin 未生成：读取 %root/basefile/B3M.bin 失败（Permission denied）";
    QTest::newRow("folder above the base image")
            << "basefile" << int(GroupResult::ReadFailed)
            << "ziku48.bin 未生成：读取 %root/basefile/B3M.bin 失败（Permission denied）";
    QTest::newRow("the font folder") << "large" << int(GroupResult::FolderUnreadable)
                                     << "ziku48.bin 未生成：无法访问目录 %root/large（Permission denied）";
}

void TestImages::unreadableInputs()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, locked);
    QFETCH(int, outcome);
    QFETCH(QString, summary);
    const QString root = m_fixture->root();
    QVERIFY(writeFile(m_fixture->imagePath(largeGroup()), "the last good image"));
    // The run below has fewer rights than the test, so everything but the one locked path must be
    // open to it, or the wrong file would be reported.
    QVERIFY(openToEveryone(root));
    const Choice large = chosen(largeGroup());
    // The snapshot reads the files, so it has to be taken before the path is locked and, at the
    // end, after it is unlocked.
    const auto before = snapshot(root);
    const QString path = root + '/' + locked;
    const QFile::Permissions mode = QFile::permissions(path);
    QVERIFY(QFile::setPermissions(path, QFile::Permissions()));

    QVector<GroupResult> results;
    {
        // Root may read files whatever their mode, so a test run as root would see no failure
        // without this.
        UnprivilegedFiles unprivileged;
        results = generate(large, {});
    }
    // Done before the first comparison of results, because a failing one returns at once and would
    // leave the path locked when the temporary folder is to be deleted.
    QVERIFY(QFile::setPermissions(path, mode));
    QCOMPARE(int(results.first().outcome), outcome);
    QCOMPARE(groupSummary(results.first()), QString(summary).replace("%root", root));
    QCOMPARE(snapshot(root), before);
#else
    QSKIP("needs Unix permissions");
#endif
}

void TestImages::namedNewFileAndLeftovers()
{
    // As on FAT: the new image has a name while it is written. What an
    // earlier killed run left is removed; a user's own files are not.
    ReplacingFile::setAnonymousFilesAllowed(false);
    const QString image = m_fixture->imagePath(largeGroup());
    // Both names have the prefix, but only this ending looks like one the program makes up. The
    // other, "mine", has to survive, so cleaning up by prefix alone would delete a user's file.
    const QString leftover = ReplacingFile::leftoverPrefix(image) + "Ab12Cd";
    const QString unlike = ReplacingFile::leftoverPrefix(image) + "mine";
    const QString backup = image + ".backup";
    for (const QString &path : { leftover, unlike, backup })
        QVERIFY(writeFile(path, "earlier"));

    const Choice large = chosen(largeGroup());
    QCOMPARE(generate(large, {}).first().outcome, GroupResult::Built);
    QCOMPARE(readFile(image), m_fixture->expectedImage(largeGroup(), large.fonts));
    // Everything that may remain in the folder; the leftover is absent because the run must remove
    // it.
    QStringList expected { QFileInfo(unlike).fileName(), QFileInfo(backup).fileName(), "ziku48.bin" };
    for (int i = 0; i < largeGroup().slotCount; ++i)
        expected << largeGroup().slot(i).fontName();
    expected.sort();
    // Hidden files are listed too, so a temporary file whose name starts with a dot cannot go
    // unnoticed. Both lists are sorted with the same function to make their order comparable.
    const auto names = [&] {
        QStringList found = QDir(large.dir).entryList(QDir::Files | QDir::Hidden);
        found.sort();
        return found;
    };
    QCOMPARE(names(), expected);

    // A failed run removes its own named file too.
    {
        // 1048576 bytes are fewer than the 2752512 of the base image, so the run fails during the
        // first copy, while its named file exists.
        FileSizeLimit limit(1024 * 1024);
        QVERIFY(limit.active());
        QCOMPARE(generate(large, {}).first().outcome, GroupResult::WriteFailed);
    }
    QCOMPARE(names(), expected);
    ReplacingFile::setAnonymousFilesAllowed(true);
}

// A font larger than its slot expects is reported but still used: the group is built with 6/6
// fonts and the message gives the actual size and the limit.
void TestImages::fontFileOfAnotherSlot()
{
    // c24.DZK copied over c16.DZK: long enough for the slot, and garbage in it.
    const QString c16 = m_fixture->fontPath(smallGroup(), 0);
    // QFile::copy() does not overwrite, so the old file must go first.
    QVERIFY(QFile::remove(c16) && QFile::copy(m_fixture->fontPath(smallGroup(), 1), c16));
    const qint64 size = QFileInfo(c16).size();
    const QVector<GroupResult> results = generate({}, chosen(smallGroup()));
    QCOMPARE(results.at(1).outcome, GroupResult::Built);
    // The limit works out to 94 * 94 * 32 + 1024 = 283776 bytes.
    QCOMPARE(groupSummary(results.at(1)),
             QStringLiteral("ziku.bin 已生成（6/6 个字库），字库文件大小不符：c16.DZK（%1 字节，应不超过 %2 字节）")
                     .arg(size)
                     .arg(94 * 94 * 32 + 1024));
    // The classic sizes pass without a word: every fixture file but this one.
    QCOMPARE(results.at(1).oversizedFonts(), QVector<int> { 0 });
}

// Starts a QCoreApplication without a GUI, so the tests need no display. The class is declared in
// a source file, so moc's output has to be included below it.
QTEST_GUILESS_MAIN(TestImages)
#include "tst_images.moc"
