// A replacement for the global operator new of the pak test program: while
// enabled, every heap allocation is a fallible operation of the platform's
// fault hook, so a test can fail the allocation of the reader's CFile object
// or packed buffer like any global block.
#pragma once

namespace failing_new {

// Heap allocations consult fault::ShouldFail() only between these calls, so
// the test framework's own allocations never consume an armed failure.
void Enable();
void Disable();

} // namespace failing_new
