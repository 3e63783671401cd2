// POSIX half of ShellOpen: no system call opens a document; the hand-off
// starts the desktop's opener program itself.

#include "platform/ShellOpen.h"

#include <cerrno>

intptr_t ShellOpen(const std::string& target) {
    (void)target;
    errno = ENOSYS;
    return -1;
}
