// What the viewer waits for: finding a character in every slot of the large
// image, comparing two large images glyph by glyph, drawing one glyph of c48
// again from a font, and saving a changed glyph.
#include "actions/glyphs/fontdocument.h"
#include "actions/glyphs/glyphdiff.h"
#include "actions/glyphs/glyphfinder.h"
#include "actions/render/glyphredraw.h"
#include "bench/benchsupport.h"
#include "model/fontslots.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace {

// Two large images of 2.7 MB that differ in three glyphs of c48.
struct LargePair
{
    QString a, b;
};

const LargePair &largePair()
{
    static LargePair pair;
    if (!pair.a.isEmpty())
        return pair;
    QByteArray bytes(int(largeGroup().sampleBaseSize), '\0');
    QRandomGenerator random(48);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    pair.a = benchDir() + QStringLiteral("/ziku48.bin");
    pair.b = benchDir() + QStringLiteral("/changed-ziku48.bin");
    QFile a(pair.a);
    if (!a.open(QIODevice::WriteOnly) || a.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(pair.a));
    for (int glyph : { 0, 15 * 94, 8835 }) {
        const int at = largeSlots[1].imageOffset + glyph * 288;
        bytes[at] = char(bytes.at(at) ^ 1);
    }
    QFile b(pair.b);
    if (!b.open(QIODevice::WriteOnly) || b.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(pair.b));
    return pair;
}

void findEverySlot(const QVector<SlotSource> &sources)
{
    QVector<GlyphPlace> places;
    QString error;
    if (!findGlyphs(sources, 0, QStringLiteral("啊"), &places, &error) || places.size() != 1)
        qFatal("find: %s", qPrintable(error));
    benchmark::DoNotOptimize(places.data());
}

void BM_FindEverySlot(benchmark::State &state)
{
    const QVector<SlotSource> sources = imageSlots(largeGroup(), largePair().a);
    countHeap(state, [&] { findEverySlot(sources); });
    for (auto _ : state)
        findEverySlot(sources);
}

// As the viewer compares: both opened and read, then glyph by glyph.
void compareLarge()
{
    FontDocument a, b;
    DocumentDiff diff;
    QString error;
    if (!a.open(largePair().a, QString(), QString(), &error)
        || !b.open(largePair().b, QStringLiteral("large"), QString(), &error) || !diffDocuments(a, b, &diff, &error)
        || diff.glyphs.size() != 3)
        qFatal("compare: %s", qPrintable(error));
}

void BM_CompareLargeImages(benchmark::State &state)
{
    countHeap(state, [] { compareLarge(); });
    for (auto _ : state)
        compareLarge();
}

void takeGlyph()
{
    QVector<RedrawnGlyph> glyphs;
    QString error;
    if (!redrawGlyphs({ QStringLiteral("WenQuanYi Micro Hei") }, 40, QPoint(), largeGroup(), 1, { 15 * 94 }, &glyphs,
                      &error))
        qFatal("take: %s", qPrintable(error));
}

void BM_TakeGlyph(benchmark::State &state)
{
    countHeap(state, [] { takeGlyph(); });
    for (auto _ : state)
        takeGlyph();
}

// As the viewer saves: one glyph of c48 changed in the 2.7 MB image, the
// image checked, copied with the glyph laid over it and renamed into place.
void BM_SaveOneGlyph(benchmark::State &state)
{
    // Under the image's own name, in a folder of its own.
    const QString path = benchDir() + QStringLiteral("/save/ziku48.bin");
    QDir().mkpath(benchDir() + QStringLiteral("/save"));
    QFile::remove(path);
    if (!QFile::copy(largePair().a, path))
        qFatal("cannot copy %s", qPrintable(largePair().a));
    FontDocument document;
    QString error;
    if (!document.open(path, QString(), QString(), &error) || !document.load(1, &error))
        qFatal("save: %s", qPrintable(error));
    int round = 0;
    const auto saveOnce = [&] {
        document.setGlyph(1, 15 * 94, QByteArray(288, char(++round)));
        if (document.save(&error) != FontDocument::SaveResult::Saved)
            qFatal("save: %s", qPrintable(error));
    };
    countHeap(state, saveOnce);
    for (auto _ : state)
        saveOnce();
}

} // namespace

BENCHMARK(BM_FindEverySlot)->Apply(configure);
BENCHMARK(BM_CompareLargeImages)->Apply(configure);
BENCHMARK(BM_TakeGlyph)->Apply(configure);
BENCHMARK(BM_SaveOneGlyph)->Apply(configure);
