#include "platform/FaultInjection.h"

namespace fault {
namespace {
long g_countdown = 0;
bool g_triggered = false;
} // namespace

void FailNth(long k) {
    g_countdown = k > 0 ? k : 0;
    g_triggered = false;
}

bool ShouldFail() {
    if (g_countdown == 0)
        return false;
    if (--g_countdown == 0) {
        g_triggered = true;
        return true;
    }
    return false;
}

bool Triggered() { return g_triggered; }

} // namespace fault
