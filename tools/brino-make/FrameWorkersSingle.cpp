/*
 * Calls the work once on the calling thread, ignoring the limit.
 */
#include "tools/brino-make/FrameWorkers.h"

void RunOnWorkers(unsigned, const std::function<void()>& work) {
    work();
}
