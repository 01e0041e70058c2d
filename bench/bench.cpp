// What a generate run costs, against a lower bound for writing the same
// bytes, and what the base copy costs as files grow. Heap figures come from
// counting every allocation of one run outside the timed loop.
#include "actions/files/copyfile.h"
#include "actions/files/writeset.h"
#include "actions/glyphs/slotinspector.h"
#include "actions/images/fontfiles.h"
#include "actions/images/fontimagebuilder.h"
#include "bench/benchsupport.h"
#include "bench/heapcounter.h"
#include "model/fontslots.h"
#include "tools/sampleset.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include <map>
#include <memory>
#include <unistd.h>

namespace {

// Measures five kinds of work on prepared files and prints how they compare. A case first gets its
// files from caches keyed by base size, then runs its work once under countHeap, then repeats the
// same work in the timed loop, so preparing files is in neither figure. SummaryReporter picks the
// aggregates out of what the library reports and stores them under a text key of function name and
// argument. Once all cases have run, main looks those keys up to print ratios and heap verdicts,
// so a renamed case or a changed argument must be changed there too.
constexpr qint64 MiB = 1024 * 1024;

// A sample set whose base images are `baseSize` bytes (0: the real sizes).
struct Inputs
{
    QString root;
    QString smallFiles[smallSlotCount];
    QString largeFiles[largeSlotCount];

    QString dir(const FontGroup &group) const { return root + QLatin1Char('/') + QLatin1String(group.name); }
    // Unlike dir(), this adds no separator between the root and the group's path.
    QString base(const FontGroup &group) const { return root + group.basePath(); }
    const QString *files(const FontGroup &group) const
    {
        // The group is told by its name alone: whatever is not "small" gets the large group's
        // files.
        return group.name == QLatin1String("small") ? smallFiles : largeFiles;
    }
};

// Builds the set for a base size on first use and hands back the same object afterwards. The
// library calls a benchmark function several times, and the files are written only once. The
// address stays fixed for the whole process, which assemblyFor needs, as it uses it as a key.
const Inputs &inputs(qint64 baseSize)
{
    static std::map<qint64, std::unique_ptr<Inputs>> sets;
    auto &set = sets[baseSize];
    if (!set) {
        // The number is padded to twelve digits: 0 gives "set-000000000000" and 64 MiB gives
        // "set-000067108864". Paths of different length could make the heap peaks that flat()
        // compares differ for no other reason.
        set.reset(new Inputs);
        // Names of one length, so that path strings weigh the same in every set.
        set->root = workDir().path() + QStringLiteral("/set-%1").arg(baseSize, 12, 10, QLatin1Char('0'));
        const QString error = SampleSet::write(set->root);
        if (!error.isEmpty())
            qFatal("%s", qPrintable(error));
        // The sample set already has bases of the real sizes, so size 0 leaves them alone; a
        // larger size writes both bases anew over them.
        if (baseSize > 0) {
            for (const FontGroup *group : fontGroups()) {
                const QString error = SampleSet::writePatternFile(set->base(*group), group->baseFileName(), baseSize);
                if (!error.isEmpty())
                    qFatal("%s", qPrintable(error));
            }
        }
        findFontFiles(smallGroup(), set->dir(smallGroup()), set->smallFiles);
        findFontFiles(largeGroup(), set->dir(largeGroup()), set->largeFiles);
    }
    return *set;
}

// Both BM_GenerateRun and BM_LowerBound report throughput over this count, so their rates can be
// compared directly.
qint64 outputBytes(const Inputs &set)
{
    return QFileInfo(set.base(smallGroup())).size() + QFileInfo(set.base(largeGroup())).size();
}

// Case 1: a whole generate run of both groups, as the window's button does it.
void generateRun(const Inputs &set)
{
    // A new builder for each run, so that making it is part of the measured cost and nothing is
    // carried over from the run before.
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

// Case 2: a lower bound for writing the same bytes with the same guarantee
// (each image replaced atomically): every byte needed is read once, straight
// to its place in one buffer per image allocated before timing, and each
// image is written once.
struct Assembly
{
    QByteArray buffers[2]; // large image, small image
};

// Allocates the two buffers the first time a set is seen and returns them unchanged on later
// calls, so lowerBound neither allocates nor clears them while timed. Index 0 is the large image
// and 1 the small one, the order in which lowerBound's loop picks its groups.
Assembly &assemblyFor(const Inputs &set)
{
    static std::map<const Inputs *, Assembly> assemblies;
    Assembly &assembly = assemblies[&set];
    for (int g = 0; g < 2; ++g) {
        const qint64 size = QFileInfo(set.base(g == 0 ? largeGroup() : smallGroup())).size();
        // The bytes are left uninitialized, which is sound only as long as lowerBound fills the
        // whole buffer: the slots up to the group's extent, the base from there to the end.
        if (assembly.buffers[g].size() != size)
            assembly.buffers[g] = QByteArray(int(size), Qt::Uninitialized);
    }
    return assembly;
}

// Reads `length` bytes from `offset` straight into the caller's memory, which must have room for
// them. A short read counts as failure, so a file that ends early cannot leave old bytes in the
// image unnoticed.
bool readExactly(const QString &path, qint64 offset, char *to, qint64 length)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.seek(offset) && file.read(to, length) == length;
}

void lowerBound(const Inputs &set, Assembly &assembly)
{
    for (int g = 0; g < 2; ++g) {
        const FontGroup &group = g == 0 ? largeGroup() : smallGroup();
        QByteArray &image = assembly.buffers[g];
        char *bytes = image.data();
        // The base only where no slot covers it.
        if (!readExactly(set.base(group), group.extent, bytes + group.extent, image.size() - group.extent))
            qFatal("lower bound: cannot read %s", qPrintable(set.base(group)));
        for (int i = 0; i < group.slotCount; ++i) {
            // A slot's slice starts at sourceOffset in its font file but at imageOffset in the
            // image; mixing up the two would put glyphs in the wrong place.
            if (!readExactly(set.files(group)[i], group.slot(i).sourceOffset, bytes + group.slot(i).imageOffset,
                             group.slot(i).sourceSize))
                qFatal("lower bound: cannot read %s", qPrintable(set.files(group)[i]));
        }
        WriteSet writes;
        // The prefix keeps this output apart from the generated image in the same folder. Under
        // the image's own name it would pass for a finished run in builtImages, which only asks
        // whether the file exists.
        writes.addTarget(set.dir(group) + QLatin1String("/lower-bound-") + QLatin1String(group.imageName));
        if (!writes.check())
            qFatal("lower bound: %s", qPrintable(writes.problem()));
        ReplacingFile out(writes.target(0));
        // The order matters: the target is replaced only by commit(), which is reached only when
        // every byte was written.
        if (!out.open() || out.device().write(image) != image.size() || !out.commit())
            qFatal("lower bound: cannot write");
    }
}

void BM_LowerBound(benchmark::State &state)
{
    const Inputs &set = inputs(state.range(0));
    Assembly &assembly = assemblyFor(set);
    countHeap(state, [&] { lowerBound(set, assembly); });
    for (auto _ : state)
        lowerBound(set, assembly);
    state.SetBytesProcessed(state.iterations() * outputBytes(set));
}

// Case 3: the base copy alone.
void BM_CopyFile(benchmark::State &state)
{
    const qint64 size = state.range(0);
    const QString source = workDir().path() + QStringLiteral("/copy-source-%1").arg(size);
    // One destination serves all sizes. The counted run before the loop creates it, so the timed
    // copies replace an existing file; it is removed at the end, and the next size starts without
    // one.
    const QString destination = workDir().path() + QStringLiteral("/copy-destination");
    if (!QFile::exists(source))
        SampleSet::writePatternFile(source, QStringLiteral("base"), size);
    const auto copy = [&] {
        WriteSet writes;
        writes.addTarget(destination);
        if (!writes.check())
            qFatal("the base copy: %s", qPrintable(writes.problem()));
        CopyResult copied = copyFileTo(source, writes.target(0));
        // The copy alone leaves the destination untouched, so the commit belongs to the measured
        // work.
        if (copied.status != CopyStatus::Copied || !copied.file->commit())
            qFatal("the base copy failed");
    };
    countHeap(state, copy);
    for (auto _ : state)
        copy();
    state.SetBytesProcessed(state.iterations() * size);
    QFile::remove(destination);
}

// Case 4: inspecting both built images, against reading them whole in
// chunks: looking inside is bound by reading.
const Inputs &builtImages(qint64 baseSize)
{
    // Makes the inspecting cases independent of the order of cases: if a filter left out the
    // generate run, the images are built here, before anything is counted or timed. One image is
    // enough to ask for, since a run is given both groups.
    const Inputs &set = inputs(baseSize);
    if (!QFile::exists(set.dir(smallGroup()) + QLatin1String("/ziku.bin")))
        generateRun(set);
    return set;
}

QString imageOf(const Inputs &set, const FontGroup &group)
{
    return set.dir(group) + QLatin1Char('/') + QLatin1String(group.imageName);
}

void inspectImages(const Inputs &set)
{
    // One inspector for both images, so its chunk buffer and open file are reused from slot to
    // slot; one per slot would add allocations and opens to the figure.
    SlotInspector inspector;
    for (const FontGroup *group : { &largeGroup(), &smallGroup() }) {
        for (const SlotSource &source : imageSlots(*group, imageOf(set, *group))) {
            SlotReport report;
            QString error;
            if (!inspector.inspect(source, &report, &error))
                qFatal("inspect: %s", qPrintable(error));
            // Keeps the compiler from dropping work whose result nothing else uses.
            benchmark::DoNotOptimize(report.empty);
        }
    }
}

void readImages(const Inputs &set)
{
    // The same chunk size as the inspector's, so that the two cases differ by the looking and not
    // by the size of the reads. Being static, it adds nothing to the heap count.
    static char chunk[64 * 1024];
    for (const FontGroup *group : { &largeGroup(), &smallGroup() }) {
        QFile file(imageOf(set, *group));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read the image");
        while (file.read(chunk, sizeof chunk) > 0) { }
    }
}

qint64 imageBytes(const Inputs &set)
{
    return QFileInfo(imageOf(set, smallGroup())).size() + QFileInfo(imageOf(set, largeGroup())).size();
}

void BM_Inspect(benchmark::State &state)
{
    const Inputs &set = builtImages(state.range(0));
    countHeap(state, [&] { inspectImages(set); });
    for (auto _ : state)
        inspectImages(set);
    state.SetBytesProcessed(state.iterations() * imageBytes(set));
}

void BM_ReadImages(benchmark::State &state)
{
    const Inputs &set = builtImages(state.range(0));
    countHeap(state, [&] { readImages(set); });
    for (auto _ : state)
        readImages(set);
    state.SetBytesProcessed(state.iterations() * imageBytes(set));
}

// The argument becomes part of the result's key: 64 * MiB is 67108864, so main looks for
// "BM_GenerateRun/67108864".
BENCHMARK(BM_GenerateRun)->Arg(0)->Arg(64 * MiB)->Apply(configure);
BENCHMARK(BM_LowerBound)->Arg(0)->Arg(64 * MiB)->Apply(configure);
BENCHMARK(BM_Inspect)->Arg(0)->Arg(64 * MiB)->Apply(configure);
BENCHMARK(BM_ReadImages)->Arg(0)->Arg(64 * MiB)->Apply(configure);
BENCHMARK(BM_CopyFile)->Arg(2 * MiB)->Arg(64 * MiB)->Arg(256 * MiB)->Apply(configure);

// Keeps each case's median, fastest and slowest time and its counters for
// the summary that follows the table.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    struct Result
    {
        double median = 0, min = 0, max = 0; // milliseconds
        double allocs = 0, peak = 0;
    };
    std::map<std::string, Result> results;

    explicit SummaryReporter(OutputOptions options)
        : ConsoleReporter(options)
    {
    }

    // Passes on only the median, min and max rows, so single repetitions and other aggregates stay
    // out of the table. It relies on the cases being configured to compute these three; a case
    // without them gets no result, and main skips its lines.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        std::vector<Run> shown;
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Aggregate)
                continue;
            // Only name and argument form the key, without run options such as repetitions. A
            // benchmark with no argument keeps the slash, as in "BM_RenderBound/".
            Result &result = results[run.run_name.function_name + '/' + run.run_name.args];
            // This is in the run's own time unit, so the "ms" printed later holds only for cases
            // configured in milliseconds.
            const double time = run.GetAdjustedRealTime();
            if (run.aggregate_name == "median") {
                result.median = time;
                // at() throws when a counter is absent, so any benchmark that reports a median
                // through this class must set both counters.
                result.allocs = run.counters.at("allocs");
                result.peak = run.counters.at("peak_heap_B");
            } else if (run.aggregate_name == "min") {
                result.min = time;
            } else if (run.aggregate_name == "max") {
                result.max = time;
            } else {
                continue;
            }
            shown.push_back(run);
        }
        ConsoleReporter::ReportRuns(shown);
    }
};

// The same allocations, and a peak that moves by less than 1 KiB: what the
// larger files add is not the heap's (a file name's random part may be).
bool flat(const SummaryReporter &reporter, const std::string &small, const std::string &large)
{
    // at() throws for an unknown key, so callers check both with has() first. The test is
    // one-sided: using less also counts as flat. With a peak of 100000 bytes for the small case,
    // the large one may reach 101024.
    const auto &a = reporter.results.at(small), &b = reporter.results.at(large);
    return b.allocs <= a.allocs && b.peak <= a.peak + 1024;
}

void printCase(const SummaryReporter::Result &r, const char *name)
{
    std::printf("%-38s median %8.2f ms   (min %8.2f, max %8.2f)\n", name, r.median, r.min, r.max);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Messages raised while cases run cannot land inside the table or cost terminal output. qFatal
    // still ends the process once the handler returns.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {}); // no trace
    if (!workDir().isValid()) {
        std::cerr << "cannot create a working folder\n";
        return 1;
    }
    // Takes the library's own options out of the arguments, among them the filter. Any case may
    // therefore have no result, which is why each line below is printed only after a check.
    benchmark::Initialize(&argc, argv);
    // Colour only on a terminal: piped into a file or a log, plain text.
    const bool terminal = isatty(fileno(stdout));
    SummaryReporter reporter(terminal ? benchmark::ConsoleReporter::OO_ColorTabular
                                      : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto &r = reporter.results;
    const auto has = [&](const char *name) { return r.count(name) != 0; };
    std::cout << '\n';
    const struct
    {
        const char *key;
        const char *name;
    } cases[] = { { "BM_GenerateRun/0", "generate run, sample sizes" },
                  { "BM_LowerBound/0", "lower bound, sample sizes" },
                  { "BM_GenerateRun/67108864", "generate run, 64 MiB bases" },
                  { "BM_LowerBound/67108864", "lower bound, 64 MiB bases" } };
    for (const auto &c : cases) {
        if (has(c.key))
            printCase(r.at(c.key), c.name);
    }
    for (const char *size : { "0", "67108864" }) {
        const std::string generate = std::string("BM_GenerateRun/") + size;
        const std::string bound = std::string("BM_LowerBound/") + size;
        if (!r.count(generate) || !r.count(bound))
            continue;
        const auto &g = r.at(generate), &b = r.at(bound);
        // The range sets the fastest of one against the slowest of the other, the widest the
        // repetitions allow. A run of median 30, min 24, max 36 against a bound of 20, 18, 24
        // prints 1.50x, from 1.00x to 2.00x. Comparing with a std::string compares the text, not
        // the pointers.
        std::printf("generate run / lower bound, %s: %.2fx (medians; %.2fx to %.2fx over the repetitions)\n",
                    size == std::string("0") ? "sample sizes" : "64 MiB bases", g.median / b.median, g.min / b.max,
                    g.max / b.min);
    }
    if (has("BM_Inspect/0") && has("BM_ReadImages/0")) {
        const auto &i = r.at("BM_Inspect/0"), &b = r.at("BM_ReadImages/0");
        printCase(i, "inspect, both sample images");
        printCase(b, "read, both sample images");
        std::printf("inspect / read, sample images: %.2fx (medians; %.2fx to %.2fx over the repetitions)\n",
                    i.median / b.median, i.min / b.max, i.max / b.min);
    }
    if (has("BM_Inspect/0") && has("BM_Inspect/67108864")) {
        std::cout << "inspect heap, sample images vs images of 64 MiB bases: "
                  << (flat(reporter, "BM_Inspect/0", "BM_Inspect/67108864") ? "flat" : "GROWS") << '\n';
    }
    if (has("BM_GenerateRun/0") && has("BM_GenerateRun/67108864")) {
        std::cout << "generate run heap, sample bases vs 64 MiB bases: "
                  << (flat(reporter, "BM_GenerateRun/0", "BM_GenerateRun/67108864") ? "flat" : "GROWS") << '\n';
    }
    if (has("BM_Render/1") && has("BM_RenderBound/")) {
        const auto &g = r.at("BM_Render/1"), &b = r.at("BM_RenderBound/");
        printCase(g, "render, all ten font files");
        printCase(b, "FreeType only, the same glyphs");
        std::printf("render / FreeType only: %.2fx (medians; %.2fx to %.2fx over the repetitions)\n",
                    g.median / b.median, g.min / b.max, g.max / b.min);
        if (has("BM_RenderBoundAsDrawn/")) {
            const auto &d = r.at("BM_RenderBoundAsDrawn/");
            printCase(d, "FreeType, each glyph as drawn");
            std::printf("render / FreeType as drawn: %.2fx (medians; %.2fx to %.2fx over the repetitions)\n",
                        g.median / d.median, g.min / d.max, g.max / d.min);
        }
    }
    // Within 4 KiB: the reports of the ten files are kept, the glyphs are not.
    if (has("BM_Render/0") && has("BM_Render/1")) {
        const auto &one = r.at("BM_Render/0"), &all = r.at("BM_Render/1");
        // Only the peak is judged here, not the number of allocations as in flat(). If c48 alone
        // peaks at 500 KiB, all ten may reach 504 KiB and still be called flat.
        std::printf("render peak heap: c48 alone %.0f KiB, all ten font files %.0f KiB: %s\n", one.peak / 1024,
                    all.peak / 1024, all.peak <= one.peak + 4096 ? "flat" : "GROWS");
    }
    // The keys are 2 MiB and 256 MiB in bytes; the 64 MiB copy appears in the table only.
    if (has("BM_CopyFile/2097152") && has("BM_CopyFile/268435456")) {
        std::cout << "copy heap, 2 MiB vs 256 MiB: "
                  << (flat(reporter, "BM_CopyFile/2097152", "BM_CopyFile/268435456") ? "flat" : "GROWS") << '\n';
    }
    // A "GROWS" verdict is only printed and does not change the exit status.
    return 0;
}
