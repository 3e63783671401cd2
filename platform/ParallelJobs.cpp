// CJobRun and RunJobs: each thread takes the next job number from one
// shared counter until none is left.
#include "platform/ParallelJobs.h"

#include "platform/WorkerThread.h"

void CJobRun::Work(void* pRun) {
    CJobRun& run = *static_cast<CJobRun*>(pRun);
    for (size_t i; (i = run.m_next.fetch_add(1)) < run.m_count;)
        run.m_job(i);
}

void CJobRun::Start(size_t nJobs, unsigned nWorkers, std::function<void(size_t)> job) {
    Finish();
    // Room for every handle before any thread starts: a push that failed
    // after its thread had started would lose the thread, which would go on
    // using this object after it is gone.
    const size_t want = nWorkers < nJobs ? nWorkers : nJobs;
    m_workers.reserve(want);
    m_next = 0;
    m_count = nJobs;
    m_job = std::move(job);
    for (size_t t = 0; t < want; ++t) {
        WorkerHandle h = StartWorker(Work, this);
        if (h != nullptr)
            m_workers.push_back(h);
    }
}

void CJobRun::Finish() {
    if (m_job)
        Work(this);
    for (WorkerHandle h : m_workers)
        JoinWorker(h);
    m_workers.clear();
    m_job = nullptr;
}

void RunJobs(size_t nJobs, unsigned nThreads, const std::function<void(size_t)>& job) {
    CJobRun run;
    run.Start(nJobs, nThreads > 0 ? nThreads - 1 : 0, job);
    run.Finish();
}
