// Worker threads on POSIX systems: std::thread; the processor count from
// the process's affinity where the system has one (a container or taskset
// may allow fewer processors than the machine has).
#include "platform/WorkerThread.h"

#include <new>
#include <system_error>
#include <thread>
#if defined(__linux__)
#include <sched.h>
#endif

WorkerHandle StartWorker(void (*fn)(void*), void* arg) {
    try {
        return new std::thread(fn, arg);
    } catch (const std::system_error&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void JoinWorker(WorkerHandle hWorker) {
    if (hWorker == nullptr)
        return;
    std::thread* t = static_cast<std::thread*>(hWorker);
    t->join();
    delete t;
}

unsigned GetProcessorCount() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? n : 1;
}
