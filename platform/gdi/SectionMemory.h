// Pixel memory of DIB sections.
//
// A launcher holds up to 257 full-screen frames, all made while its window
// is created; on a virtual machine the first touch of each fresh 4 KiB page
// costs more than decoding the frame into it. Large sections are therefore
// carved from regions mapped with transparent huge pages, where one fault
// brings in 2 MiB.
//
// Decisions:
// - The memory handed out is zero, as a fresh section's pixels must be:
//   never-touched region memory is zero already; a region emptied and used
//   again is cleared only up to where it had been written.
// - Small sections (and every section in sanitizer builds, so that the
//   checker sees their bounds) come from the heap.
// - A region goes back to the system as soon as its last section is freed,
//   except the one being carved, which is kept for the next sections.
// - Regions are the POSIX half's (SectionMemory_posix.cpp); on Windows
//   (SectionMemory_win32.cpp) everything comes from the heap.
#pragma once

#include <cstddef>

namespace gdi {

// `bytes` zero bytes (bytes > 0), or NULL when no memory can be had.
void* AllocSectionBits(size_t bytes);
// Frees memory of AllocSectionBits with the size it was asked for; NULL is ignored.
void FreeSectionBits(void* bits, size_t bytes);

} // namespace gdi
