#include "common/core/FreedMemory.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace circ {

void releaseFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void returnFreedMemoryAsItGoes() {
#if defined(__GLIBC__)
  // Fixed bounds also end the allocator's raising them.
  mallopt(M_MMAP_THRESHOLD, int(kMappedBlockBytes));
  mallopt(M_TRIM_THRESHOLD, int(kKeptFreeBytes));
#endif
}

}  // namespace circ
