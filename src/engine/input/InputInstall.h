#pragma once
// Plugs input into an engine. In a window the platform hands SDL's events to
// FeedSdlEventToInput (backend/SdlInput.h); a scripted input file works in every mode.
#include <string>

namespace engine {

class Engine;

struct InputOptions {
    std::string scriptPath;  // --input FILE; empty: none
    std::string recordPath;  // --record FILE; empty: none
    bool rumble = false;     // look for a game controller or haptic device to rumble (windowed runs)
};

// False when the script cannot be used: the reason is logged as an error and the engine runs
// without it (a caller that needs the script stops there).
bool InstallInput(Engine& engine, const InputOptions& options = {});

}  // namespace engine
