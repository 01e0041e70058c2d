#include "actions/glyphs/charactermap.h"
#include "actions/render/fontchain.h"
#include "actions/render/fontfile.h"
#include "actions/render/glyphredraw.h"
#include "actions/render/slotrenderer.h"
#include "tests/testsupport.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

// Glyphs of a slot drawn again from a font are the glyphs the renderer
// writes into the slot's font file from that font with the same settings.
class TestRedraw : public QObject
{
    Q_OBJECT

private slots:
    void sameAsTheFontFile_data();
    void sameAsTheFontFile();
    void codesWithoutACharacter();
    void refusals_data();
    void refusals();
    void fontCutShortAfterItWasOpened();
    void fontCutShortWhileItIsRead();
    void familiesOfferedAreFound();
};

namespace {

const QString wqy = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
const QString dejavuMono = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
const QString dejavuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// The font file of `slot` as the renderer writes it from the fonts of `chain`.
QByteArray renderedSlot(FontChain &chain, const QString &slot, QString *error)
{
    const FontGroup *group = nullptr;
    int number = 0;
    if (!slotNamed(slot, &group, &number))
        return QByteArray();
    SlotRenderer renderer(chain, RenderSettings());
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    SlotRenderReport report;
    return renderer.render(*group, number, &file, &report, error) ? file.data() : QByteArray();
}

} // namespace

void TestRedraw::sameAsTheFontFile_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QStringList>("fonts");
    QTest::addColumn<int>("pixels"); // 0: fitted to the cell
    QTest::addColumn<QPoint>("shift");
    QTest::addColumn<QString>("characters"); // the glyphs drawn again
    QTest::addColumn<bool>("clipped");       // the first of them has ink cut off at the cell's edge

    QTest::newRow("c16, fitted") << "c16" << QStringList { wqy } << 0 << QPoint() << "啊阿。" << false;
    // WenQuanYi Micro Hei's ‖ is taller than the ideographs it is sized by,
    // and its ℃ has no ink: drawn smaller, and taken from the next font.
    QTest::newRow("c16, fitted: a tall symbol, a blank glyph")
            << "c16" << QStringList { wqy, dejavuSans } << 0 << QPoint() << "‖℃" << false;
    QTest::newRow("c48 at 40, moved") << "c48" << QStringList { wqy } << 40 << QPoint(2, -3) << "啊齄" << false;
    QTest::newRow("c24 larger than the cell: clipped")
            << "c24" << QStringList { wqy } << 30 << QPoint() << "啊" << true;
    QTest::newRow("e16 from a chain, fitted")
            << "e16" << QStringList { dejavuMono, wqy } << 0 << QPoint() << "Ag~ " << false;
    QTest::newRow("e48 at 30, moved left: W cut off")
            << "e48" << QStringList { wqy } << 30 << QPoint(-1, 0) << "Wj" << true;
}

void TestRedraw::sameAsTheFontFile()
{
    QFETCH(QString, slot);
    QFETCH(QStringList, fonts);
    QFETCH(int, pixels);
    QFETCH(QPoint, shift);
    QFETCH(QString, characters);
    QFETCH(bool, clipped);

    const FontGroup *group = nullptr;
    int number = 0;
    QVERIFY(slotNamed(slot, &group, &number));
    const GlyphLayout &layout = glyphLayout(*group, number);
    QVector<int> indexes;
    for (const GlyphKey &key : glyphKeys(characters))
        indexes << glyphIndex(layout, key);
    QVERIFY(!indexes.contains(-1));

    QVector<RedrawnGlyph> glyphs;
    QString error;
    QVERIFY2(redrawGlyphs(fonts, pixels, shift, *group, number, indexes, &glyphs, &error), qPrintable(error));
    QCOMPARE(glyphs.size(), indexes.size());

    // The whole font file, as render writes it.
    FontChain chain;
    QVERIFY2(chain.open(fonts, &error), qPrintable(error));
    RenderSettings settings;
    const QString name = group->slot(number).fontName();
    if (pixels > 0)
        settings.sizes.insert(name, pixels);
    // As render takes them: a shift only where one is asked for (any asked
    // shift, even 0,0, places glyphs as asked instead of fitting them).
    if (!shift.isNull())
        settings.shifts.insert(name, shift);
    SlotRenderer renderer(chain, settings);
    QBuffer file;
    QVERIFY(file.open(QIODevice::WriteOnly));
    SlotRenderReport report;
    QVERIFY2(renderer.render(*group, number, &file, &report, &error), qPrintable(error));

    bool anyInk = false;
    for (const RedrawnGlyph &glyph : glyphs) {
        const QByteArray written = file.data().mid(
                int(group->slot(number).sourceOffset + layout.glyphOffset(glyph.index)), layout.bytesPerGlyph());
        QCOMPARE(glyph.bits, written);
        QVERIFY(glyph.drawn);
        anyInk = anyInk || glyph.bits.count('\0') != glyph.bits.size();
    }
    QVERIFY(anyInk);
    QCOMPARE(glyphs.first().clipped, clipped);
}

void TestRedraw::codesWithoutACharacter()
{
    // e48's 0x85 stands for a character only with upper codes; A always.
    QVector<RedrawnGlyph> glyphs;
    QString error;
    QVERIFY2(redrawGlyphs({ wqy }, 0, QPoint(), largeGroup(), 0, { 0x85 - 0x20, 0x41 - 0x20 }, &glyphs, &error),
             qPrintable(error));
    QCOMPARE(glyphs.size(), 2);
    QVERIFY(!glyphs.at(0).character && !glyphs.at(0).drawn);
    QCOMPARE(glyphs.at(0).bits, QByteArray(144, '\0'));
    QVERIFY(glyphs.at(1).character && glyphs.at(1).drawn);
}

void TestRedraw::refusals_data()
{
    QTest::addColumn<QStringList>("fonts");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("error");

    QTest::newRow("no such font") << QStringList { "/nonexistent/font.ttf" } << 0 << QString();
    QTest::newRow("index past the slot") << QStringList { wqy } << 95 << "e16.DZK has no glyph 95";
    QTest::newRow("index before the slot") << QStringList { wqy } << -1 << "e16.DZK has no glyph -1";
}

void TestRedraw::refusals()
{
    QFETCH(QStringList, fonts);
    QFETCH(int, index);
    QFETCH(QString, error);

    const FontGroup *group = nullptr;
    int number = 0;
    QVERIFY(slotNamed("e16", &group, &number));
    QVector<RedrawnGlyph> glyphs;
    QString said;
    QVERIFY(!redrawGlyphs(fonts, 0, QPoint(), *group, number, { index }, &glyphs, &said));
    QVERIFY(!said.isEmpty());
    if (!error.isEmpty())
        QCOMPARE(said, error);
    QVERIFY(glyphs.isEmpty());
}

void TestRedraw::fontCutShortAfterItWasOpened()
{
    // Another program cuts the font file short once it is open, before its
    // glyphs are drawn: they are drawn from it as it was when opened, by the
    // chain that opened it and by a worker's chain opened again from it
    // (where a mapped file would be a bus error).
    QString error;
    FontChain original;
    QVERIFY2(original.open({ dejavuMono }, &error), qPrintable(error));
    const QByteArray e16 = renderedSlot(original, "e16", &error);
    const QByteArray e24 = renderedSlot(original, "e24", &error);
    QVERIFY2(!e16.isEmpty() && !e24.isEmpty(), qPrintable(error));

    QTemporaryDir dir;
    const QString copy = dir.filePath("DejaVuSansMono.ttf");
    QVERIFY(QFile::copy(dejavuMono, copy));
    FontChain chain;
    QVERIFY2(chain.open({ copy }, &error), qPrintable(error));
    QCOMPARE(::truncate(QFile::encodeName(copy).constData(), 4096), 0);
    QCOMPARE(renderedSlot(chain, "e16", &error), e16);
    FontChain worker;
    QVERIFY2(worker.reopen(chain.fonts(), &error), qPrintable(error));
    QCOMPARE(renderedSlot(worker, "e24", &error), e24);

    // A chain opened now reads what is left, and says that it is no font.
    FontChain later;
    QVERIFY(!later.open({ copy }, &error));
    QCOMPARE(error, copy + ": not a font file FreeType can read");
}

void TestRedraw::fontCutShortWhileItIsRead()
{
    // Opened at its whole size, then cut short before it is read to the end.
    QTemporaryDir dir;
    const QString copy = dir.filePath("DejaVuSansMono.ttf");
    QVERIFY(QFile::copy(dejavuMono, copy));
    const qint64 size = QFileInfo(copy).size();
    const int descriptor = ::open(QFile::encodeName(copy).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(descriptor >= 0);
    QCOMPARE(::truncate(QFile::encodeName(copy).constData(), 100000), 0);
    QString error;
    const FontBytes bytes = readFontFile(descriptor, size, copy, &error);
    ::close(descriptor);
    QVERIFY(!bytes);
    QCOMPARE(error,
             QStringLiteral("%1: the font file was cut short while it was read (100000 of %2 bytes)")
                     .arg(copy)
                     .arg(size));

    // Read whole, the file as it is now.
    const FontBytes now = readFontFile(copy, &error);
    QVERIFY2(now, qPrintable(error));
    QCOMPARE(*now, readFile(copy));
}

void TestRedraw::familiesOfferedAreFound()
{
    // The installed families offered to choose from (in the viewer) are
    // each found by the lookup that opens a font by its name, as written
    // there: never a name with a foundry added, such as "C059 [UKWN]".
    for (const QString &language : { QStringLiteral("en"), QStringLiteral("zh-cn") }) {
        const QStringList families = installedFamilies(language);
        QVERIFY(families.contains(language == "en" ? "DejaVu Sans Mono" : "WenQuanYi Micro Hei"));
        QVERIFY(!families.contains("DejaVu Sans Mono") || language == "en");
        for (const QString &family : families) {
            FontChain chain;
            QString error;
            QVERIFY2(chain.open({ family }, &error), qPrintable(error));
            QVERIFY(chain.fonts().front().lookedUp);
        }
    }
}

QTEST_MAIN(TestRedraw)
#include "tst_redraw.moc"
