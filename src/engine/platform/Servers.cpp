#include "engine/platform/Servers.h"

#include "engine/animation/AnimationInstall.h"
#include "engine/audio/AudioInstall.h"
#include "engine/input/InputInstall.h"
#include "engine/physics/PhysicsInstall.h"
#include "engine/render/RenderInstall.h"
#include "engine/ui/UIInstall.h"

namespace engine {

namespace {

RenderMode ToRenderMode(AppMode m) {
    switch (m) {
        case AppMode::Windowed:
            return RenderMode::Windowed;
        case AppMode::Offscreen:
            return RenderMode::Offscreen;
        case AppMode::Headless:
            return RenderMode::Headless;
    }
    return RenderMode::Headless;
}

}  // namespace

bool InstallServers(Engine& engine, const ServerOptions& options) {
    bool ok = InstallRender(engine, ToRenderMode(options.mode));
    // Offscreen runs step a simulated clock, which a sound device would not follow.
    InstallAudio(engine, /*headless=*/options.mode != AppMode::Windowed);
    // Only a window looks for a controller to rumble.
    ok = InstallInput(engine, {.scriptPath = options.inputScript,
                               .recordPath = options.inputRecord,
                               .rumble = options.mode == AppMode::Windowed}) &&
         ok;
    InstallPhysics(engine);
    InstallAnimation(engine);
    InstallUI(engine);
    return ok;
}

}  // namespace engine
