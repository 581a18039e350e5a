#include "engine/core/FreeMemory.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void ReturnFreeMemoryToSystem() {
#if defined(__GLIBC__)
    // Freed chunks inside the heap stay resident; only its top is given back on its own.
    malloc_trim(0);
#endif
}

}  // namespace engine
