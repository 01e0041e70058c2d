#include "tests/testsupport.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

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

    QCOMPARE(saysWhy(run(writer)).exitCode, 0);
    QVERIFY(!QFile::exists(prefix + "Ab12Cd"));
    for (const QString &file : kept)
        QCOMPARE(readFile(file), QByteArray("a user's own"));
}

QTEST_GUILESS_MAIN(TestWriters)
#include "tst_writers.moc"
