// Runs a set of independent jobs on a few threads: started in the
// background, finished with the caller's help.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

// Jobs job(0) .. job(nJobs - 1), taken in increasing order from one shared
// counter. Start puts up to nWorkers threads on them and returns at once;
// Finish has the calling thread take what is left, then waits for the
// workers. A thread that cannot be started leaves its share to the others,
// so every job runs even when none can be started. Jobs must not throw.
class CJobRun {
public:
    CJobRun() = default;
    CJobRun(const CJobRun&) = delete;
    CJobRun& operator=(const CJobRun&) = delete;
    ~CJobRun() { Finish(); }

    void Start(size_t nJobs, unsigned nWorkers, std::function<void(size_t)> job);
    void Finish();

private:
    static void Work(void* pRun);

    std::atomic<size_t> m_next{0};
    size_t m_count = 0;
    std::function<void(size_t)> m_job;
    std::vector<void*> m_workers;
};

// Runs job(i) for every i in [0, nJobs) on up to nThreads threads, the
// calling thread among them, and returns when all have run.
void RunJobs(size_t nJobs, unsigned nThreads, const std::function<void(size_t)>& job);
