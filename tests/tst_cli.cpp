/*
 * Runs the command-line tools against a complete set of generated fonts and base images, and
 * compares exit status, output and resulting files exactly. What depends on a real process, such
 * as signals, limits and permissions, goes through cli() or runProgram(); commandLine() calls the
 * same commands inside the test, which lets the probe watcher see them. init() replaces the
 * fixture before every test and every data row, so each is free to damage its inputs. Several
 * tests run build first and verify afterwards on the files it left, and that order matters.
 */
#include "actions/files/fileprobe.h"
#include "app/mainwindow.h"
#include "cli/build.h"
#include "cli/diff.h"
#include "cli/export.h"
#include "cli/inspect.h"
#include "cli/show.h"
#include "cli/verify.h"
#include "model/fontslots.h"
#include "tests/dialogdriver.h"
#include "tests/testsupport.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// typeloom-cli end to end, as a script runs it.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void build_data();
    void build();
    void verboseTrace();
    void sameBytesAsWindow();
    void missingBaseImage();
    void shortFontFile();
    void buildAndVerifyAgree_data();
    void buildAndVerifyAgree();
    void allowMissing_data();
    void allowMissing();
    void fontNotRegular();
    void killedBuildLeavesWholeImage();
    void verify_data();
    void verify();
    void outputDir_data();
    void outputDir();
    void oneGroupLooksNowhereElse_data();
    void oneGroupLooksNowhereElse();
    void jsonReports();
    void usageErrors_data();
    void usageErrors();
    void imageIsAnotherGroupsFile_data();
    void imageIsAnotherGroupsFile();
    void unreadableInputs_data();
    void unreadableInputs();
    void fileSizeLimit();
    void fontFileOfAnotherSlot();
    void baseImageNameInAnyCase();
    void sampleKeepsExistingFiles();
    void sampleFolderNotMade_data();
    void sampleFolderNotMade();
    void everyProgramsConventions_data();
    void everyProgramsConventions();
    void commandHelpGivesItsOwnExitStatus_data();
    void commandHelpGivesItsOwnExitStatus();

private:
    using Run = ProgramRun;
    // typeloom-cli as a process: exit codes, the split of stdout and
    // stderr, signals.
    Run cli(const QStringList &args, const QString &workingDir = QString());
    // The same commands in this process, against buffers: what they say.
    Run commandLine(const QStringList &args);
    // Paths below the fixture's root, spelled in full. Some tests pass the bare words small and
    // large instead, which works because the tools run in that root; messages then show the short
    // spelling, as in large/ziku48.bin, because paths are reported as they were given.
    QString small() const { return m_fixture->groupDir(smallGroup()); }
    QString large() const { return m_fixture->groupDir(largeGroup()); }

    QScopedPointer<QTemporaryDir> m_dir;
    QScopedPointer<FontFixture> m_fixture;
};

void TestCli::initTestCase()
{
    // Dialogs remember their state in the settings: keep the user's untouched.
    QStandardPaths::setTestModeEnabled(true);
}

// An empty workingDir means the fixture's root. The base images are looked up in basefile/ below
// the current folder when --base-dir is absent, so starting elsewhere would need that option.
TestCli::Run TestCli::cli(const QStringList &args, const QString &workingDir)
{
    return saysWhy(
            runProgram(QStringLiteral(TYPELOOM_CLI), args, workingDir.isEmpty() ? m_fixture->root() : workingDir));
}

TestCli::Run TestCli::commandLine(const QStringList &args)
{
    Commands commands;
    commands.push_back(makeBuildCommand());
    commands.push_back(makeVerifyCommand());
    commands.push_back(makeInspectCommand());
    // The part that would carry out a glyph request is replaced by a stub that draws nothing and
    // returns -1. The show rows that come through here all expect a usage error with status 2.
    commands.push_back(makeShowCommand([](const GlyphRequest &, QTextStream &, QTextStream &) { return -1; }));
    commands.push_back(makeDiffCommand());
    commands.push_back(makeExportCommand());
    Run run;
    QTextStream out(&run.out), err(&run.err);
    const QString previous = QDir::currentPath();
    // The current folder belongs to the whole process, so it is switched only around the run and
    // put back before the result is handed to any check. Relative arguments and basefile/ are
    // resolved against the fixture this way.
    QDir::setCurrent(m_fixture->root());
    run.exitCode = runCommandLine(commands, args, out, err);
    QDir::setCurrent(previous);
    return saysWhy(run);
}

void TestCli::init()
{
    // Deleting the old QTemporaryDir removes what the previous row built or broke. The folder
    // comes before the fixture because the fixture is created inside it.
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
    // The large group's line is appended before the small group's although --small precedes
    // --large in the arguments: reports follow the tool's own group order and not the order of the
    // options.
    if (withLarge) {
        args << "--large" << large();
        expectedOut += m_fixture->imagePath(largeGroup())
                + ": built from 4 of 4 fonts: e48.DZK c48.DZK e72.DZK e96.DZK\n";
    }
    if (withSmall) {
        expectedOut += m_fixture->imagePath(smallGroup())
                + ": built from 6 of 6 fonts: c16.DZK c24.DZK c32.DZK e32.DZK e24.DZK e16.DZK\n";
    }

    const Run run = commandLine(args);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, expectedOut);
    QCOMPARE(run.err, QString());
    for (const FontGroup *group : { &smallGroup(), &largeGroup() }) {
        const bool asked = group->name == QLatin1String("small") ? withSmall : withLarge;
        // Checks both directions: a group that was asked for has its image, and a group that was
        // not has none. The second half would catch a build that writes next to fonts it was never
        // pointed at.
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
    // With only --small given, two lines about an empty, unselected path come before the small
    // group's trace. The trace goes to stderr, which leaves stdout free for the report.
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
        // Lives in its own block, so the window and the drivers are destroyed before the current
        // folder is put back and the command-line build starts.
        MainWindow window;
        window.show();
        // Each driver is armed before its click, because the click does not return until the
        // dialog it opens has been answered.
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
        // Two empty results would compare equal as well, so the window's image is first shown to
        // hold something.
        QVERIFY(!fromWindow.isEmpty());
        QCOMPARE(readFile(m_fixture->imagePath(*group)), fromWindow);
    }
}

void TestCli::missingBaseImage()
{
    // Only the large group loses its base image. The run must report that group, still build the
    // small one, and end with 1 because not everything asked for was made.
    QVERIFY(QFile::remove(m_fixture->basePath(largeGroup())));
    const Run run = cli({ "build", "--small", small(), "--large", large() });
    QCOMPARE(run.exitCode, 1);
    QVERIFY(!QFile::exists(m_fixture->imagePath(largeGroup())));
    QVERIFY(QFile::exists(m_fixture->imagePath(smallGroup())));
    QCOMPARE(run.err,
             m_fixture->imagePath(largeGroup()) + ": not built: base image " + m_fixture->basePath(largeGroup())
                     + " not found (--base-dir names the folder that holds T2M.bin and B3M.bin)\n");
    QCOMPARE(run.out,
             m_fixture->imagePath(smallGroup())
                     + ": built from 6 of 6 fonts: c16.DZK c24.DZK c32.DZK e32.DZK e24.DZK e16.DZK\n");
}

void TestCli::shortFontFile()
{
    // Slot 2 is e72.DZK, cut to 20000 bytes, and slot 3 is e96.DZK, removed. A short file still
    // counts as a font the image was built from and a missing one does not, which gives 3 of 4
    // here, with e72.DZK named both among the fonts and as short.
    QVERIFY(QFile::resize(m_fixture->fontPath(largeGroup(), 2), 20000));
    QVERIFY(QFile::remove(m_fixture->fontPath(largeGroup(), 3)));
    const Run run = cli({ "build", "--large", large() });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out,
             m_fixture->imagePath(largeGroup())
                     + ": built from 3 of 4 fonts: e48.DZK c48.DZK e72.DZK; missing: e96.DZK; short: e72.DZK\n");
    // Why it fails, and nothing from Qt about the missing file.
    QCOMPARE(run.err,
             m_fixture->imagePath(largeGroup())
                     + ": built, but not from complete font files: missing: e96.DZK; short: e72.DZK\n");
}

void TestCli::buildAndVerifyAgree_data()
{
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<int>("buildExit");
    QTest::addColumn<QString>("buildOut");
    QTest::addColumn<QString>("buildErr");
    // Where a build is refused, the earlier image has to survive byte for byte; where it goes
    // through with incomplete fonts, a new image replaces it although the exit status is 1.
    QTest::addColumn<bool>("replaced"); // a new image, or the earlier one kept
    QTest::addColumn<int>("verifyExit");
    QTest::addColumn<QString>("verifyOut");
    QTest::addColumn<QString>("verifyErr");

    // %image, %base and %dir stand for the large group's paths.
    QTest::newRow("complete") << "complete" << 0 << "%image: built from 4 of 4 fonts: e48.DZK c48.DZK e72.DZK e96.DZK\n"
                              << "" << true << 0 << "%image: OK\n"
                              << "";
    QTest::newRow("one font missing") << "e96 missing" << 1
                                      << "%image: built from 3 of 4 fonts: e48.DZK c48.DZK e72.DZK; missing: e96.DZK\n"
                                      << "%image: built, but not from complete font files: missing: e96.DZK\n"
                                      << true << 1 << "%image: missing: e96.DZK\n"
                                      << "%image: matches, but not complete font files: missing: e96.DZK\n";
    QTest::newRow("one font short")
            << "e72 short" << 1 << "%image: built from 4 of 4 fonts: e48.DZK c48.DZK e72.DZK e96.DZK; short: e72.DZK\n"
            << "%image: built, but not from complete font files: short: e72.DZK\n"
            << true << 1 << "%image: short: e72.DZK\n"
            << "%image: matches, but not complete font files: short: e72.DZK\n";
    // Shared by build and verify, so both must give the same reason after their own opening words.
    // %dir is still a placeholder at this point; the fixture's paths differ for each row and are
    // filled in by the test.
    const QString looked = "none of the group's font files is in %dir (looked for e48.DZK, c48.DZK, e72.DZK, e96.DZK)";
    QTest::newRow("no fonts") << "no fonts" << 1 << ""
                              << "%image: not built: " + looked + "\n"
                              << false << 1 << ""
                              << "%image: cannot check: " + looked + "\n";
    // When the folder holds fonts of the other group, the message goes on to name them and the
    // option they belong to, so that swapped folders are recognised.
    const QString otherGroups = looked + "; it holds the small group's c16.DZK, e16.DZK: give it with --small\n";
    QTest::newRow("the other group's fonts") << "small fonts" << 1 << ""
                                             << "%image: not built: " + otherGroups << false << 1 << ""
                                             << "%image: cannot check: " + otherGroups;
    // The slots of the large group end at byte 2712384, so a base image must have at least that
    // many bytes. 0 and 1000000 both fall short, and each is reported with its real size.
    QTest::newRow("empty base")
            << "empty base" << 1 << ""
            << "%image: not built: base image %base is 0 bytes, shorter than the 2712384 bytes of the font slots\n"
            << false << 1 << ""
            << "%image: cannot check: base image %base is 0 bytes, shorter than the 2712384 bytes of the font slots\n";
    QTest::newRow("short base") << "short base" << 1 << ""
                                << "%image: not built: base image %base is 1000000 bytes, shorter than the 2712384 "
                                   "bytes of the font slots\n"
                                << false << 1 << ""
                                << "%image: cannot check: base image %base is 1000000 bytes, shorter than the 2712384 "
                                   "bytes of the font slots\n";
    QTest::newRow("base not a regular file") << "base folder" << 1 << ""
                                             << "%image: not built: base image %base is not a regular file\n"
                                             << false << 1 << ""
                                             << "%image: cannot check: base image %base is not a regular file\n";
}

void TestCli::buildAndVerifyAgree()
{
    QFETCH(QString, inputs);
    QFETCH(int, buildExit);
    QFETCH(QString, buildOut);
    QFETCH(QString, buildErr);
    QFETCH(bool, replaced);
    QFETCH(int, verifyExit);
    QFETCH(QString, verifyOut);
    QFETCH(QString, verifyErr);
    const QString image = m_fixture->imagePath(largeGroup());
    const QString base = m_fixture->basePath(largeGroup());
    // Takes its text by value because QString::replace() changes the string in place; the fetched
    // columns stay as they were.
    const auto paths = [&](QString text) {
        return text.replace("%image", image).replace("%base", base).replace("%dir", large());
    };

    QStringList fonts = m_fixture->fontPaths(largeGroup());
    if (inputs == "e96 missing") {
        QVERIFY(QFile::remove(fonts.at(3)));
        // The cleared entry tells expectedImage() that slot 3 has no font. The short e72.DZK keeps
        // its path, since its bytes still go into the expected image.
        fonts[3].clear();
    } else if (inputs == "e72 short") {
        QVERIFY(QFile::resize(fonts.at(2), 20000));
    } else if (inputs == "no fonts" || inputs == "small fonts") {
        for (const QString &font : qAsConst(fonts))
            QVERIFY(QFile::remove(font));
        if (inputs == "small fonts") {
            // Copies two small fonts into the emptied large folder. They are the two names the
            // message about the other group's fonts must list.
            for (const QString name : { "c16.DZK", "e16.DZK" })
                QVERIFY(QFile::copy(small() + '/' + name, large() + '/' + name));
        }
    } else if (inputs == "empty base" || inputs == "short base") {
        QVERIFY(QFile::resize(base, inputs == "empty base" ? 0 : 1000000));
    } else if (inputs == "base folder") {
        // Puts a folder under the base image's name: the path exists but is no regular file, which
        // is a different refusal from a base image that was not found.
        QVERIFY(QFile::remove(base) && QDir().mkpath(base));
    }
    // An earlier image with recognisable contents. It is far smaller than a real one, so a refused
    // build that had touched it could not go unnoticed.
    const QByteArray earlier = patternBytes(5000, 99);
    QVERIFY(writeFile(image, earlier));

    const Run build = cli({ "build", "--large", large() });
    QCOMPARE(build.exitCode, buildExit);
    QCOMPARE(build.out, paths(buildOut));
    QCOMPARE(build.err, paths(buildErr));
    QCOMPARE(readFile(image), replaced ? m_fixture->expectedImage(largeGroup(), fonts) : earlier);

    // Judges what the build just left. In the refused rows that is the 5000-byte earlier image,
    // and verify must still complain about the inputs and not report a difference, since without
    // usable inputs there is nothing to compare with.
    const Run verify = cli({ "verify", "--large", large() });
    QCOMPARE(verify.exitCode, verifyExit);
    QCOMPARE(verify.out, paths(verifyOut));
    QCOMPARE(verify.err, paths(verifyErr));
}

void TestCli::allowMissing_data()
{
    QTest::addColumn<bool>("missing");
    QTest::addColumn<bool>("shortFont");
    QTest::addColumn<bool>("allow");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("missing, not allowed") << true << false << false << 1;
    QTest::newRow("missing, allowed") << true << false << true << 0;
    // The option excuses only absence: a font file that is there but too short keeps the status at
    // 1.
    QTest::newRow("missing and short, allowed") << true << true << true << 1;
}

void TestCli::allowMissing()
{
    QFETCH(bool, missing);
    QFETCH(bool, shortFont);
    QFETCH(bool, allow);
    QFETCH(int, exitCode);
    // Slot 1 of the small group is c24.DZK and slot 4 is e24.DZK, so the missing and the short
    // font are different files and can be combined in one row.
    if (missing)
        QVERIFY(QFile::remove(m_fixture->fontPath(smallGroup(), 1)));
    if (shortFont)
        QVERIFY(QFile::resize(m_fixture->fontPath(smallGroup(), 4), 100));

    QStringList args { "--small", small() };
    if (allow)
        args << "--allow-missing";
    QCOMPARE(cli(QStringList { "build" } + args).exitCode, exitCode);
    // Needs the image from the build on the line before. That build writes one even when it ends
    // with 1, so verify fails for the same reason as build and not for want of an image.
    QCOMPARE(cli(QStringList { "verify" } + args).exitCode, exitCode);
}

void TestCli::fontNotRegular()
{
#ifdef Q_OS_UNIX
    // A pipe under a font file's name: named, counted as missing, never opened.
    const QString pipe = m_fixture->fontPath(largeGroup(), 3);
    // mkfifo refuses a name that is taken, so the font file has to go first. Opening a pipe that
    // nobody writes to would block, which is why the tool must recognise it without opening it.
    QVERIFY(QFile::remove(pipe));
    QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), { pipe }), 0);

    const Run run = cli({ "build", "--large", large() });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out,
             m_fixture->imagePath(largeGroup())
                     + ": built from 3 of 4 fonts: e48.DZK c48.DZK e72.DZK; missing: e96.DZK\n");
    QCOMPARE(run.err,
             "warning: " + pipe + " is not a regular file; counted as missing\n" + m_fixture->imagePath(largeGroup())
                     + ": built, but not from complete font files: missing: e96.DZK\n");
#else
    QSKIP("needs named pipes");
#endif
}

void TestCli::killedBuildLeavesWholeImage()
{
    // A base image large enough that a build takes a while; its bytes past
    // the original are a hole that reads as zeros.
    const QString base = m_fixture->basePath(largeGroup());
    QVERIFY(QFile::resize(base, 128 * 1024 * 1024));
    const QString image = m_fixture->imagePath(largeGroup());
    // The image may only ever be this earlier one or the finished new one. Both are reduced to
    // hashes beforehand, so that each round compares 32 bytes and not a whole 128 MiB image.
    const QByteArray earlier = patternBytes(5000, 99);
    const QByteArray earlierHash = QCryptographicHash::hash(earlier, QCryptographicHash::Sha256);
    const QByteArray newHash = QCryptographicHash::hash(
            m_fixture->expectedImage(largeGroup(), m_fixture->fontPaths(largeGroup())), QCryptographicHash::Sha256);
    // Feeds the file to the hash through the device, without loading it whole. If the image cannot
    // be opened, the result is an empty array, which equals neither accepted hash, so a vanished
    // image fails the test too.
    const auto imageHash = [&] {
        QFile file(image);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result() : QByteArray();
    };

    int killedWhileRunning = 0;
    for (int delay : { 5, 20, 50, 100, 200, 400, 800 }) {
        // Every round starts again from the earlier image; otherwise a round that finished would
        // leave the new image behind and hide damage done by a later one.
        QVERIFY(writeFile(image, earlier));
        QProcess process;
        process.setWorkingDirectory(m_fixture->root());
        process.start(QStringLiteral(TYPELOOM_CLI), { "build", "--large", large() });
        QVERIFY(process.waitForStarted());
        QTest::qSleep(delay);
        if (process.state() == QProcess::Running)
            ++killedWhileRunning;
        process.kill();
        // kill() only sends the signal. The process must have ended before the image is hashed, or
        // it might still be changing the file.
        QVERIFY(process.waitForFinished(60000));

        const QByteArray hash = imageHash();
        QVERIFY2(hash == earlierHash || hash == newHash, qPrintable(QStringLiteral("killed after %1 ms").arg(delay)));
    }
    QVERIFY2(killedWhileRunning > 0, "no build was killed while it ran: make the base image larger");

    // Left alone, the same build completes the image.
    QCOMPARE(cli({ "build", "--large", large() }).exitCode, 0);
    // Whatever the killed builds left lying about must not get in the way of a normal one.
    QCOMPARE(imageHash(), newHash);
}

void TestCli::verify_data()
{
    // The offsets fit the large group's layout: slot 0 takes bytes 0 to 32255, slot 1 starts at
    // 32256, and the slots end at 2712384. What follows comes unchanged from the base image.
    QTest::addColumn<qint64>("flip"); // offset in ziku48.bin to corrupt, or -1
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("line");

    QTest::newRow("good") << qint64(-1) << 0 << ": OK";
    // 32256 + 5000 is 37256, or 0x9188. A 48 by 48 glyph takes 288 bytes, and 5000 / 288 is 17 and
    // a rest, so the byte lies in the glyph 17 places after A1A1, which is A1B2.
    QTest::newRow("byte in a slot") << qint64(32256 + 5000) << 1
                                    << ": slot 1 (c48.DZK) differs at offset 0x9188: 〔 (A1B2)";
    // 2712384 + 7 is 2712391, or 0x296347. No slot covers that byte, so the report names the base
    // image and neither a font nor a glyph.
    QTest::newRow("byte past the slots") << qint64(2712384 + 7) << 1
                                         << ": differs from the base image at offset 0x296347";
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
        // getChar() moves the position on by one, so a second seek is needed to write over the
        // same byte. Inverting all bits guarantees a value different from the old one.
        QVERIFY(image.getChar(&byte) && image.seek(flip) && image.putChar(char(~byte)));
    }

    const Run run = cli({ "verify", "--small", small(), "--large", large() });
    QCOMPARE(run.exitCode, exitCode);
    // The damage stays with the large image: the small group is still checked and reported as OK,
    // although the run as a whole ends with 1.
    QCOMPARE(run.out, m_fixture->imagePath(largeGroup()) + line + '\n' + m_fixture->imagePath(smallGroup()) + ": OK\n");
}

void TestCli::outputDir_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("-o") << "-o";
    QTest::newRow("--output") << "--output";
    QTest::newRow("--output=") << "--output=";
    QTest::newRow("the earlier --output-dir") << "--output-dir";
}

void TestCli::outputDir()
{
    QFETCH(QString, option);
    QTemporaryDir output;
    const auto fontsBefore = snapshot(m_fixture->root());
    // The spelling that ends in an equals sign takes its value in the same argument; the others
    // take it as the next one. Both forms are handed to build and then to verify.
    const QStringList into = option.endsWith('=') ? QStringList { option + output.path() }
                                                  : QStringList { option, output.path() };

    const Run build = cli(QStringList { "build", "--small", small(), "--large", large() } + into);
    QCOMPARE(build.exitCode, 0);
    QCOMPARE(build.err, QString());
    QCOMPARE(snapshot(m_fixture->root()), fontsBefore); // the font folders are only read
    // Exactly these two names may appear, so no visible working file of the build is left beside
    // the images. The list is sorted by name, and the dot of ziku.bin sorts before the 4 of
    // ziku48.bin.
    QCOMPARE(QDir(output.path()).entryList(QDir::Files), QStringList({ "ziku.bin", "ziku48.bin" }));
    for (const FontGroup *group : { &smallGroup(), &largeGroup() }) {
        QCOMPARE(readFile(output.filePath(QLatin1String(group->imageName))),
                 m_fixture->expectedImage(*group, m_fixture->fontPaths(*group)));
    }

    // verify must look for the images in the output folder when it gets the same option. No image
    // was ever written beside the fonts, so looking there would fail.
    const Run verify = cli(QStringList { "verify", "--small", small(), "--large", large() } + into);
    QCOMPARE(verify.exitCode, 0);
    QCOMPARE(verify.out, output.path() + "/ziku48.bin: OK\n" + output.path() + "/ziku.bin: OK\n");
}

void TestCli::oneGroupLooksNowhereElse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("folder"); // the chosen one, below the fixture
    // Relative to the fixture's root, like the arguments. The tool keeps paths as given, so the
    // test can compare them as plain text.
    QTest::addColumn<QString>("image");  // the one image looked at

    QTest::newRow("build small") << QStringList { "build", "--small", "small" } << "small"
                                 << "small/ziku.bin";
    QTest::newRow("build large") << QStringList { "build", "--large", "large" } << "large"
                                 << "large/ziku48.bin";
    QTest::newRow("verify small") << QStringList { "verify", "--small", "small" } << "small"
                                  << "small/ziku.bin";
    QTest::newRow("build small into a folder") << QStringList { "build", "--small", "small", "-o", "out" } << "small"
                                               << "out/ziku.bin";
    QTest::newRow("verify large in a folder") << QStringList { "verify", "--large", "large", "-o", "out" } << "large"
                                              << "out/ziku48.bin";
}

void TestCli::oneGroupLooksNowhereElse()
{
    // The group not asked for has no folder: no image path is made for it,
    // neither at the root (/ziku48.bin) nor in the output folder.
    QFETCH(QStringList, args);
    QFETCH(QString, folder);
    QFETCH(QString, image);
    // Made for every row, including those without -o, so that the folder exists whenever it is
    // named.
    QVERIFY(QDir(m_fixture->root()).mkpath("out"));
    QStringList looked;
    setProbeWatcher([&](const QString &path) { looked << path; });
    // Has to run inside this process: the watcher is a function in the test's own memory, and a
    // separate typeloom-cli would never call it.
    const Run run = commandLine(args);
    setProbeWatcher({});

    // The verify rows look for an image that no build has made, so they are allowed to fail; only
    // the lookups matter there. A build that failed might have stopped before it looked at
    // everything.
    QVERIFY2(run.exitCode == 0 || args.first() == "verify", qPrintable(run.err));
    QVERIFY(looked.contains(image));
    const QString bases = m_fixture->root() + QStringLiteral("/basefile/");
    // Allowed are the chosen folder, the base images and the one image path. The image needs its
    // own clause because with -o it lies in out/, outside the font folder.
    for (const QString &path : qAsConst(looked))
        QVERIFY2(path.startsWith(folder + '/') || path.startsWith(bases) || path == image, qPrintable(path));
}

void TestCli::jsonReports()
{
    // Slot 4 of the small group is e24.DZK. With --allow-missing the report still says ok and the
    // status stays 0, but the file must be listed as missing.
    QVERIFY(QFile::remove(m_fixture->fontPath(smallGroup(), 4)));
    const Run build = cli({ "build", "--small", small(), "--large", large(), "--json", "--allow-missing" });
    QCOMPARE(build.exitCode, 0);
    QJsonParseError error;
    const QJsonObject report = QJsonDocument::fromJson(build.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(report.value("command").toString(), QStringLiteral("build"));
    QCOMPARE(report.value("ok").toBool(), true);
    const QJsonArray groups = report.value("groups").toArray();
    QCOMPARE(groups.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // Entry 0 is the large group and entry 1 the small one, although --small is given first;
        // the JSON array has the same order as the text report.
        const FontGroup &group = i == 0 ? largeGroup() : smallGroup();
        const QJsonObject entry = groups.at(i).toObject();
        const QString image = m_fixture->imagePath(group);
        const QByteArray bytes = readFile(image);
        QCOMPARE(entry.value("group").toString(), i == 0 ? QStringLiteral("large") : QStringLiteral("small"));
        QCOMPARE(entry.value("image").toString(), image);
        QCOMPARE(entry.value("base").toString(), m_fixture->basePath(group));
        QCOMPARE(entry.value("outcome").toString(), QStringLiteral("built"));
        // JSON numbers are read as doubles, which hold whole numbers of this size exactly, so the
        // comparison needs no tolerance.
        QCOMPARE(entry.value("size").toDouble(), double(bytes.size()));
        QCOMPARE(entry.value("sha256").toString(),
                 QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    }
    const QJsonObject smallFonts = groups.at(1).toObject().value("fonts").toObject();
    QCOMPARE(smallFonts.value("missing").toArray(), QJsonArray({ "e24.DZK" }));
    // Six slots less the missing e24.DZK leave five written, and none of those is short.
    QCOMPARE(smallFonts.value("written").toArray().size(), 5);
    QCOMPARE(smallFonts.value("short").toArray(), QJsonArray());

    // A flipped byte in the large image, found by verify at its offset.
    QFile image(m_fixture->imagePath(largeGroup()));
    QVERIFY(image.open(QIODevice::ReadWrite) && image.seek(40000));
    char byte = 0;
    QVERIFY(image.getChar(&byte) && image.seek(40000) && image.putChar(char(~byte)));
    // Closing writes out the changed byte, which might otherwise still sit in the buffer when the
    // other process reads the file.
    image.close();
    // Only the large group is checked here. The small group still lacks a font and would make
    // verify fail for a reason that has nothing to do with the flipped byte.
    const Run verify = cli({ "verify", "--large", large(), "--json" });
    QCOMPARE(verify.exitCode, 1);
    const QJsonObject checked = QJsonDocument::fromJson(verify.out.toUtf8()).object();
    QCOMPARE(checked.value("ok").toBool(), false);
    const QJsonObject large = checked.value("groups").toArray().at(0).toObject();
    QCOMPARE(large.value("outcome").toString(), QStringLiteral("differs"));
    // 40000 - 32256 is 7744 bytes into slot 1, and 7744 / 288 is 26 and a rest, so the glyph is
    // A1A1 plus 26, which is A1BB. One changed byte touches one glyph, hence the count of 1.
    QCOMPARE(large.value("differences").toArray(),
             QJsonArray({ QJsonObject { { "offset", 40000 },
                                        { "slot", 1 },
                                        { "font", "c48.DZK" },
                                        { "glyph", "』 (A1BB)" },
                                        { "glyphs", 1 } } }));
}

void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message"); // between "typeloom-cli: " and " (see typeloom-cli --help)"

    QTest::newRow("no command") << QStringList()
                                << "no command given: use build, verify, inspect, show, diff or export";
    QTest::newRow("unknown command") << QStringList { "make", "--small", "." }
                                     << "unknown command 'make': use build, verify, inspect, show, diff or export";
    QTest::newRow("unknown option") << QStringList { "build", "--bogus", "." } << "Unknown option 'bogus'";
    // A word a letter or two away from one the tool knows is named.
    QTest::newRow("mistyped command") << QStringList {
        "biuld", "--small", "."
    } << "unknown command 'biuld' (did you mean build?): use build, verify, inspect, show, diff or export";
    QTest::newRow("mistyped option") << QStringList { "build", "--smal", "." }
                                     << "Unknown option 'smal' (did you mean --small?)";
    QTest::newRow("mistyped option of no command")
            << QStringList { "--hepl" } << "Unknown option 'hepl' (did you mean --help?)";
    // Two swapped letters are close enough for a suggestion. It comes in the form that was typed:
    // c61 gets c16, while C488.dzk in the next row, given with its ending, gets c48.DZK.
    QTest::newRow("mistyped slot") << QStringList { "export", "small", "--slot", "c61", "-o", "x.bdf" }
                                   << "--slot: c61 is no slot (did you mean c16?); use a font file's name such as "
                                      "c16 or e16.DZK";
    QTest::newRow("mistyped slot's file") << QStringList { "diff", "small", "large", "--slot", "C488.dzk" }
                                          << "--slot: C488.dzk is no slot (did you mean c48.DZK?); use a font file's "
                                             "name such as c16 or e16.DZK";
    QTest::newRow("mistyped group") << QStringList { "inspect", "small", "--group", "lagre" }
                                    << "--group: lagre is no group (did you mean large?); use small or large";
    // The fonts that the message lists are those in the fixture's small folder, so this mistake is
    // only found once the path has been looked into.
    QTest::newRow("mistyped font") << QStringList { "show", "small", "--font", "e61", "--text", "A" }
                                   << "--font: e61 is no font (did you mean e16?); small holds c16.DZK, c24.DZK, "
                                      "c32.DZK, e32.DZK, e24.DZK, e16.DZK";
    // Bare folder names in place of options get a hint about --small and --large. Once a group has
    // been given properly, as in the row with the extra argument, a stray word is only called
    // unexpected.
    QTest::newRow("font folders without their options")
            << QStringList { "build", "small", "large" }
            << "unexpected argument 'small': name the font folders with --small DIR and --large DIR";
    QTest::newRow("no group") << QStringList { "build" } << "no group given: use --small DIR, --large DIR or both";
    QTest::newRow("folder missing") << QStringList { "build", "--small", "nowhere" }
                                    << "--small: 'nowhere' is not a folder";
    QTest::newRow("base dir missing") << QStringList { "verify", "--large", "large", "--base-dir", "nowhere" }
                                      << "--base-dir: 'nowhere' is not a folder";
    QTest::newRow("extra argument") << QStringList { "build", "extra", "--small", "small" }
                                    << "unexpected argument 'extra'";
    QTest::newRow("folder given twice") << QStringList { "build", "--small", "small", "--small", "large" }
                                        << "--small given more than once";
    // An empty path is no folder: a script's unset variable must not read
    // or write the current one.
    QTest::newRow("empty folder") << QStringList { "build", "--small", "" }
                                  << "--small: the path is empty; name a folder";
    QTest::newRow("empty output folder") << QStringList { "verify", "--small", "small", "-o", "" }
                                         << "--output: the path is empty; name a folder";
    // The message repeats the older spelling when that is what was typed, whereas -o in the row
    // before is reported under its long name.
    QTest::newRow("empty output folder, earlier spelling")
            << QStringList { "build", "--small", "small", "--output-dir", "" }
            << "--output-dir: the path is empty; name a folder";
    // Both spellings set the same value, so using one of each counts as giving the option twice,
    // even though neither is repeated.
    QTest::newRow("output folder in both spellings")
            << QStringList { "build", "--small", "small", "-o", "small", "--output-dir", "large" }
            << "--output given more than once";
    QTest::newRow("empty base folder") << QStringList { "build", "--small", "small", "--base-dir=" }
                                       << "--base-dir: the path is empty; name a folder";
    // The fixture comes without a built image, so small/ziku.bin does not exist here. The empty
    // path must be refused before any file is opened, or the run would end with a read error in
    // place of a usage error.
    QTest::newRow("empty path to inspect")
            << QStringList { "inspect", "small/ziku.bin", "" } << "PATH: the path is empty; name a file or folder";
    QTest::newRow("empty path to show") << QStringList { "show", "", "--text", "A" }
                                        << "PATH: the path is empty; name a file or folder";
    QTest::newRow("empty picture") << QStringList { "show", "small/ziku.bin", "--text", "A", "--png", "" }
                                   << "--png: the path is empty; name a file";
    QTest::newRow("empty second path to diff")
            << QStringList { "diff", "small", "" } << "B: the path is empty; name a file or folder";
    QTest::newRow("empty path to export") << QStringList { "export", "", "--slot", "c16", "-o", "c16.bdf" }
                                          << "PATH: the path is empty; name a file or folder";
    QTest::newRow("empty BDF file") << QStringList { "export", "small/ziku.bin", "--slot", "c16", "-o", "" }
                                    << "--output: the path is empty; name a file";
}

void TestCli::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    // A usage error may not leave anything behind. The comparison at the end covers the whole
    // fixture, so a file made before the arguments were fully checked would show up.
    const auto before = snapshot(m_fixture->root());

    const Run run = commandLine(args);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, "typeloom-cli: " + message + " (see typeloom-cli --help)\n");
    QCOMPARE(snapshot(m_fixture->root()), before);
}

void TestCli::imageIsAnotherGroupsFile_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("out"); // %root stands for the fixture's folder
    QTest::addColumn<QString>("err");

    // Neither image exists yet, so the link points to a file that is still to be made. Building
    // both would write two images into one file, so both groups are refused, each naming the
    // other's path.
    QTest::newRow("small image to the large image")
            << "small/ziku.bin"
            << "../large/ziku48.bin"
            << ""
            << "%root/large/ziku48.bin: not built: the image is the same file as the other group's image "
               "%root/small/ziku.bin\n"
               "%root/small/ziku.bin: not built: the image is the same file as the other group's image "
               "%root/large/ziku48.bin\n";
    // Writing the large image through this link would overwrite the small group's base image. Only
    // the large group is refused, and the small one is still built from the intact base.
    QTest::newRow("large image to the small base")
            << "large/ziku48.bin"
            << "../basefile/T2M.bin"
            << "%root/small/ziku.bin: built from 6 of 6 fonts: c16.DZK c24.DZK c32.DZK e32.DZK e24.DZK e16.DZK\n"
            << "%root/large/ziku48.bin: not built: the image is the same file as its input %root/basefile/T2M.bin\n";
    // The link names itself, so following it never reaches a file, and the reason given must be
    // the loop.
    QTest::newRow("large image is a loop")
            << "large/ziku48.bin"
            << "ziku48.bin"
            << "%root/small/ziku.bin: built from 6 of 6 fonts: c16.DZK c24.DZK c32.DZK e32.DZK e24.DZK e16.DZK\n"
            << "%root/large/ziku48.bin: not built: the image cannot be written there: %root/large/ziku48.bin is a "
               "loop of symbolic links\n";
}

void TestCli::imageIsAnotherGroupsFile()
{
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const QString root = m_fixture->root();
    // The target is stored as written and is relative to the folder that holds the link, which is
    // why the rows begin it with ../ to reach a neighbouring folder.
    QVERIFY(QFile::link(target, root + '/' + link));
    // Takes a snapshot of everything but the two images, which a run may rightly create. What
    // remains are fonts and base images, and these must be the same before and after.
    const auto inputs = [&] {
        auto files = snapshot(root);
        files.remove(QStringLiteral("small/ziku.bin"));
        files.remove(QStringLiteral("large/ziku48.bin"));
        return files;
    };
    const auto before = inputs();

    const Run run = commandLine({ "build", "--small", small(), "--large", large() });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, out.replace("%root", root));
    QCOMPARE(run.err, err.replace("%root", root));
    QCOMPARE(inputs(), before);
    // verify judges the run's files as build does.
    const Run verify = cli({ "verify", "--small", small(), "--large", large() });
    // Ends with 1 in every row, even where the small image was built and is good, because the
    // group with the clashing image cannot be checked.
    QCOMPARE(verify.exitCode, 1);
    QVERIFY2(verify.err.contains("cannot check: the image"), qPrintable(verify.err));
}

void TestCli::unreadableInputs_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("err");

    const QString refused = "large/ziku48.bin: not built: reading large/e72.DZK failed: Permission denied\n";
    QTest::newRow("build") << QStringList { "build", "--large", "large" } << refused;
    // --allow-missing does not help here: the file exists but cannot be read, which is not the
    // same as being absent, so the refusal is word for word that of the row before.
    QTest::newRow("build, missing allowed")
            << QStringList { "build", "--large", "large", "--allow-missing" } << refused;
    QTest::newRow("verify") << QStringList { "verify", "--large", "large" }
                            << "large/ziku48.bin: cannot check: reading large/e72.DZK failed: Permission denied\n";
}

void TestCli::unreadableInputs()
{
#ifdef Q_OS_UNIX
    // As a user without privileges: the font file is there, but not for him.
    QFETCH(QStringList, args);
    QFETCH(QString, err);
    const QString root = m_fixture->root();
    QVERIFY(writeFile(m_fixture->imagePath(largeGroup()), "the last good image"));
    // Opens the whole fixture to the other user first and closes the one font afterwards. In the
    // reverse order the font would be opened again along with the rest.
    QVERIFY(openToEveryone(root));
    const QString font = m_fixture->fontPath(largeGroup(), 2);
    // An empty set of permissions takes reading and writing from everyone, the owner included.
    QVERIFY(QFile::setPermissions(font, QFile::Permissions()));
    const auto before = snapshot(root);

    // Root reads files whatever their permission bits say, so a test run as root would never see
    // the refusal. The command is therefore wrapped to run without privileges.
    const auto command = asUnprivileged(QStringLiteral(TYPELOOM_CLI), args);
    const Run run = runProgram(command.first, command.second, root);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, err);
    QCOMPARE(snapshot(root), before);
#else
    QSKIP("needs Unix permissions");
#endif
}

void TestCli::fileSizeLimit()
{
#ifdef Q_OS_UNIX
    // The file-size limit of the shell stops the write: a failure, not a
    // silent death by SIGXFSZ.
    QVERIFY(writeFile(m_fixture->imagePath(largeGroup()), "the last good image"));
    // Shells count ulimit -f in blocks of 512 or 1024 bytes, so 1024 blocks are at most 1 MiB,
    // less than the 2712384 bytes of the slots alone. The program's path is passed as $0, which
    // spares quoting it inside the script, and exec lets the tool take the shell's place with the
    // limit in force.
    const Run run = runProgram(QStringLiteral("/bin/sh"),
                               { "-c", "ulimit -f 1024 && exec \"$0\" build --large large", TYPELOOM_CLI },
                               m_fixture->root());
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QStringLiteral("large/ziku48.bin: not built: writing large/ziku48.bin failed: File too large\n"));
    QCOMPARE(readFile(m_fixture->imagePath(largeGroup())), QByteArray("the last good image"));
#else
    QSKIP("needs ulimit");
#endif
}

void TestCli::fontFileOfAnotherSlot()
{
    // c24.DZK copied over c16.DZK is long enough, and would put garbage in
    // the slot: built, with a warning that names it.
    const QString c16 = m_fixture->fontPath(smallGroup(), 0);
    // QFile::copy() does not overwrite, so the original c16.DZK must be removed before the larger
    // file can take its name.
    QVERIFY(QFile::remove(c16) && QFile::copy(m_fixture->fontPath(smallGroup(), 1), c16));
    const QString warning = QStringLiteral("warning: %1 is %2 bytes, more than the 283776 bytes of a whole 16x16 font "
                                           "for c16.DZK: is it another slot's file?\n")
                                    .arg(c16)
                                    .arg(QFileInfo(c16).size());
    const Run build = cli({ "build", "--small", small(), "--json" });
    // The excess length is a warning and no failure: the status stays 0 for build, verify and
    // inspect, and the three must print the same text. With --json the warning still goes to
    // stderr, so stdout remains parseable.
    QCOMPARE(build.exitCode, 0);
    QCOMPARE(build.err, warning);
    const QJsonObject fonts = QJsonDocument::fromJson(build.out.toUtf8())
                                      .object()
                                      .value("groups")
                                      .toArray()
                                      .at(0)
                                      .toObject()
                                      .value("fonts")
                                      .toObject();
    QCOMPARE(fonts.value("oversized").toArray(), QJsonArray({ "c16.DZK" }));
    const Run verify = cli({ "verify", "--small", small() });
    QCOMPARE(verify.exitCode, 0);
    QCOMPARE(verify.err, warning);
    const Run inspect = cli({ "inspect", small() });
    QCOMPARE(inspect.exitCode, 0);
    QCOMPARE(inspect.err, warning);
}

void TestCli::baseImageNameInAnyCase()
{
    const QString base = m_fixture->basePath(largeGroup());
    const QString lower = QFileInfo(base).path() + "/b3m.bin";
    // Only the letters' case changes. The build has to find b3m.bin in place of B3M.bin and report
    // the name as it is on disk, which the comparison with the renamed path checks.
    QVERIFY(QFile::rename(base, lower));
    const Run run = cli({ "build", "--large", large(), "--json" });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(run.out.toUtf8())
                     .object()
                     .value("groups")
                     .toArray()
                     .at(0)
                     .toObject()
                     .value("base")
                     .toString(),
             lower);
}

void TestCli::sampleKeepsExistingFiles()
{
    const QString font = m_fixture->fontPath(smallGroup(), 0);
    const auto before = snapshot(m_fixture->root());
    // Without --force the sample program must stop before it writes anything: the message names a
    // file that is in the way and the option that permits replacing it, and the snapshot shows
    // that no file was changed or added.
    const Run refused = runProgram(QStringLiteral(TYPELOOM_SAMPLE), { "--pattern", m_fixture->root() },
                                   m_fixture->root());
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(font) && refused.err.contains("--force"), qPrintable(refused.err));
    QCOMPARE(snapshot(m_fixture->root()), before);

    const Run forced = runProgram(QStringLiteral(TYPELOOM_SAMPLE), { "--pattern", "--force", m_fixture->root() },
                                  m_fixture->root());
    QCOMPARE(forced.exitCode, 0);
    // The fixture's own c16.DZK differs from the one the program generates, so changed contents
    // prove that the forced run really replaced the file.
    QVERIFY(readFile(font) != before.value(QStringLiteral("small/c16.DZK")));
}

void TestCli::sampleFolderNotMade_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("err");

    const QString what = "; give a FOLDER that is a folder or can be made\n";
    QTest::newRow("a device") << "/dev/null"
                              << "typeloom-sample: cannot create the folder /dev/null/basefile: Not a directory" + what;
    QTest::newRow("a file") << "small/c16.DZK"
                            << "typeloom-sample: cannot create the folder small/c16.DZK/basefile: Not a directory"
                    + what;
    // The message names the topmost folder that could not be made, small/c16.DZK/set, and not the
    // basefile folder that would go inside it.
    QTest::newRow("below a file") << "small/c16.DZK/set"
                                  << "typeloom-sample: cannot create the folder small/c16.DZK/set: Not a directory"
                    + what;
    // Here the given folder is fine, but a plain file already occupies the name basefile inside
    // it, so the system's reason is that the file exists.
    QTest::newRow("a file where a folder of the set goes")
            << "set"
            << "typeloom-sample: cannot create the folder set/basefile: File exists" + what;
}

// Where the set's folders cannot be made, the system's reason says why.
void TestCli::sampleFolderNotMade()
{
    QFETCH(QString, folder);
    QFETCH(QString, err);
    if (folder == "set") {
        QVERIFY(QDir(m_fixture->root()).mkpath("set"));
        QVERIFY(writeFile(m_fixture->root() + "/set/basefile", "a file"));
    }
    // Taken after the blocking file has been put in place, so that the final comparison covers
    // only what the program itself did.
    const auto before = snapshot(m_fixture->root());
    const Run run = runProgram(QStringLiteral(TYPELOOM_SAMPLE), { "--pattern", folder }, m_fixture->root());
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, err);
    QCOMPARE(snapshot(m_fixture->root()), before);
}

void TestCli::everyProgramsConventions_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // how stdout starts
    QTest::addColumn<QString>("err"); // for a usage error: its message, the last line of stderr

    // The same rows are made for all three programs. Each program's own file name is put into the
    // row's tag and into the expected text, so a message that carried another program's name would
    // fail.
    const QString programs[] = { TYPELOOM_CLI, TYPELOOM_VIEW, TYPELOOM_SAMPLE };
    for (const QString &program : programs) {
        const QString name = QFileInfo(program).fileName();
        const QByteArray tag = name.toLatin1() + ' ';
        const QString help = " (see " + name + " --help)";
        QTest::newRow((tag + "--help").constData()) << program << QStringList { "--help" } << 0 << "Usage: "
                                                    << "";
        QTest::newRow((tag + "-h").constData()) << program << QStringList { "-h" } << 0 << "Usage: "
                                                << "";
        // Only the start is compared, so the row holds for every version that begins with 0 and
        // does not need changing with each release.
        QTest::newRow((tag + "--version").constData()) << program << QStringList { "--version" } << 0 << name + " 0."
                                                       << "";
        QTest::newRow((tag + "-V").constData()) << program << QStringList { "-V" } << 0 << name + " 0."
                                                << "";
        // -v reads as "verbose" to a script: never the version.
        QTest::newRow((tag + "-v").constData())
                << program << QStringList { "-v" } << 2 << "" << name + ": Unknown option 'v'" + help;
    }
    // An empty path names nothing, and is never the current folder.
    QTest::newRow("typeloom-sample, an empty folder")
            << QString(TYPELOOM_SAMPLE) << QStringList { "--pattern", "--force", "" } << 2 << ""
            << "typeloom-sample: FOLDER: the path is empty; name a folder (see typeloom-sample --help)";
    QTest::newRow("typeloom-view, an empty path")
            << QString(TYPELOOM_VIEW) << QStringList { "" } << 2 << ""
            << "typeloom-view: PATH: the path is empty; name a file or folder (see typeloom-view --help)";
    QTest::newRow("typeloom-view, an empty path to compare with")
            << QString(TYPELOOM_VIEW) << QStringList { "small/ziku.bin", "--compare", "" } << 2 << ""
            << "typeloom-view: --compare: the path is empty; name a file or folder (see typeloom-view --help)";
    // show goes through the real program here, while usageErrors() runs the same mistake
    // in-process with a stub for drawing.
    QTest::newRow("typeloom-cli show --png, an empty picture")
            << QString(TYPELOOM_CLI) << QStringList { "show", "small/ziku.bin", "--text", "A", "--png", "" } << 2 << ""
            << "typeloom-cli: --png: the path is empty; name a file (see typeloom-cli --help)";
}

void TestCli::everyProgramsConventions()
{
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const auto before = snapshot(m_fixture->root());
    const Run run = runProgram(program, args, m_fixture->root());
    QCOMPARE(run.exitCode, exitCode);
    if (exitCode == 0) {
        // For success, only the beginning of stdout is fixed, and stderr is not compared.
        QVERIFY2(run.out.startsWith(out), qPrintable(run.out));
    } else {
        QCOMPARE(run.out, QString());
        // Qt may say something first where the session lacks a setting.
        QVERIFY2(run.err.endsWith('\n'), qPrintable(run.err));
        // The last newline is cut off first, since the last section after it would be empty. From
        // two lines, a remark by Qt and then the message, this keeps just the message.
        QCOMPARE(run.err.chopped(1).section('\n', -1), err);
    }
    // Qt's command-line parser can offer a --help-all option of its own; the programs' help must
    // not advertise it.
    QVERIFY(!run.out.contains("--help-all"));
    QCOMPARE(snapshot(m_fixture->root()), before);
}

void TestCli::commandHelpGivesItsOwnExitStatus_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("exitStatus"); // the help's last part, whole
    QTest::addColumn<bool>("allowMissing");  // whether the help names --allow-missing

    // The texts are compared to the letter, line breaks and indentation included, so rewording a
    // command's exit status means changing its row here as well.
    QTest::newRow("build") << "build"
                           << "Exit status:\n"
                              "  0  everything asked for was built, from complete font files\n"
                              "  1  a group was not built, or a font file is short, cannot be read or is\n"
                              "     missing (unless --allow-missing)\n"
                              "  2  usage error\n"
                           << true;
    // verify takes --allow-missing too.
    QTest::newRow("verify") << "verify"
                            << "Exit status:\n"
                               "  0  every image asked for was checked and found exact, from complete font\n"
                               "     files\n"
                               "  1  a group could not be checked, an image differs, or a font file is\n"
                               "     short, cannot be read or is missing (unless --allow-missing)\n"
                               "  2  usage error\n"
                            << true;
    QTest::newRow("inspect") << "inspect"
                             << "Exit status:\n"
                                "  0  every slot of every path was inspected\n"
                                "  1  a path could not be read, is empty, or ends before its slots do\n"
                                "  2  usage error, such as a file named neither as an image nor as a font\n"
                                "     file without --group or --slot, or a --group or --slot that names none\n"
                             << false;
    QTest::newRow("show") << "show"
                          << "Exit status:\n"
                             "  0  the text was drawn, on the terminal or into the picture\n"
                             "  1  the path could not be read, is empty, or ends before its slots do; or\n"
                             "     the picture was not written\n"
                             "  2  usage error, such as a file named neither as an image nor as a font\n"
                             "     file without --group or --slot, a --font that the path does not hold,\n"
                             "     or a --group or --slot that names none\n"
                          << false;
    QTest::newRow("diff") << "diff"
                          << "Exit status:\n"
                             "  0  the two are equal\n"
                             "  1  the two differ, have nothing in common, or one cannot be read\n"
                             "  2  usage error, such as a --group or --slot that names no group or slot\n"
                          << false;
    // Its help comes from the helper program that runs it.
    QTest::newRow("render") << "render"
                            << "Exit status:\n"
                               "  0  every file was written\n"
                               "  1  a font cannot be read or a font file was not written\n"
                               "  2  usage error\n"
                            << false;
}

void TestCli::commandHelpGivesItsOwnExitStatus()
{
    QFETCH(QString, command);
    QFETCH(QString, exitStatus);
    QFETCH(bool, allowMissing);
    const Run run = cli({ command, "--help" });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QVERIFY2(run.out.startsWith("Usage: typeloom-cli " + command + " [options]"), qPrintable(run.out));
    // Finds the line break before the heading, so the heading must start a line of its own.
    // Skipping that one character leaves everything up to the end of the help, and the comparison
    // therefore also proves that nothing follows the exit status.
    const int at = run.out.indexOf("\nExit status:\n");
    QVERIFY2(at > 0, qPrintable(run.out));
    QCOMPARE(run.out.mid(at + 1), exitStatus);
    // Works both ways: build and verify must mention the option, and the other commands in the
    // table must not.
    QCOMPARE(run.out.contains("--allow-missing"), allowMissing);
}

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
