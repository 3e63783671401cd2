// Instructions retired, from Linux perf events (user mode, this thread).
// Other POSIX systems have no counter here.
#include "platform/InstructionCounter.h"

#if defined(__linux__)
#include <cstring>
#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

CInstructionCounter::CInstructionCounter() {
#if defined(__linux__)
    perf_event_attr attr;
    // Fields left zero take the kernel's defaults; in particular the counter is not created
    // disabled, so it counts from the open on.
    std::memset(&attr, 0, sizeof attr);
    attr.type = PERF_TYPE_HARDWARE;
    attr.size = sizeof attr;
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    // Pid 0 with CPU -1 follows the calling thread across processors. A refusal returns -1, which
    // IsAvailable reports as no counter.
    m_fd = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
#endif
}

CInstructionCounter::~CInstructionCounter() {
#if defined(__linux__)
    if (m_fd >= 0)
        close(m_fd);
#endif
}

uint64_t CInstructionCounter::Read() const {
#if defined(__linux__)
    uint64_t count = 0;
    if (m_fd >= 0 && read(m_fd, &count, sizeof count) == static_cast<ssize_t>(sizeof count))
        return count;
#endif
    return 0;
}
