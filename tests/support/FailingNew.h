// A replacement for the global operator new of the test programs that walk
// failures: while enabled, every heap allocation is a fallible operation of
// the platform's fault hook, as the allocator fails when memory runs out.
// Every form goes through the plain one, so the GDI's nothrow allocations
// fail (with NULL) as well. It also counts the allocations still live, so a
// walk can prove that a failure path frees what it took.
//
// Linked as objects (brino_failing_new) into the programs that use it: a
// replacement allocator must not depend on the linker picking it out of an
// archive.
#pragma once

namespace failing_new {

// Heap allocations consult fault::ShouldFail() only between these calls, so
// the test framework's own allocations never consume an armed failure.
void Enable();
void Disable();

// Heap allocations made through this allocator and not yet freed.
long LiveAllocations();

// Enabled for its lifetime.
class Scope {
public:
    Scope() { Enable(); }
    ~Scope() { Disable(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

} // namespace failing_new
