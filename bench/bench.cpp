// What a generate run costs, against the plainest code that writes the same
// bytes, and what the base copy costs as files grow. Heap figures come from
// counting every allocation of one run outside the timed loop.
#include "copyfile.h"
#include "fontimagebuilder.h"
#include "fontselection.h"
#include "fontslots.h"
#include "heapcounter.h"
#include "sampleset.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <iostream>
#include <map>
#include <memory>

namespace {

constexpr qint64 MiB = 1024 * 1024;

// A memory-backed folder when there is one, so the figures measure the code
// rather than the disk.
QTemporaryDir &workDir()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                     ? QStringLiteral("/dev/shm/typeloom-bench-XXXXXX")
                                     : QDir::tempPath() + QStringLiteral("/typeloom-bench-XXXXXX"));
    return dir;
}

// A sample set whose base images are `baseSize` bytes (0: the real sizes).
struct Inputs
{
    QString root;
    QString smallFiles[smallSlotCount];
    QString largeFiles[largeSlotCount];

    QString dir(const FontGroup &group) const
    {
        return root + (&group == &smallGroup() ? QLatin1String("/small") : QLatin1String("/large"));
    }
    QString base(const FontGroup &group) const { return root + QLatin1String(group.basePath); }
    const QString *files(const FontGroup &group) const
    {
        return &group == &smallGroup() ? smallFiles : largeFiles;
    }
};

const Inputs &inputs(qint64 baseSize)
{
    static std::map<qint64, std::unique_ptr<Inputs>> sets;
    auto &set = sets[baseSize];
    if (!set) {
        set.reset(new Inputs);
        // Names of one length, so that path strings weigh the same in every set.
        set->root = workDir().path() + QStringLiteral("/set-%1").arg(baseSize, 12, 10, QLatin1Char('0'));
        const QString error = SampleSet::write(set->root);
        if (!error.isEmpty())
            qFatal("%s", qPrintable(error));
        if (baseSize > 0) {
            SampleSet::writePatternFile(set->base(smallGroup()), QStringLiteral("T2M.bin"), baseSize);
            SampleSet::writePatternFile(set->base(largeGroup()), QStringLiteral("B3M.bin"), baseSize);
        }
        findFontFiles(smallGroup(), set->dir(smallGroup()), set->smallFiles);
        findFontFiles(largeGroup(), set->dir(largeGroup()), set->largeFiles);
    }
    return *set;
}

qint64 outputBytes(const Inputs &set)
{
    return QFileInfo(set.base(smallGroup())).size() + QFileInfo(set.base(largeGroup())).size();
}

// Runs `work` once and records its allocations and peak heap as counters.
template<typename Work>
void countHeap(benchmark::State &state, Work work)
{
    const HeapCounter::Snapshot before = HeapCounter::now();
    HeapCounter::resetPeak();
    work();
    const HeapCounter::Snapshot after = HeapCounter::now();
    state.counters["allocs"] = double(after.allocations - before.allocations);
    state.counters["peak_heap_B"] = double(HeapCounter::peakBytes() - before.liveBytes);
}

// Case 1: a whole generate run of both groups, as the window's button does it.
void generateRun(const Inputs &set)
{
    FontImageBuilder builder;
    builder.run({ &largeGroup(), set.dir(largeGroup()), set.largeFiles, set.base(largeGroup()) },
                { &smallGroup(), set.dir(smallGroup()), set.smallFiles, set.base(smallGroup()) });
}

void BM_GenerateRun(benchmark::State &state)
{
    const Inputs &set = inputs(state.range(0));
    countHeap(state, [&] { generateRun(set); });
    for (auto _ : state)
        generateRun(set);
    state.SetBytesProcessed(state.iterations() * outputBytes(set));
}

// Case 2: the same output bytes by the plainest fast code: every input read
// whole, every output written whole.
QByteArray readWhole(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void plainAssembly(const Inputs &set)
{
    for (const FontGroup *group : { &largeGroup(), &smallGroup() }) {
        QByteArray image = readWhole(set.base(*group));
        for (int i = 0; i < group->slotCount; ++i) {
            const QByteArray font = readWhole(set.files(*group)[i]);
            std::memcpy(image.data() + group->desAddr[i], font.constData() + group->srcAddr[i],
                        size_t(group->srcSize[i]));
        }
        QFile out(set.dir(*group) + QLatin1String("/plain-") + QLatin1String(group->imageName));
        if (!out.open(QIODevice::WriteOnly) || out.write(image) != image.size())
            qFatal("plain assembly could not write");
    }
}

void BM_PlainAssembly(benchmark::State &state)
{
    const Inputs &set = inputs(state.range(0));
    countHeap(state, [&] { plainAssembly(set); });
    for (auto _ : state)
        plainAssembly(set);
    state.SetBytesProcessed(state.iterations() * outputBytes(set));
}

// Case 3: the base copy alone.
void BM_CopyFile(benchmark::State &state)
{
    const qint64 size = state.range(0);
    const QString source = workDir().path() + QStringLiteral("/copy-source-%1").arg(size);
    const QString destination = workDir().path() + QStringLiteral("/copy-destination");
    if (!QFile::exists(source))
        SampleSet::writePatternFile(source, QStringLiteral("base"), size);
    const auto copy = [&] {
        CopyResult copied = copyFileInBlocks(source, destination);
        if (copied.status != CopyStatus::Copied || !copied.file->commit())
            qFatal("the base copy failed");
    };
    countHeap(state, copy);
    for (auto _ : state)
        copy();
    state.SetBytesProcessed(state.iterations() * size);
    QFile::remove(destination);
}

// Medians of several repetitions: file I/O times on a shared machine are noisy.
void configure(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_GenerateRun)->Arg(0)->Arg(64 * MiB)->Apply(configure);
BENCHMARK(BM_PlainAssembly)->Arg(0)->Arg(64 * MiB)->Apply(configure);
BENCHMARK(BM_CopyFile)->Arg(2 * MiB)->Arg(64 * MiB)->Arg(256 * MiB)->Apply(configure);

// Keeps each run's time and counters for the summary that follows the table.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    struct Result
    {
        double realTime;
        double allocs;
        double peak;
    };
    std::map<std::string, Result> results;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        std::vector<Run> shown;
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (median || single) {
                results[run.run_name.function_name + '/' + run.run_name.args] = {
                    run.GetAdjustedRealTime(), run.counters.at("allocs"), run.counters.at("peak_heap_B")
                };
                shown.push_back(run);
            }
        }
        ConsoleReporter::ReportRuns(shown);
    }
};

bool flat(const SummaryReporter &reporter, const std::string &small, const std::string &large)
{
    const auto &a = reporter.results.at(small), &b = reporter.results.at(large);
    return b.allocs <= a.allocs && b.peak <= a.peak;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {}); // no trace
    if (!workDir().isValid()) {
        std::cerr << "cannot create a working folder\n";
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto &r = reporter.results;
    const auto has = [&](const char *name) { return r.count(name) != 0; };
    std::cout << '\n';
    if (has("BM_GenerateRun/0") && has("BM_PlainAssembly/0")) {
        const double ratio = r.at("BM_GenerateRun/0").realTime
                / r.at("BM_PlainAssembly/0").realTime;
        std::cout << "generate run / plain assembly (medians): " << ratio << "x (target 1.5x or less): "
                  << (ratio <= 1.5 ? "met" : "MISSED") << '\n';
    }
    if (has("BM_GenerateRun/0") && has("BM_GenerateRun/67108864")) {
        std::cout << "generate run heap, sample bases vs 64 MiB bases: "
                  << (flat(reporter, "BM_GenerateRun/0", "BM_GenerateRun/67108864")
                              ? "flat"
                              : "GROWS")
                  << '\n';
    }
    if (has("BM_CopyFile/2097152") && has("BM_CopyFile/268435456")) {
        std::cout << "copy heap, 2 MiB vs 256 MiB: "
                  << (flat(reporter, "BM_CopyFile/2097152", "BM_CopyFile/268435456")
                              ? "flat"
                              : "GROWS")
                  << '\n';
    }
    return 0;
}
