#include "engine/platform/App.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Rumble.h"
#include "engine/platform/FrameLimiter.h"
#include "engine/platform/Servers.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/serialize/SceneDump.h"

namespace engine {

namespace {

const char* ModeName(AppMode m) {
    switch (m) {
        case AppMode::Windowed: return "windowed";
        case AppMode::Offscreen: return "offscreen";
        case AppMode::Headless: return "headless";
    }
    return "?";
}

// A data folder that cannot hold the save file would run a whole session that keeps nothing.
bool UsableDataFolder(const std::string& dir, std::string* why) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec)) {
        *why = ec ? ec.message() : "not a folder";
        return false;
    }
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        *why = "cannot write there";
        return false;
    }
    return true;
}

}  // namespace

int RunApp(const AppOptions& options, const AppHooks& hooks) {
    // The window (and its GL context) outlives the engine, whose renderer frees GL objects.
    std::unique_ptr<PlatformWindow> window;
    if (options.mode != AppMode::Headless) {
        WindowConfig wc;
        wc.offscreen = options.mode == AppMode::Offscreen;
        wc.width = options.width;
        wc.height = options.height;
        std::string err;
        window = PlatformWindow::Create(wc, &err);
        if (!window) {
            std::fprintf(stderr, "%s: no %s GL context: %s\n", options.program.c_str(),
                         ModeName(options.mode), err.c_str());
            return 2;
        }
        Screen::SetSize(window->drawableWidth(), window->drawableHeight());
    } else {
        Screen::SetSize(options.width, options.height);
    }

    EngineConfig config;
    // Headless and offscreen runs step a simulated clock, so they give the same frames every
    // time; a window follows the wall clock.
    config.simulatedFrameSeconds = options.mode == AppMode::Windowed ? 0.0 : 1.0 / 60.0;
    config.dataDir = options.dataDir;
    if (std::string why; !config.dataDir.empty() && !UsableDataFolder(config.dataDir, &why)) {
        std::fprintf(stderr, "lightstroke: --data-dir '%s' cannot be used: %s\n", config.dataDir.c_str(),
                     why.c_str());
        return 2;
    }
    if (config.dataDir.empty() && window) config.dataDir = PlatformPreferencePath();
    // Headless runs are reproducible by default; a player's run is not.
    config.seed = options.seed.value_or(
        options.mode == AppMode::Headless ? 0u : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    Engine engine(config);
    // The rumble device goes before the window does, which shuts SDL down.
    struct RumbleRelease {
        ~RumbleRelease() { Rumble::SetDevice(nullptr); }
    } rumbleRelease;
    // The display can go away under a windowed game (the X server ends): the game is told, as
    // a phone tells an app that goes to the background, and the preferences are written.
    struct DisplayLossSave {
        DisplayLossSave(Engine& engine, const std::string& program) {
            SetDisplayLostHandler([&engine, program] {
                std::fprintf(stderr, "%s: the display connection was lost; saving and ending\n",
                             program.c_str());
                engine.NotifyApplicationPause(true);
                Prefs::Save();
            });
        }
        ~DisplayLossSave() { SetDisplayLostHandler({}); }
    } displayLossSave(engine, options.program);
    if (!InstallServers(engine, {.mode = options.mode, .inputScript = options.inputFile})) return 2;
    if (window)
        Debug::LogFormat("{}: {} mode, {} x {} pixels, {}", options.program, ModeName(options.mode),
                         Screen::width(), Screen::height(), window->contextDescription());
    if (hooks.registerTypes) hooks.registerTypes(engine);

    std::string scene = options.scene.empty() ? ProjectSettings::Get().firstScene : options.scene;
    if (!engine.scenes().SceneExists(scene)) {
        std::string known;
        for (auto& s : engine.scenes().AvailableScenes()) known += (known.empty() ? "" : ", ") + s;
        std::fprintf(stderr, "%s: unknown scene '%s' (scenes: %s)\n", options.program.c_str(), scene.c_str(),
                     known.c_str());
        return 2;
    }
    engine.scenes().LoadScene(scene);
    Application::SetTargetFrameRate(ProjectSettings::Get().targetFrameRate);

    RenderSystem* renderer = engine.GetSystem<RenderSystem>();
    // The screenshot frame: --at-frame, else the last of --frames, else the frame the run ends on.
    const int shotFrame = options.screenshot.empty() ? -1
                          : options.screenshotFrame > 0 ? options.screenshotFrame
                                                        : options.frames;
    bool shotRequested = false;
    // The dump frame, like the screenshot's: --at-frame, else the last of --frames, else the end.
    const int dumpFrame = options.sceneDump.empty() ? -1
                          : options.screenshotFrame > 0 ? options.screenshotFrame
                                                        : options.frames;
    bool dumped = false;
    auto dumpScene = [&] {
        std::string err;
        dumped = true;
        if (!WriteSceneDump(options.sceneDump, err)) {
            std::fprintf(stderr, "%s: the scene dump %s was not written: %s\n", options.program.c_str(),
                         options.sceneDump.c_str(), err.c_str());
            return false;
        }
        return true;
    };
    bool dumpFailed = false;
    FrameLimiter limiter;
    bool paused = false;
    int frames = 0;
    while ((options.frames < 0 || frames < options.frames) && !Application::isQuitting()) {
        if (window) {
            const PumpResult ev = window->PumpEvents();
            if (ev.quit) break;
            if (ev.resized) Screen::SetSize(window->drawableWidth(), window->drawableHeight());
            if (ev.enteredBackground && !paused) {
                paused = true;
                engine.NotifyApplicationPause(true);
            } else if (ev.enteredForeground && paused) {
                paused = false;
                engine.NotifyApplicationPause(false);
            }
            if (paused) {
                // Nothing runs in the background; wake up now and then for the way back.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                continue;
            }
        }
        if (shotFrame == frames + 1 && renderer) {
            renderer->RequestScreenshot(options.screenshot);
            shotRequested = true;
        }
        engine.RunFrame();
        ++frames;
        if (frames == dumpFrame && !dumpScene()) dumpFailed = true;
        if (window) {
            window->Present();
            if (options.mode == AppMode::Windowed) {
                // Vsync paces the loop when the display runs at the target rate; the limiter
                // covers the rest (no vsync, faster displays, lower targets).
                const int target = Application::targetFrameRate();
                const bool vsyncPaces = window->vsync() && target > 0 && window->refreshRate() > 0 &&
                                        window->refreshRate() <= target + 1;
                limiter.SetTarget(vsyncPaces ? 0 : target);
                limiter.Wait();
            }
        }
    }
    if (!options.screenshot.empty() && !shotRequested && renderer) {
        // The run ended before the screenshot frame: take the picture of where it ended.
        renderer->RequestScreenshot(options.screenshot);
        renderer->RenderFrame();
    }
    // The run ended before the dump frame: dump where it ended.
    if (!options.sceneDump.empty() && !dumped && !dumpScene()) dumpFailed = true;
    std::printf("%s: %d frames, %.3f simulated seconds\n", options.program.c_str(), frames,
                Time::realtimeSinceStartupAsDouble());
    if (!options.screenshot.empty() && renderer && renderer->screenshotsWritten() == 0) {
        std::fprintf(stderr, "%s: the screenshot %s was not written\n", options.program.c_str(),
                     options.screenshot.c_str());
        return 1;
    }
    return dumpFailed ? 1 : 0;
}

}  // namespace engine
