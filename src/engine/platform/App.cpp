#include "engine/platform/App.h"

#include <chrono>
#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

int RunApp(const AppOptions& options, const AppHooks& hooks) {
    if (options.mode != AppMode::Headless) {
        std::fprintf(stderr, "lightstroke: only --headless runs are available in this build\n");
        return 2;
    }
    EngineConfig config;
    config.simulatedFrameSeconds = 1.0 / 60.0;
    config.dataDir = options.dataDir;
    // Headless runs are reproducible by default; a player's run is not.
    config.seed = options.seed.value_or(
        options.mode == AppMode::Headless ? 0u : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    Engine engine(config);
    if (hooks.registerTypes) hooks.registerTypes(engine);

    std::string scene = options.scene.empty() ? ProjectSettings::Get().firstScene : options.scene;
    if (!engine.scenes().SceneExists(scene)) {
        std::string known;
        for (auto& s : engine.scenes().AvailableScenes()) known += (known.empty() ? "" : ", ") + s;
        std::fprintf(stderr, "lightstroke: unknown scene '%s' (scenes: %s)\n", scene.c_str(), known.c_str());
        return 2;
    }
    engine.scenes().LoadScene(scene);
    Application::SetTargetFrameRate(ProjectSettings::Get().targetFrameRate);

    int frames = 0;
    while ((options.frames < 0 || frames < options.frames) && !Application::isQuitting()) {
        engine.RunFrame();
        ++frames;
    }
    std::printf("lightstroke: %d frames, %.3f simulated seconds\n", frames, Time::realtimeSinceStartupAsDouble());
    return 0;
}

}  // namespace engine
