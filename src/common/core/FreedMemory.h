#pragma once
// Memory the program has freed goes back to the system: the allocator keeps freed memory of many
// small blocks (a report's rows and cells) for itself otherwise, and the program stays as large
// as its largest report long after that report's window closed.
#include <cstddef>

namespace circ {

void releaseFreedMemory();

// Blocks this large or larger are mapped for themselves and unmapped when freed.
inline constexpr std::size_t kMappedBlockBytes = std::size_t(32) << 20;
// A thread's free memory at the end of its heap beyond this goes back when a block is freed.
inline constexpr std::size_t kKeptFreeBytes = std::size_t(4) << 20;

// Freed memory of every thread goes back to the system as it is freed, once more than
// kKeptFreeBytes lies free at the end of a thread's heap. Left to itself the allocator raises
// both bounds with the largest block freed so far (to 32 and 64 MB), and releaseFreedMemory trims
// the end of the first thread's heap only: the threads of builds and parallel readings each kept
// up to 64 MB of a report long gone. Set once per process, before its first connection (Db).
void returnFreedMemoryAsItGoes();

}  // namespace circ
