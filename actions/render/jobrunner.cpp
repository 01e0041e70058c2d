#include "actions/render/jobrunner.h"

#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

void runJobs(int count, int workers, const std::function<void(int)> &job)
{
    std::atomic<int> next { 0 };
    auto work = [&]() {
        for (int index = next++; index < count; index = next++)
            job(index);
    };
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 1; i < qMin(workers, count); ++i) {
        threads.emplace_back(QThread::create(work));
        threads.back()->start();
    }
    work();
    for (const std::unique_ptr<QThread> &thread : threads)
        thread->wait();
    // wait() hands each worker's results over through a lock inside Qt;
    // every worker also took from `next` after its last job, so reading it
    // here states the same hand-over where ThreadSanitizer can see it (Qt
    // is built without it), whichever worker finished before its wait().
    next.load(std::memory_order_acquire);
}

int workersForCores()
{
    return qMax(1, QThread::idealThreadCount());
}
