// Deterministic failure of fallible platform operations, for tests.
//
// Every memory-block allocation and every lock counts as one fallible
// operation (a test's own operator new may count too). Arming the hook with k
// makes the k-th such operation from now fail once; the hook then disarms
// itself. A test walks k = 1, 2, ... until an operation runs with no failure
// triggered, and so proves that every failure path releases what it took.
#pragma once

namespace fault {

// Arm: the k-th fallible operation from now fails (k >= 1); 0 disarms.
void FailNth(long k);

// Called by each fallible operation: true when this one must fail.
bool ShouldFail();

// True once the armed failure has been delivered since the last FailNth.
bool Triggered();

} // namespace fault
