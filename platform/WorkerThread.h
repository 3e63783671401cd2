// Plain worker threads for the few jobs that run in parallel (decoding the
// frames before the first paint). One header, a POSIX half (std::thread)
// and a Windows half (CreateThread: the 32-bit cross compiler's thread
// model has no std::thread); the build compiles its own system's half.
// Plain types only, so that the Windows half's system header never meets
// the platform layer's own names.
#pragma once

typedef void* WorkerHandle;

// Starts fn(arg) on a new thread with a modest stack; NULL when the system
// cannot start one.
WorkerHandle StartWorker(void (*fn)(void*), void* arg);

// Waits for the thread to end and releases it. NULL does nothing.
void JoinWorker(WorkerHandle hWorker);

// The processors this process may run on, at least 1.
unsigned GetProcessorCount();
