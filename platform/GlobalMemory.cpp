#include "platform/GlobalMemory.h"

#include "platform/FaultInjection.h"

#include <atomic>
#include <cstdlib>
#include <new>

struct GlobalBlock {
    SIZE_T size;
    UINT locks;
    BYTE* bytes;
};

namespace {
// Atomic: frames may be decoded on several threads at once.
std::atomic<long> g_blocks{0};
} // namespace

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
    if (dwBytes == 0 || fault::ShouldFail())
        return NULL;
    // calloc maps large blocks straight from the kernel, already zero, so the
    // zero fill costs nothing extra on the frame-loading path.
    void* bytes = (uFlags & GMEM_ZEROINIT) ? std::calloc(1, dwBytes) : std::malloc(dwBytes);
    if (bytes == NULL)
        return NULL;
    GlobalBlock* block = new (std::nothrow) GlobalBlock{dwBytes, 0, static_cast<BYTE*>(bytes)};
    if (block == NULL) {
        std::free(bytes);
        return NULL;
    }
    ++g_blocks;
    return block;
}

LPVOID GlobalLock(HGLOBAL hMem) {
    if (hMem == NULL || fault::ShouldFail())
        return NULL;
    ++hMem->locks;
    return hMem->bytes;
}

BOOL GlobalUnlock(HGLOBAL hMem) {
    if (hMem == NULL || hMem->locks == 0)
        return FALSE;
    --hMem->locks;
    return hMem->locks != 0;
}

SIZE_T GlobalSize(HGLOBAL hMem) {
    return hMem ? hMem->size : 0;
}

UINT GlobalLockCount(HGLOBAL hMem) {
    return hMem ? hMem->locks : 0;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
    if (hMem != NULL) {
        std::free(hMem->bytes);
        delete hMem;
        --g_blocks;
    }
    return NULL;
}

long GlobalBlockCount() {
    return g_blocks;
}
