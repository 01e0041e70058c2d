#include "tests/testsupport.h"

#include "actions/files/writeset.h"
#include "actions/glyphs/fontdocument.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

#ifdef Q_OS_UNIX
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Every program that writes a file, each tried against the same failures:
// the write must be refused or fail with the system's reason, and leave
// every file as it was.
class TestWriters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void failures_data();
    void failures();
    void leftoversOfKilledRuns_data();
    void leftoversOfKilledRuns();
    void replacementsDropSetIdBits_data();
    void replacementsDropSetIdBits();
    void folderSwappedWhileWriting_data();
    void folderSwappedWhileWriting();
    void concurrentWritersWithoutAnonymousFiles_data();
    void concurrentWritersWithoutAnonymousFiles();
    void saveWaitsForABuildAndAsksAgain();
    void asAnotherUser();
    void kernelFilesAreNoTargets_data();
    void kernelFilesAreNoTargets();
    void longestNames();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    ProgramRun run(const QString &writer, bool noFileSize = false) const;
    QString targetOf(const QString &writer) const;

    QTemporaryDir m_template; // the fixture, made once: each case gets a copy
    QScopedPointer<QTemporaryDir> m_dir;
};

namespace {

// The command line of each writer, run in the test's folder, and the file
// it writes that each case tampers with.
struct Writer
{
    const char *name;
    QString program;
    QStringList args;
    QString target;
};

QVector<Writer> writers()
{
    return {
        { "build", TYPELOOM_CLI, { "build", "--small", "small" }, "small/ziku.bin" },
        { "render", TYPELOOM_CLI, { "render", "DejaVu Sans Mono", "-o", "out", "--slots", "e16" }, "out/e16.DZK" },
        { "show --png",
          TYPELOOM_CLI,
          { "show", "small/ziku.bin", "--font", "e16.DZK", "--text", "Typeloom", "--png", "text.png" },
          "text.png" },
        { "sample", TYPELOOM_SAMPLE, { "--pattern", "--force", "set" }, "set/basefile/T2M.bin" },
        { "export", TYPELOOM_CLI, { "export", "small/ziku.bin", "--slot", "e16", "-o", "e16.bdf" }, "e16.bdf" },
    };
}

Writer writerNamed(const QString &name)
{
    for (const Writer &writer : writers()) {
        if (name == QLatin1String(writer.name))
            return writer;
    }
    return {};
}

} // namespace

void TestWriters::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_template.isValid());
    // A sample set with built images, a sample set to write over, and the
    // earlier files of every writer.
    const QString root = m_template.path();
    QCOMPARE(saysWhy(runProgram(TYPELOOM_SAMPLE, { "--pattern", "." }, root)).exitCode, 0);
    QCOMPARE(saysWhy(runProgram(TYPELOOM_CLI, { "build", "--small", "small" }, root)).exitCode, 0);
    QCOMPARE(saysWhy(runProgram(TYPELOOM_SAMPLE, { "--pattern", "set" }, root)).exitCode, 0);
    QVERIFY(QDir(root).mkpath("out"));
    QVERIFY(writeFile(root + "/out/e16.DZK", "the last good e16.DZK"));
    QVERIFY(writeFile(root + "/text.png", "the last good picture"));
    QVERIFY(writeFile(root + "/e16.bdf", "the last good BDF font"));
}

void TestWriters::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QCOMPARE(saysWhy(runProgram("cp", { "-a", m_template.path() + "/.", m_dir->path() }, m_dir->path())).exitCode, 0);
}

ProgramRun TestWriters::run(const QString &name, bool noFileSize) const
{
    const Writer writer = writerNamed(name);
    if (!noFileSize)
        return runProgram(writer.program, writer.args, m_dir->path());
    // No byte may be written: the first write fails as on a full disk.
    return runProgram(QStringLiteral("/bin/sh"),
                      QStringList { "-c", "ulimit -f 0 && exec \"$0\" \"$@\"", writer.program } + writer.args,
                      m_dir->path());
}

QString TestWriters::targetOf(const QString &writer) const
{
    return writerNamed(writer).target;
}

void TestWriters::failures_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("says");

    for (const Writer &writer : writers()) {
        const QString target = writer.target;
        const auto row = [&](const char *failure, const QString &says) {
            QTest::addRow("%s, %s", writer.name, failure) << QString::fromLatin1(writer.name) << failure << says;
        };
        row("no room", QStringLiteral("writing %1 failed: File too large").arg(target));
        row("a folder in its place", target);
        row("a link loop", QStringLiteral("%1 is a loop of symbolic links").arg(target));
        row("a link into a missing folder", QStringLiteral("%1 links into the missing folder").arg(target));
    }
    // Those that read files must never write one of them.
    QTest::addRow("build, a link to its base image") << "build"
                                                     << "a link to an input"
                                                     << "small/ziku.bin";
    QTest::addRow("render, a link to its font")
            << "render"
            << "a link to an input"
            << "out/e16.DZK is one of the fonts it would be drawn from; nothing written";
    QTest::addRow("show --png, a link to the image it shows")
            << "show --png"
            << "a link to an input"
            << "it would replace small/ziku.bin, which it is drawn from";
    QTest::addRow("export, a link to the image it reads")
            << "export"
            << "a link to an input"
            << "cannot write e16.bdf: it is small/ziku.bin, which the glyphs come from";
}

void TestWriters::failures()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, writer);
    QFETCH(QString, failure);
    QFETCH(QString, says);
    const QString target = targetOf(writer);
    const QString folder = QFileInfo(target).path();
    const QString name = QFileInfo(target).fileName();

    if (failure != "no room")
        QVERIFY(QFile::remove(path(target)));
    if (failure == "a folder in its place") {
        QVERIFY(QDir(m_dir->path()).mkpath(target));
    } else if (failure == "a link loop") {
        QVERIFY(QFile::link(name, path(target)));
    } else if (failure == "a link into a missing folder") {
        QVERIFY(QFile::link("nowhere/" + name, path(target)));
    } else if (failure == "a link to an input") {
        const QString input = writer == "build" ? path("basefile/T2M.bin")
                : writer == "render"            ? QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf")
                                                : path("small/ziku.bin");
        if (writer == "show --png" || writer == "export") {
            QVERIFY(QFile::link(input, path(target)));
        } else {
            // Build and render check a file's name: the link leads to an
            // input under the target's own name.
            QVERIFY(QDir(m_dir->path()).mkpath("elsewhere"));
            QVERIFY(QFile::link(input, path("elsewhere/" + name)));
            QVERIFY(QFile::link(path("elsewhere/" + name), path(target)));
        }
        if (writer == "render" && !QFile::exists(input))
            QSKIP("DejaVu Sans Mono is not installed where Debian puts it");
    }
    const auto before = snapshot(m_dir->path());

    const ProgramRun result = run(writer, failure == "no room");
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(says), qPrintable(result.err));
    QVERIFY2(!result.err.contains("Unknown error"), qPrintable(result.err));
    QCOMPARE(snapshot(m_dir->path()), before);
#else
    QSKIP("needs ulimit and symbolic links");
#endif
}

void TestWriters::leftoversOfKilledRuns_data()
{
    QTest::addColumn<QString>("writer");
    for (const Writer &writer : writers())
        QTest::newRow(writer.name) << QString::fromLatin1(writer.name);
}

// A run killed between naming its new file and renaming it leaves
// ".<name>.typeloom-XXXXXX" beside the target, even where new files have
// no name until then: the next run for that target removes it, and
// nothing else.
void TestWriters::leftoversOfKilledRuns()
{
    QFETCH(QString, writer);
    const QFileInfo target(path(targetOf(writer)));
    const QString prefix = target.path() + "/." + target.fileName() + ".typeloom-";
    QVERIFY(writeFile(prefix + "Ab12Cd", "left behind"));
    const QStringList kept { prefix + "mine", prefix + "Ab12Cd7", target.filePath() + ".backup" };
    for (const QString &file : kept)
        QVERIFY(writeFile(file, "a user's own"));
#ifdef Q_OS_UNIX
    // A live run's new file, which that run holds locked, and a pipe under
    // a name of ours: neither is a killed run's file.
    QVERIFY(writeFile(prefix + "Live12", "a live run's"));
    const int live = ::open(QFile::encodeName(prefix + "Live12").constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(live >= 0 && ::flock(live, LOCK_EX) == 0);
    QCOMPARE(::mkfifo(QFile::encodeName(prefix + "Pipe12").constData(), 0600), 0);
#endif

    QCOMPARE(saysWhy(run(writer)).exitCode, 0);
    QVERIFY(!QFile::exists(prefix + "Ab12Cd"));
    for (const QString &file : kept)
        QCOMPARE(readFile(file), QByteArray("a user's own"));
#ifdef Q_OS_UNIX
    ::close(live);
    QCOMPARE(readFile(prefix + "Live12"), QByteArray("a live run's"));
    QVERIFY(QFileInfo(prefix + "Pipe12").exists());
#endif
}

namespace {

// A writer's run with the test file system's shim preloaded.
ProgramRun runShimmed(const Writer &writer, const QString &dir, const QStringList &environment,
                      QProcess *started = nullptr)
{
    QProcess own;
    QProcess &process = started ? *started : own;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", TYPELOOM_RACINGFS);
    // A sanitized program wants its runtime first; the shim changes no memory.
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    for (const QString &entry : environment)
        env.insert(entry.section('=', 0, 0), entry.section('=', 1));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir);
    process.start(writer.program, writer.args);
    ProgramRun run;
    if (started)
        return run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

void TestWriters::replacementsDropSetIdBits_data()
{
    leftoversOfKilledRuns_data();
}

// A file replaced keeps its permissions, but not a set-user-id,
// set-group-id or sticky bit: the new file is not the program that was.
void TestWriters::replacementsDropSetIdBits()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, writer);
    const QString target = path(targetOf(writer));
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), 07755), 0);
    QCOMPARE(saysWhy(run(writer)).exitCode, 0);
    struct stat status;
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &status), 0);
    QCOMPARE(status.st_mode & 07777, mode_t(0755));
#else
    QSKIP("Unix modes");
#endif
}

void TestWriters::folderSwappedWhileWriting_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("input"); // the folder of the file the target would replace
    QTest::addColumn<QString>("name");
    QTest::newRow("build") << "build"
                           << "basefile"
                           << "T2M.bin";
    QTest::newRow("export") << "export"
                            << "small"
                            << "ziku.bin";
    QTest::newRow("show --png") << "show --png"
                                << "small"
                                << "ziku.bin";
}

// Another program swaps a folder and a link to the writer's input folder,
// over and over, while the writer's target leads into that folder: the
// write goes into the folder that was checked, or is refused, and never
// replaces the input.
void TestWriters::folderSwappedWhileWriting()
{
#ifdef Q_OS_LINUX
    QFETCH(QString, writer);
    QFETCH(QString, input);
    QFETCH(QString, name);
    const Writer w = writerNamed(writer);
    const QString target = path(w.target);
    const QByteArray inputBytes = readFile(path(input + "/" + name));
    QVERIFY(QDir(m_dir->path()).mkpath("stage"));
    QVERIFY(QFile::link(input, path("stagelink")));
    QVERIFY(QFile::remove(target));
    const int depth = w.target.count('/');
    QVERIFY(QFile::link(QString("../").repeated(depth) + "stage/" + name, target));

    const QByteArray stage = QFile::encodeName(path("stage")), link = QFile::encodeName(path("stagelink"));
    std::atomic<bool> stop { false };
    std::thread swapper([&] {
        while (!stop)
            ::renameat2(AT_FDCWD, stage.constData(), AT_FDCWD, link.constData(), RENAME_EXCHANGE);
    });
    int written = 0, refused = 0;
    for (int i = 0; i < 60; ++i) {
        const ProgramRun result = runProgram(w.program, w.args, m_dir->path());
        QVERIFY2(result.exitCode == 0 || result.exitCode == 1, qPrintable(result.err));
        (result.exitCode == 0 ? written : refused)++;
    }
    stop = true;
    swapper.join();
    const QString real = QFileInfo(path("stage")).isSymLink() ? path("stagelink") : path("stage");
    QCOMPARE(readFile(path(input + "/" + name)), inputBytes);
    QVERIFY2(written == 0 || QFileInfo::exists(real + "/" + name), qPrintable(QString::number(written)));
    qInfo("%d written into the checked folder, %d refused", written, refused);
#else
    QSKIP("needs renameat2");
#endif
}

void TestWriters::concurrentWritersWithoutAnonymousFiles_data()
{
    QTest::addColumn<QString>("writer");
    QTest::newRow("two builds") << "build";
    QTest::newRow("two renders") << "render";
    QTest::newRow("two exports") << "export";
}

// Where new files need a name from the start, two runs for one target
// never take each other's new file for a killed run's.
void TestWriters::concurrentWritersWithoutAnonymousFiles()
{
#ifdef Q_OS_LINUX
    QFETCH(QString, writer);
    const Writer w = writerNamed(writer);
    const QStringList env { "TYPELOOM_TEST_NO_TMPFILE=1" };
    QCOMPARE(saysWhy(runShimmed(w, m_dir->path(), env)).exitCode, 0);
    const QByteArray expected = readFile(path(w.target));
    for (int i = 0; i < 15; ++i) {
        QProcess first, second;
        runShimmed(w, m_dir->path(), env, &first);
        runShimmed(w, m_dir->path(), env, &second);
        for (QProcess *process : { &first, &second }) {
            QVERIFY(process->waitForFinished(60000));
            QVERIFY2(process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0,
                     process->readAllStandardError().constData());
        }
    }
    QCOMPARE(readFile(path(w.target)), expected);
    const QStringList left
            = QDir(QFileInfo(path(w.target)).path()).entryList({ ".*.typeloom-*" }, QDir::Files | QDir::Hidden);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
#else
    QSKIP("needs LD_PRELOAD");
#endif
}

// A viewer's save and a build of the same image: the save waits until the
// build has replaced the image, then sees that it changed and asks, rather
// than laying its glyphs over the image it read before.
void TestWriters::saveWaitsForABuildAndAsksAgain()
{
#ifdef Q_OS_LINUX
    const QString image = path("small/ziku.bin");
    // The build will bring a changed font file into the image.
    QByteArray font = readFile(path("small/e16.DZK"));
    font[600] = char(~font.at(600));
    QVERIFY(writeFile(path("small/e16.DZK"), font));

    FontDocument document;
    QString error;
    QVERIFY2(document.open(image, QString(), QString(), &error), qPrintable(error));
    QVERIFY2(document.load(5, &error), qPrintable(error));
    document.setGlyph(5, 0x21, QByteArray(16, '\x5a'));

    // Both with new files named from the start, as on FAT: neither takes
    // the other's for a killed run's.
    struct NamedFilesOnly
    {
        NamedFilesOnly() { ReplacingFile::setAnonymousFilesAllowed(false); }
        ~NamedFilesOnly() { ReplacingFile::setAnonymousFilesAllowed(true); }
    } namedFilesOnly;
    const QString signal = path("renaming");
    QProcess build;
    runShimmed(writerNamed("build"), m_dir->path(),
               { "TYPELOOM_TEST_NO_TMPFILE=1", "TYPELOOM_TEST_RENAME_DELAY_MS=1500",
                 "TYPELOOM_TEST_RENAME_SIGNAL=" + signal },
               &build);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(signal), 30000);
    const QByteArray building = readFile(image); // the image before the build's rename

    QCOMPARE(document.save(&error), FontDocument::SaveResult::ChangedOnDisk);
    QVERIFY(build.waitForFinished(60000));
    QCOMPARE(build.exitCode(), 0);
    QVERIFY(readFile(image) != building); // the build's image, not undone
    QCOMPARE(error, image + " has been changed on disk since it was opened or last saved here");
    const QByteArray built = readFile(image);
    QCOMPARE(document.save(&error, FontDocument::SaveMode::OverChanges), FontDocument::SaveResult::Saved);
    // Saved over the build: the build's bytes, and the one glyph.
    const QByteArray saved = readFile(image);
    QCOMPARE(saved.size(), built.size());
    int differing = 0;
    for (int i = 0; i < saved.size(); ++i)
        differing += saved.at(i) != built.at(i);
    QVERIFY(differing > 0 && differing <= 16);
#else
    QSKIP("needs LD_PRELOAD");
#endif
}

// As a user who is not root, through the folder modes root ignores: a
// file made read-only is not replaced, and a folder that can be written
// but not read takes the new image, whose run then says that the folder
// could not be synced, and that the image was built.
void TestWriters::asAnotherUser()
{
#ifdef Q_OS_LINUX
    if (::geteuid() != 0)
        QSKIP("needs root to become another user");
    QVERIFY(openToEveryone(m_dir->path()));
    const QString image = path("small/ziku.bin");
    const QByteArray before = readFile(image);
    QCOMPARE(::chmod(QFile::encodeName(path("small")).constData(), 0777), 0);
    QCOMPARE(::chmod(QFile::encodeName(image).constData(), 0444), 0);
    const auto readOnly = asUnprivileged(TYPELOOM_CLI, { "build", "--small", "small" });
    ProgramRun refused = runProgram(readOnly.first, readOnly.second, m_dir->path());
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(refused.err,
             "small/ziku.bin: not built: the image cannot be written there: it is read-only (make it "
             "writable first if it is to be replaced)\n");
    QCOMPARE(readFile(image), before);

    QCOMPARE(::chmod(QFile::encodeName(image).constData(), 0666), 0);
    QCOMPARE(::chmod(QFile::encodeName(path("small")).constData(), 0333), 0);
    const auto writeOnly = asUnprivileged(TYPELOOM_CLI, { "build", "--small", "small", "--json" });
    const ProgramRun built = runProgram(writeOnly.first, writeOnly.second, m_dir->path());
    QCOMPARE(::chmod(QFile::encodeName(path("small")).constData(), 0755), 0);
    QCOMPARE(built.exitCode, 0);
    const QString warning = "small/ziku.bin was replaced, but its folder small could not be synced: Permission denied";
    QCOMPARE(built.err, warning + "\n");
    QVERIFY2(built.out.contains("\"outcome\": \"built\""), qPrintable(built.out));
    QVERIFY2(built.out.contains("\"warning\": \"" + warning + "\""), qPrintable(built.out));
#else
    QSKIP("needs setpriv");
#endif
}

void TestWriters::kernelFilesAreNoTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("standard output") << "/dev/stdout";
    QTest::newRow("a file of the kernel") << "/proc/self/comm";
    QTest::newRow("a file, through the kernel's links") << "/proc/self/fd/99";
}

void TestWriters::kernelFilesAreNoTargets()
{
#ifdef Q_OS_LINUX
    QFETCH(QString, target);
    // Descriptor 99 is a regular file of this test's, reached through /proc.
    QTemporaryFile behind;
    QVERIFY(behind.open());
    QVERIFY(::dup2(int(behind.handle()), 99) == 99);
    WriteSet writes;
    writes.addTarget(target);
    QVERIFY(!writes.check());
    QCOMPARE(writes.refusal(0).kind, WriteRefusal::NotRegular);
    QCOMPARE(writes.problem(), target + " is not a regular file");
    ::close(99);
#else
    QSKIP("Linux paths");
#endif
}

// A target whose name is as long as names may be still gets a new file
// beside it: the new file's name is made to fit.
void TestWriters::longestNames()
{
    const QString target = path(QString(251, QLatin1Char('a')) + ".bdf");
    for (bool anonymous : { true, false }) {
        ReplacingFile::setAnonymousFilesAllowed(anonymous);
        WriteSet writes;
        writes.addTarget(target);
        QVERIFY(writes.check());
        ReplacingFile file(writes.target(0));
        QVERIFY2(file.open(), qPrintable(file.errorString()));
        QCOMPARE(file.device().write("whole"), qint64(5));
        QVERIFY2(file.commit(), qPrintable(file.errorString()));
        QCOMPARE(readFile(target), QByteArray("whole"));
    }
    ReplacingFile::setAnonymousFilesAllowed(true);
    QCOMPARE(QDir(m_dir->path()).entryList({ ".*typeloom*" }, QDir::Files | QDir::Hidden), QStringList());
}

QTEST_GUILESS_MAIN(TestWriters)
#include "tst_writers.moc"
