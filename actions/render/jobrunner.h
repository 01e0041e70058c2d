#ifndef JOBRUNNER_H
#define JOBRUNNER_H

#include <functional>

// Runs job(0) to job(count - 1) on up to `workers` threads (the calling
// one among them), each taking the next job in the order given when it is
// done with one, and returns when all are done. A job must leave its
// result in a place of its own, so that what comes out does not depend on
// which thread ran it or when. One worker runs the jobs in turn, on the
// calling thread.
void runJobs(int count, int workers, const std::function<void(int)> &job);

// One worker per core the system reports.
int workersForCores();

#endif // JOBRUNNER_H
