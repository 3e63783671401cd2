// The machine's physical memory on Windows (GlobalMemoryStatusEx). A 32-bit
// program is told the whole machine's memory, not what it can address; the
// launcher bounds its budget by its address space separately.
#include "platform/PhysicalMemory.h"

#include <windows.h>

uint64_t GetPhysicalMemoryBytes() {
    MEMORYSTATUSEX status;
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return 0;
    return status.ullTotalPhys;
}
