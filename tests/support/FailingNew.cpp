// The failing, counting operator new (see FailingNew.h). Everything ends in
// the plain operator new and delete, over malloc and free.
#include "tests/support/FailingNew.h"

#include "platform/FaultInjection.h"

#include <atomic>
#include <cstdlib>
#include <new>

// GCC cannot see that this malloc/free pair is the allocator itself.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace failing_new {
namespace {
bool g_enabled = false;
std::atomic<long> g_live{0};
} // namespace

void Enable() {
    g_enabled = true;
}
void Disable() {
    g_enabled = false;
}
long LiveAllocations() {
    return g_live.load();
}

} // namespace failing_new

void* operator new(std::size_t n) {
    if (failing_new::g_enabled && fault::ShouldFail())
        throw std::bad_alloc();
    void* p = std::malloc(n != 0 ? n : 1);
    if (p == nullptr)
        throw std::bad_alloc();
    ++failing_new::g_live;
    return p;
}
void* operator new[](std::size_t n) {
    return ::operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return ::operator new(n, std::nothrow);
}

void operator delete(void* p) noexcept {
    if (p != nullptr) {
        --failing_new::g_live;
        std::free(p);
    }
}
void operator delete[](void* p) noexcept {
    ::operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept {
    ::operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    ::operator delete(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    ::operator delete(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    ::operator delete(p);
}
