// Counting the instructions this thread retires in user mode, for
// benchmarks that report instructions per byte beside their times (a count
// that the machine's load does not move). One header, a POSIX half (Linux
// perf events) and a Windows half (no counter); the build compiles its own
// system's half.
#pragma once

#include <cstdint>

class CInstructionCounter {
public:
    // Opens the counter; IsAvailable() says whether the system gave one
    // (a kernel setting or a container may refuse it).
    CInstructionCounter();
    ~CInstructionCounter();
    CInstructionCounter(const CInstructionCounter&) = delete;
    CInstructionCounter& operator=(const CInstructionCounter&) = delete;

    bool IsAvailable() const { return m_fd >= 0; }
    // Instructions retired by this thread since the counter was opened; 0
    // without a counter.
    uint64_t Read() const;

private:
    int m_fd = -1;
};
