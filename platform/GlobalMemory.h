// Movable global memory blocks: the container of packed DIBs and of the pak
// reader's working storage. A handle names a block; its bytes are reachable
// only between GlobalLock and GlobalUnlock, which keep a lock count.
//
// Decisions: a zero-byte request fails (callers rely on it: an entry of 14
// bytes or less yields no picture); GMEM_ZEROINIT zero-fills; the block never
// moves, so a lock is only bookkeeping. Allocations and locks are fallible
// operations of the fault-injection hook. GlobalBlockCount() lets tests prove
// that nothing is left behind.
#pragma once

#include "platform/WinTypes.h"

struct GlobalBlock;
typedef GlobalBlock* HGLOBAL;

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)

// NULL on failure (zero bytes, out of memory, injected fault).
HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
// The block's first byte, or NULL (bad handle, injected fault). Counts a lock.
LPVOID GlobalLock(HGLOBAL hMem);
// Drops one lock; non-zero while the block is still locked afterwards.
BOOL GlobalUnlock(HGLOBAL hMem);
// The block's size in bytes; 0 for NULL.
SIZE_T GlobalSize(HGLOBAL hMem);
// Number of locks held on the block.
UINT GlobalLockCount(HGLOBAL hMem);
// Frees the block whatever its lock count; returns NULL (success).
HGLOBAL GlobalFree(HGLOBAL hMem);

// Blocks currently allocated in the process (for leak checks in tests).
long GlobalBlockCount();
