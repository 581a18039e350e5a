#pragma once
// Runs the game: creates the engine for the chosen mode, plugs in the servers, loads the
// first scene and drives frames until the game quits or the frame budget is used.
#include <functional>

#include "engine/platform/CommandLine.h"

namespace engine {

class Engine;

struct AppHooks {
    // Registers the game's component types (called once the engine exists).
    std::function<void(Engine&)> registerTypes;
};

// The process exit code: 0 on a normal end, 2 for a bad start (unknown scene …).
int RunApp(const AppOptions& options, const AppHooks& hooks);

}  // namespace engine
