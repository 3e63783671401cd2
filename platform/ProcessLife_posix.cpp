#include "platform/ProcessLife.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

unsigned long CurrentProcessId() {
    return static_cast<unsigned long>(::getpid());
}

bool ProcessHasEnded(unsigned long pid) {
    // Signal 0 checks only; EPERM means it runs under another user.
    const pid_t p = static_cast<pid_t>(pid);
    if (p <= 0 || static_cast<unsigned long>(p) != pid)
        return false;
    return ::kill(p, 0) == -1 && errno == ESRCH;
}
