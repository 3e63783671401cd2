// Section pixel memory on POSIX: huge-page regions carved in order, heap
// for the rest and for every section of a sanitizer build. The policy is in
// SectionMemory.h.
#include "platform/gdi/SectionMemory.h"

#include "platform/WinTypes.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define BRINO_SECTION_HEAP_ONLY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define BRINO_SECTION_HEAP_ONLY 1
#endif
#endif

#if !defined(BRINO_SECTION_HEAP_ONLY)
#include <sys/mman.h>
#define BRINO_SECTION_REGIONS 1
#endif

namespace gdi {

#if BRINO_SECTION_REGIONS

namespace {

const size_t kHugePage = size_t(2) << 20;
// Sections below this size come from the heap: they touch few pages.
const size_t kMinRegionSection = size_t(64) << 10;
// A region holds about fifty 640x480 frames; a section too large for one
// gets a region of its own, rounded up to whole huge pages.
const size_t kRegionBytes = size_t(16) << 20;
// The region's record and each section's header take one such unit.
const size_t kUnit = 64;

struct Region {
    size_t size;  // bytes mapped, from the region's first byte
    size_t used;  // carved so far
    size_t dirty; // below this, memory may have been written
    long live;    // sections not yet freed
};

// Precedes each section: the region it was carved from.
struct ChunkHeader {
    Region* region;
};

std::mutex g_lock;
Region* g_current = NULL; // the region being carved

size_t RoundUp(size_t n, size_t to) {
    return (n + to - 1) / to * to;
}

// A region of `size` bytes (a multiple of kHugePage) aligned to a huge page.
Region* MapRegion(size_t size) {
    const size_t span = size + kHugePage;
    void* p = mmap(NULL, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return NULL;
    const uintptr_t start = reinterpret_cast<uintptr_t>(p);
    const uintptr_t base = (start + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    if (base > start)
        munmap(p, base - start);
    if (start + span > base + size)
        munmap(reinterpret_cast<void*>(base + size), start + span - (base + size));
    madvise(reinterpret_cast<void*>(base), size, MADV_HUGEPAGE); // a hint: may be refused
    Region* r = reinterpret_cast<Region*>(base);
    r->size = size;
    r->used = kUnit;
    r->dirty = kUnit;
    r->live = 0;
    return r;
}

void UnmapRegion(Region* r) {
    munmap(r, r->size);
}

// Carves `need` bytes (header included) from r, zeroing what was written before.
void* Carve(Region* r, size_t need) {
    BYTE* at = reinterpret_cast<BYTE*>(r) + r->used;
    if (r->used < r->dirty)
        std::memset(at, 0, (r->dirty < r->used + need ? r->dirty : r->used + need) - r->used);
    r->used += need;
    ++r->live;
    reinterpret_cast<ChunkHeader*>(at)->region = r;
    return at + kUnit;
}

} // namespace

void* AllocSectionBits(size_t bytes) {
    if (bytes < kMinRegionSection)
        return std::calloc(1, bytes);
    const size_t need = kUnit + RoundUp(bytes, kUnit);
    std::lock_guard<std::mutex> hold(g_lock);
    if (need > kRegionBytes - kUnit) {
        Region* own = MapRegion(RoundUp(kUnit + need, kHugePage));
        return own ? Carve(own, need) : NULL;
    }
    if (g_current == NULL || g_current->used + need > g_current->size) {
        Region* fresh = MapRegion(kRegionBytes);
        if (fresh == NULL)
            return NULL;
        if (g_current != NULL && g_current->live == 0)
            UnmapRegion(g_current);
        g_current = fresh;
    }
    return Carve(g_current, need);
}

void FreeSectionBits(void* bits, size_t bytes) {
    if (bits == NULL)
        return;
    if (bytes < kMinRegionSection) {
        std::free(bits);
        return;
    }
    std::lock_guard<std::mutex> hold(g_lock);
    Region* r = reinterpret_cast<ChunkHeader*>(static_cast<BYTE*>(bits) - kUnit)->region;
    if (--r->live != 0)
        return;
    if (r == g_current) {
        // Kept for the next sections; what was written is cleared as it is reused.
        if (r->dirty < r->used)
            r->dirty = r->used;
        r->used = kUnit;
    } else {
        UnmapRegion(r);
    }
}

#else

void* AllocSectionBits(size_t bytes) {
    return std::calloc(1, bytes);
}

void FreeSectionBits(void* bits, size_t) {
    std::free(bits);
}

#endif

} // namespace gdi
