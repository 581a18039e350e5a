/*
 * Builds the input system from the options and hands it to the engine. A script that fails to load
 * only turns the result false; recording, rumble and the system itself are still set up.
 */
#include "engine/input/InputInstall.h"

#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Rumble.h"
#include "engine/input/backend/SdlRumble.h"

namespace engine {
namespace {

// Before every other system: the frame's input is there when anything looks.
constexpr int kInputSystemOrder = -1000;

}  // namespace

bool InstallInput(Engine& engine, const InputOptions& options) {
    auto system = std::make_unique<InputSystem>();
    bool ok = true;
    if (!options.scriptPath.empty()) {
        std::string error;
        if (auto script = ScriptedInput::Load(options.scriptPath, &error)) {
            system->SetScript(std::move(*script));
        } else {
            Debug::LogError(error);
            ok = false;
        }
    }
    if (!options.recordPath.empty()) system->StartRecording(options.recordPath);
    if (options.rumble) {
        if (auto device = OpenSdlRumbleDevice()) {
            Debug::LogFormat("input: rumble on {}", device->description());
            Rumble::SetDevice(std::move(device));
        }
    }
    // Passes ownership on and leaves `system` null, so the script and the recording have to be set
    // up before this.
    engine.AddSystem(std::move(system), kInputSystemOrder);
    return ok;
}

}  // namespace engine
