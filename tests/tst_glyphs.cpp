#include "fontslots.h"
#include "testsupport.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Looking inside fonts and images with typeloom-cli: font files that are all
// zero but for a few glyphs set by hand, at characters and codes whose
// places the test works out itself.
class TestGlyphs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void inspect_data();
    void inspect();
    void showDrawsTheGlyph_data();
    void showDrawsTheGlyph();
    void showNamesWhatAFontLacks();
    void verifyNamesTheGlyph();

private:
    struct HandGlyph
    {
        const FontGroup *group;
        int slot;
        int index;   // glyph index in the slot
        QRect ink;   // the inked pixels, plus the pixel at (0, 0) of the cell
        int width;
        int height;
    };
    using Run = ProgramRun;
    Run cli(const QStringList &args);
    QString fonts(const FontGroup &group) const { return m_dir.filePath(&group == &smallGroup() ? "small" : "large"); }
    QString image(const FontGroup &group) const { return fonts(group) + '/' + group.imageName; }

    QTemporaryDir m_dir;
    QVector<HandGlyph> m_glyphs;
};

namespace {

bool inked(const QRect &ink, int x, int y)
{
    return ink.contains(x, y) || (x == 0 && y == 0);
}

QByteArray glyphBytes(int width, int height, const QRect &ink)
{
    const int bytesPerRow = (width + 7) / 8;
    QByteArray bytes(bytesPerRow * height, '\0');
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (inked(ink, x, y))
                bytes[y * bytesPerRow + x / 8] = char(uchar(bytes.at(y * bytesPerRow + x / 8)) | (0x80 >> (x % 8)));
        }
    }
    return bytes;
}

} // namespace

TestGlyphs::Run TestGlyphs::cli(const QStringList &args)
{
    return runProgram(QStringLiteral(TYPELOOM_CLI), args, m_dir.path());
}

void TestGlyphs::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // 啊 is GB2312 B0A1: glyph (0xB0 - 0xA1) * 94 + 0 of c16 (16 x 16) and c48
    // (48 x 48); A is code 0x41, glyph 0x21 of e16 (8 x 16); code 0x85 is
    // glyph 0x65 of e48 (24 x 48).
    m_glyphs = { { &smallGroup(), 0, 15 * 94, QRect(QPoint(3, 2), QPoint(12, 14)), 16, 16 },
                 { &smallGroup(), 5, 0x21, QRect(QPoint(2, 4), QPoint(6, 13)), 8, 16 },
                 { &largeGroup(), 0, 0x65, QRect(QPoint(5, 7), QPoint(20, 40)), 24, 48 },
                 { &largeGroup(), 1, 15 * 94, QRect(QPoint(10, 9), QPoint(30, 44)), 48, 48 } };

    QDir root(m_dir.path());
    QVERIFY(root.mkpath("basefile") && root.mkpath("small") && root.mkpath("large"));
    QVERIFY(writeFile(m_dir.filePath("basefile/T2M.bin"), QByteArray(FontFixture::smallBaseSize, '\0')));
    QVERIFY(writeFile(m_dir.filePath("basefile/B3M.bin"), QByteArray(FontFixture::largeBaseSize, '\0')));
    for (const FontGroup *group : { &smallGroup(), &largeGroup() }) {
        for (int i = 0; i < group->slotCount; ++i) {
            QByteArray font(group->srcAddr[i] + group->srcSize[i], '\0');
            for (const HandGlyph &glyph : qAsConst(m_glyphs)) {
                if (glyph.group != group || glyph.slot != i)
                    continue;
                // Code slots' files start at code 0, 0x20 glyphs before the slice.
                const int bytesPerGlyph = (glyph.width + 7) / 8 * glyph.height;
                const QByteArray bits = glyphBytes(glyph.width, glyph.height, glyph.ink);
                font.replace(group->srcAddr[i] + glyph.index * bytesPerGlyph, bits.size(), bits);
            }
            QVERIFY(writeFile(fonts(*group) + '/' + group->fontNames[i], font));
        }
    }
    QCOMPARE(cli({ "build", "--small", "small", "--large", "large" }).exitCode, 0);
}

void TestGlyphs::inspect_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("font folders") << "small large";
    QTest::newRow("built images") << "small/ziku.bin large/ziku48.bin";
}

void TestGlyphs::inspect()
{
    QFETCH(QString, path);
    const Run run = cli(QStringList { "inspect", "--json" } + path.split(' '));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    const QJsonArray reported = QJsonDocument::fromJson(run.out.toUtf8()).object().value("slots").toArray();
    QCOMPARE(reported.size(), 10);

    const int glyphCounts[2][6] = { { 8178, 8178, 8178, 95, 95, 95 }, { 224, 8836, 224, 95 } };
    int entry = 0;
    for (const FontGroup *group : { &smallGroup(), &largeGroup() }) {
        for (int i = 0; i < group->slotCount; ++i, ++entry) {
            const QJsonObject slot = reported.at(entry).toObject();
            QCOMPARE(slot.value("group").toString(), QString(group == &smallGroup() ? "small" : "large"));
            QCOMPARE(slot.value("slot").toInt(), i);
            QCOMPARE(slot.value("font").toString(), group->fontNames[i]);
            const int glyphs = glyphCounts[group == &smallGroup() ? 0 : 1][i];
            QCOMPARE(slot.value("glyphs").toInt(), glyphs);

            const auto hand = std::find_if(m_glyphs.begin(), m_glyphs.end(), [&](const HandGlyph &glyph) {
                return glyph.group == group && glyph.slot == i;
            });
            if (hand == m_glyphs.end()) {
                QCOMPARE(slot.value("empty").toInt(), glyphs);
                QVERIFY(slot.value("ink").isNull());
                continue;
            }
            QCOMPARE(slot.value("width").toInt(), hand->width);
            QCOMPARE(slot.value("height").toInt(), hand->height);
            QCOMPARE(slot.value("empty").toInt(), glyphs - 1);
            // The ink box of the one inked glyph: its rectangle and the corner pixel.
            const QJsonObject expected { { "left", 0 }, { "top", 0 }, { "right", hand->ink.right() },
                                         { "bottom", hand->ink.bottom() } };
            QCOMPARE(slot.value("ink").toObject(), expected);
        }
    }
}

void TestGlyphs::showDrawsTheGlyph_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("glyph"); // in the hand-set list

    QTest::newRow("啊 in c16, image") << "small/ziku.bin" << "c16.DZK" << "啊" << 0;
    QTest::newRow("A in e16, folder") << "small" << "e16.DZK" << "A" << 1;
    QTest::newRow("code 0x85 in e48, image") << "large/ziku48.bin" << "e48.DZK" << "\\x85" << 2;
    QTest::newRow("啊 in c48, folder") << "large" << "c48.DZK" << "啊" << 3;
}

void TestGlyphs::showDrawsTheGlyph()
{
    QFETCH(QString, path);
    QFETCH(QString, font);
    QFETCH(QString, text);
    QFETCH(int, glyph);
    const HandGlyph &hand = m_glyphs.at(glyph);
    const QString png = m_dir.filePath("glyph.png");
    QFile::remove(png);

    const Run run = cli({ "show", path, "--font", font, "--text", text, "--png", png, "--scale", "1" });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    const QImage picture(png);
    QCOMPARE(picture.size(), QSize(hand.width, hand.height));
    for (int y = 0; y < hand.height; ++y) {
        for (int x = 0; x < hand.width; ++x) {
            const QRgb expected = inked(hand.ink, x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            QCOMPARE(picture.pixel(x, y), expected);
        }
    }
}

void TestGlyphs::showNamesWhatAFontLacks()
{
    // 啊 is no code of e16, and A no GB2312 character; what the font has is still drawn.
    const Run run = cli({ "show", "small", "--font", "e16.DZK", "--font", "c16.DZK", "--text", "A啊" });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QStringLiteral("e16.DZK has no glyph for 啊\nc16.DZK has no glyph for A\n"));
    const QStringList lines = run.out.split('\n');
    QCOMPARE(lines.at(0), QStringLiteral("e16.DZK"));
    QCOMPARE(lines.at(9), QStringLiteral("c16.DZK"));
    // Row 0 of the e16 line: the corner pixel and nothing else ("A" rows 0-1: top pixel at x 0).
    QCOMPARE(lines.at(1), QString(QChar(0x2580)));
}

void TestGlyphs::verifyNamesTheGlyph()
{
    QTemporaryDir copy;
    for (const QString sub : { "basefile", "small" }) {
        QDir().mkpath(copy.filePath(sub));
        for (const QString &file : QDir(m_dir.filePath(sub)).entryList(QDir::Files))
            QVERIFY(QFile::copy(m_dir.filePath(sub + '/' + file), copy.filePath(sub + '/' + file)));
    }
    // One bit of 啊 in c16, which starts at 1410 * 32 = 0xb040, and one bit of
    // the glyph after it and of 0xB0A5.
    QFile image(copy.filePath("small/ziku.bin"));
    QVERIFY(image.open(QIODevice::ReadWrite));
    for (qint64 offset : { 0xb040 + 5, 0xb060 + 31, 0xb040 + 4 * 32 }) {
        QVERIFY(image.seek(offset));
        char byte = 0;
        QVERIFY(image.getChar(&byte) && image.seek(offset) && image.putChar(char(byte ^ 0x10)));
    }
    image.close();

    const Run run = runProgram(QStringLiteral(TYPELOOM_CLI), { "verify", "--small", "small" }, copy.path());
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out,
             QStringLiteral("small/ziku.bin: slot 0 (c16.DZK) differs at offset 0xb045: 啊 (B0A1) and 2 more glyphs\n"));
}

QTEST_GUILESS_MAIN(TestGlyphs)
#include "tst_glyphs.moc"
