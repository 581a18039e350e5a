#pragma once
// The one place that assembles an engine's servers for a run mode, so the program and the
// test harness run on the same set in the same order.
#include <string>

#include "engine/platform/CommandLine.h"

namespace engine {

class Engine;

struct ServerOptions {
    AppMode mode = AppMode::Headless;
    std::string inputScript;  // scripted input file; empty: none
    std::string inputRecord;  // file that receives the run's input; empty: none
};

// Installs render, audio, input, physics, animation and UI. Windowed and offscreen modes need
// the platform's GL context to be current. False when a server could not start as asked (no
// GL device, an unusable input script): the reason is logged and the rest is installed anyway.
bool InstallServers(Engine& engine, const ServerOptions& options);

}  // namespace engine
