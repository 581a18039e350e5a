#pragma once
// Whether the platform runs threads of our own. A browser page does not: threads there need
// cross-origin isolation headers that an ordinary static host does not send, so the web build
// does everything on the main thread.
namespace engine {

#ifdef __EMSCRIPTEN__
inline constexpr bool kPlatformHasThreads = false;
#else
inline constexpr bool kPlatformHasThreads = true;
#endif

}  // namespace engine
