// glibc: large blocks from the heaps rather than from fresh mappings, and
// heaps trimmed only when tens of MiB lie free at their top. Other C
// libraries are left as they are.
#include "platform/HeapTuning.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepFreedBlocksForReuse() {
#if defined(__GLIBC__)
    static bool done = false;
    if (done)
        return;
    done = true;
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}
