#include "engine/platform/Relaunch.h"

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <unistd.h>
#define LS_CAN_RELAUNCH 1
#endif

#include "engine/core/Debug.h"

namespace engine {

bool RelaunchProgram(char** argv) {
#ifdef LS_CAN_RELAUNCH
    if (!argv || !argv[0]) return false;
    // The running executable itself, whatever the working folder or PATH say now.
    execv("/proc/self/exe", argv);
    Debug::LogError("could not start the program again");
#else
    (void)argv;
#endif
    return false;
}

}  // namespace engine
