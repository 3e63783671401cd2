#include "platform/FaultInjection.h"

#include <atomic>

namespace fault {
namespace {
// Atomic: frames may be decoded on several threads at once.
std::atomic<long> g_countdown{0};
std::atomic<bool> g_triggered{false};
} // namespace

void FailNth(long k) {
    g_countdown = k > 0 ? k : 0;
    g_triggered = false;
}

bool ShouldFail() {
    long c = g_countdown.load();
    while (c > 0) {
        if (g_countdown.compare_exchange_weak(c, c - 1)) {
            if (c != 1)
                return false;
            g_triggered = true;
            return true;
        }
    }
    return false;
}

bool Triggered() {
    return g_triggered;
}

} // namespace fault
