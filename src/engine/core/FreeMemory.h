#pragma once

namespace engine {

// Hands the pages the allocator holds free back to the system, so that memory a level let go
// of stops counting as resident until something needs it again. Costs a walk of the heap's
// free lists: for moments like a scene change, not for every frame.
void ReturnFreeMemoryToSystem();

}  // namespace engine
