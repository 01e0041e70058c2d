#include "program/filenames.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QTextCodec>
#endif

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// File names whose bytes are not valid UTF-8: decoded so that they encode
// back to the same bytes, and, once kept, opened and listed by Qt as given.
class TestFileNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void otherLoneSurrogates();
    void argumentsKept();
    void qtKeepsTheBytes();
    void streamsKeepSplitSequences();

private:
    bool m_kept = false;
};

void TestFileNames::initTestCase()
{
    m_kept = keepFileNameBytes();
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // The C locale and the UTF-8 ones both give Qt 5 a UTF-8 codec.
    QVERIFY(m_kept);
    QVERIFY(keepFileNameBytes()); // once is enough, twice does no harm
#else
    QVERIFY(!m_kept);
#endif
}

void TestFileNames::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name"); // as decoded

    const auto escaped = [](ushort byte) { return QString(QChar(ushort(0xDC00 + byte))); };
    QTest::newRow("ASCII") << QByteArray("small/ziku.bin") << QStringLiteral("small/ziku.bin");
    QTest::newRow("UTF-8") << QByteArray("\xe5\xad\x97\xe5\xba\x93/c16.DZK") << QStringLiteral("字库/c16.DZK");
    QTest::newRow("beyond the BMP") << QByteArray("\xf0\x9f\x98\x80.bin") << QString::fromUcs4(U"\U0001F600.bin");
    QTest::newRow("a Latin-1 byte") << QByteArray("\xff.bin") << escaped(0xFF) + ".bin";
    // 字库 in GBK: D6 BF happens to be valid UTF-8, U+05BF.
    QTest::newRow("GBK") << QByteArray("\xd7\xd6\xbf\xe2") << escaped(0xD7) + QChar(0x05BF) + escaped(0xE2);
    QTest::newRow("cut off at the end") << QByteArray("a\xe5\xad") << "a" + escaped(0xE5) + escaped(0xAD);
    QTest::newRow("cut off before ASCII") << QByteArray("\xe5/b") << escaped(0xE5) + "/b";
    QTest::newRow("overlong") << QByteArray("\xc0\xaf") << escaped(0xC0) + escaped(0xAF);
    QTest::newRow("an encoded surrogate")
            << QByteArray("\xed\xa0\x80") << escaped(0xED) + escaped(0xA0) + escaped(0x80);
    QTest::newRow("an encoded escape") << QByteArray("\xed\xb3\xbf") << escaped(0xED) + escaped(0xB3) + escaped(0xBF);
    QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80")
                                   << escaped(0xF4) + escaped(0x90) + escaped(0x80) + escaped(0x80);
    QTest::newRow("a stray continuation") << QByteArray("\xe5\xad\x97\x97") << "字" + escaped(0x97);
    QByteArray every;
    QString everyName;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        every += char(byte);
        every += 'x';
        everyName += escaped(ushort(byte)) + 'x';
    }
    QTest::newRow("every byte past ASCII, alone") << every << everyName;
}

void TestFileNames::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QCOMPARE(fileNameFromBytes(bytes), name);
    QCOMPARE(fileNameToBytes(name), bytes);
    // Valid UTF-8 is read as Qt reads it.
    const bool escapes = std::any_of(name.begin(), name.end(),
                                     [](QChar c) { return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF; });
    if (!escapes)
        QCOMPARE(name, QString::fromUtf8(bytes));
}

void TestFileNames::otherLoneSurrogates()
{
    // Only U+DC80 to U+DCFF stand for bytes; other lone surrogates are
    // written as Qt writes them, '?'.
    QCOMPARE(fileNameToBytes(QString(QChar(0xD83D)) + "a"), QByteArray("?a"));
    QCOMPARE(fileNameToBytes("a" + QString(QChar(0xD83D))), QByteArray("a?"));
    QCOMPARE(fileNameToBytes(QString(QChar(0xDC7F))), QByteArray("?"));
    QCOMPARE(fileNameToBytes(QString(QChar(0xD83D)) + QChar(0xDCFF)), QByteArray("\xf0\x9f\x93\xbf"));
}

void TestFileNames::argumentsKept()
{
    QByteArray program("typeloom-cli"), plain("small"), raw("d\xfe/\xff.bin");
    char *argv[] = { program.data(), plain.data(), raw.data(), nullptr };
    QCOMPARE(argumentNotKept(3, argv, { "typeloom-cli", "small", QFile::decodeName(raw) }),
             m_kept ? QString() : QStringLiteral("d\\xfe/\\xff.bin"));
    // What Qt 6, or Qt 5 without keepFileNameBytes(), makes of it.
    QCOMPARE(argumentNotKept(3, argv, { "typeloom-cli", "small", QString::fromUtf8(raw) }),
             QStringLiteral("d\\xfe/\\xff.bin"));
    QCOMPARE(argumentNotKept(2, argv, { "typeloom-cli", "small" }), QString());
}

void TestFileNames::qtKeepsTheBytes()
{
#ifdef Q_OS_UNIX
    if (!m_kept)
        QSKIP("Qt 6 takes every file name as UTF-8");
    // A folder and a file named in bytes that are not UTF-8, made with the
    // system's calls, are found, listed and opened through Qt.
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + "/d\xfe";
    const QByteArray file = folder + "/\xff.bin";
    QCOMPARE(::mkdir(folder.constData(), 0755), 0);
    const int fd = ::open(file.constData(), O_CREAT | O_WRONLY, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "bytes", 5), ssize_t(5));
    ::close(fd);

    const QString name = QFile::decodeName(file);
    QCOMPARE(QFile::encodeName(name), file);
    QCOMPARE(readFile(name), QByteArray("bytes"));
    const QStringList listed = QDir(QFile::decodeName(folder)).entryList(QDir::Files);
    QCOMPARE(listed, QStringList { fileNameFromBytes("\xff.bin") });
    // Written by Qt under a name of both kinds, it has the bytes it was given.
    QVERIFY(writeFile(QFile::decodeName(folder) + QStringLiteral("/啊") + listed.first(), "more"));
    struct stat status;
    QCOMPARE(::stat((folder + "/\xe5\x95\x8a\xff.bin").constData(), &status), 0);
#else
    QSKIP("file names are bytes on Unix only");
#endif
}

void TestFileNames::streamsKeepSplitSequences()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // What is printed goes through the same codec, in pieces: a character
    // split between two pieces comes out whole.
    QTextCodec *codec = QTextCodec::codecForLocale();
    QScopedPointer<QTextDecoder> decoder(codec->makeDecoder());
    const QString first = decoder->toUnicode("a\xe5\x95", 3);
    QCOMPARE(first + decoder->toUnicode("\x8a\xff", 2), QStringLiteral("a啊") + QChar(0xDCFF));
    QScopedPointer<QTextEncoder> encoder(codec->makeEncoder());
    const QString face = QString::fromUcs4(U"\U0001F600");
    const QByteArray start = encoder->fromUnicode(QString(QChar(0xDCFF)) + face.at(0));
    QCOMPARE(start + encoder->fromUnicode(face.mid(1)), QByteArray("\xff\xf0\x9f\x98\x80"));

    QByteArray printed;
    {
        QTextStream out(&printed);
        out << QFile::decodeName("d\xfe/\xff.bin") << ": " << QStringLiteral("啊") << '\n';
    }
    QCOMPARE(printed, QByteArray("d\xfe/\xff.bin: \xe5\x95\x8a\n"));
#else
    QSKIP("Qt 6 has no locale codec to replace");
#endif
}

QTEST_GUILESS_MAIN(TestFileNames)
#include "tst_filenames.moc"
