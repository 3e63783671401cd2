// Keeping freed picture-sized blocks for reuse while frames are decoded on
// several threads. One header, a POSIX half and a Windows half; the build
// compiles its own system's half.
#pragma once

// Asks the C library's allocator to keep blocks of a few hundred KiB that
// worker threads free, instead of handing their pages back to the system
// after every frame and faulting them in afresh for the next one (glibc
// trims each thread's heap as soon as a frame's blocks are freed). Affects
// the whole process; idempotent. Does nothing where the allocator needs no
// such hint.
void KeepFreedBlocksForReuse();
