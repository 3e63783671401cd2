/*
 * The array and nothrow forms of new end in the one throwing operator new, so a single check
 * decides whether an allocation fails; memory comes from malloc and goes back through free.
 */
#include "tests/pak/FailingNew.h"

#include "platform/FaultInjection.h"

#include <cstdlib>
#include <new>

namespace failing_new {
namespace {
bool g_enabled = false;
}
void Enable() {
    g_enabled = true;
}
void Disable() {
    g_enabled = false;
}
} // namespace failing_new

void* operator new(std::size_t n) {
    if (failing_new::g_enabled && fault::ShouldFail())
        throw std::bad_alloc();
    // malloc(0) may return null, which would look like a failure, so zero bytes ask for one.
    void* p = std::malloc(n != 0 ? n : 1);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void* operator new[](std::size_t n) {
    return ::operator new(n);
}

void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    // An exception leaving a noexcept function would end the program.
    try {
        return ::operator new(n);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return ::operator new(n, std::nothrow);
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
