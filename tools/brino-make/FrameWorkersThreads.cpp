/*
 * Runs the work on the caller and n - 1 extra threads, then joins them.
 */
#include "tools/brino-make/FrameWorkers.h"

#include <algorithm>
#include <thread>
#include <vector>

void RunOnWorkers(unsigned nMax, const std::function<void()>& work) {
    // hardware_concurrency may return 0, hence the minimum of one.
    const unsigned n = std::max(1u, std::min(nMax, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < n; ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
}
