// Operator new for the view tests: while a fault is armed, each allocation
// counts as a fallible operation and the chosen one throws std::bad_alloc,
// as the framework's allocator does when memory runs out.
#include "platform/FaultInjection.h"

#include <cstdlib>
#include <new>

void* operator new(std::size_t n) {
    if (fault::ShouldFail())
        throw std::bad_alloc();
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t n) {
    return operator new(n);
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
