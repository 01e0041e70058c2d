/*
 * Gives the benchmarks one shared working folder and one set of measuring rules, so that figures
 * from different cases can be compared.
 */
#include "bench/benchsupport.h"

#include <QDir>

#include <algorithm>

// A memory-backed folder when there is one, so the figures measure the code
// rather than the disk.
QTemporaryDir &workDir()
{
    // Created on the first call and removed with its contents at normal exit.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                     ? QStringLiteral("/dev/shm/typeloom-bench-XXXXXX")
                                     : QDir::tempPath() + QStringLiteral("/typeloom-bench-XXXXXX"));
    return dir;
}

void configure(benchmark::internal::Benchmark *benchmark)
{
    // Wall time, since file work also waits; only the statistics over five repetitions are
    // reported.
    benchmark->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->ComputeStatistics("min",
                                [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })
            ->ComputeStatistics("max",
                                [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); });
}
