// Section pixel memory on Windows: the heap, zeroed (see SectionMemory.h).
#include "platform/gdi/SectionMemory.h"

#include <cstdlib>

namespace gdi {

void* AllocSectionBits(size_t bytes) {
    return std::calloc(1, bytes);
}

void FreeSectionBits(void* bits, size_t) {
    std::free(bits);
}

} // namespace gdi
