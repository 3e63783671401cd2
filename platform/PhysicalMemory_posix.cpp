// The machine's physical memory on POSIX systems: pages times page size.
#include "platform/PhysicalMemory.h"

#include <unistd.h>

uint64_t GetPhysicalMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}
