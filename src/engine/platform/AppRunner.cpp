#include "engine/platform/AppRunner.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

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
#include "engine/platform/Servers.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/serialize/SceneDump.h"

namespace engine {

namespace {

const char* ModeName(AppMode m) {
    switch (m) {
        case AppMode::Windowed:
            return "windowed";
        case AppMode::Offscreen:
            return "offscreen";
        case AppMode::Headless:
            return "headless";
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

AppRunner::AppRunner(AppOptions options, AppHooks hooks)
    : m_Options(std::move(options)), m_Hooks(std::move(hooks)) {}

AppRunner::~AppRunner() {
    if (m_Engine) {
        SetDisplayLostHandler({});
        // The rumble device goes before the window does, which shuts SDL down.
        Rumble::SetDevice(nullptr);
    }
    m_Engine.reset();
    m_Window.reset();
}

int AppRunner::Start() {
    const AppOptions& options = m_Options;
    if (options.mode != AppMode::Headless) {
        WindowConfig wc;
        wc.offscreen = options.mode == AppMode::Offscreen;
        wc.width = options.width;
        wc.height = options.height;
        std::string err;
        m_Window = PlatformWindow::Create(wc, &err);
        if (!m_Window) {
            std::fprintf(stderr, "%s: no %s GL context: %s\n", options.program.c_str(),
                         ModeName(options.mode), err.c_str());
            return 2;
        }
        Screen::SetSize(m_Window->drawableWidth(), m_Window->drawableHeight());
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
    if (config.dataDir.empty() && m_Window) config.dataDir = PlatformPreferencePath();
    // Headless runs are reproducible by default; a player's run is not.
    config.seed = options.seed.value_or(
        options.mode == AppMode::Headless
            ? 0u
            : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    m_Engine = std::make_unique<Engine>(config);
    Engine& engine = *m_Engine;
    // The display can go away under a windowed game (the X server ends): the game is told, as
    // a phone tells an app that goes to the background, and the preferences are written.
    SetDisplayLostHandler([&engine, program = options.program] {
        std::fprintf(stderr, "%s: the display connection was lost; saving and ending\n", program.c_str());
        engine.NotifyApplicationPause(true);
        Prefs::Save();
    });
    if (!InstallServers(
            engine,
            {.mode = options.mode, .inputScript = options.inputFile, .inputRecord = options.recordFile}))
        return 2;
    if (m_Window)
        Debug::LogFormat("{}: {} mode, {} x {} pixels, {}", options.program, ModeName(options.mode),
                         Screen::width(), Screen::height(), m_Window->contextDescription());
    if (m_Hooks.registerTypes) m_Hooks.registerTypes(engine);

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

    m_Renderer = engine.GetSystem<RenderSystem>();
    // The screenshot frame: --at-frame, else the last of --frames, else the frame the run ends on.
    m_ShotFrame = options.screenshot.empty()    ? -1
                  : options.screenshotFrame > 0 ? options.screenshotFrame
                                                : options.frames;
    // The dump frame, like the screenshot's: --at-frame, else the last of --frames, else the end.
    m_DumpFrame = options.sceneDump.empty()     ? -1
                  : options.screenshotFrame > 0 ? options.screenshotFrame
                                                : options.frames;
    return 0;
}

bool AppRunner::DumpScene() {
    std::string err;
    m_Dumped = true;
    if (!WriteSceneDump(m_Options.sceneDump, err)) {
        std::fprintf(stderr, "%s: the scene dump %s was not written: %s\n", m_Options.program.c_str(),
                     m_Options.sceneDump.c_str(), err.c_str());
        return false;
    }
    return true;
}

FrameStep AppRunner::Frame() {
    if ((m_Options.frames >= 0 && m_Frames >= m_Options.frames) || Application::isQuitting())
        return FrameStep::Ended;
    if (m_Window) {
        const PumpResult ev = m_Window->PumpEvents();
        if (ev.quit) return FrameStep::Ended;
        if (ev.resized) Screen::SetSize(m_Window->drawableWidth(), m_Window->drawableHeight());
        if (ev.enteredBackground)
            SetInBackground(true);
        else if (ev.enteredForeground)
            SetInBackground(false);
        if (m_Paused) return FrameStep::Paused;
    }
    if (m_ShotFrame == m_Frames + 1 && m_Renderer) {
        m_Renderer->RequestScreenshot(m_Options.screenshot);
        m_ShotRequested = true;
    }
    m_Engine->RunFrame();
    ++m_Frames;
    if (m_Frames == m_DumpFrame && !DumpScene()) m_DumpFailed = true;
    if (m_Window) m_Window->Present();
    return FrameStep::Ran;
}

void AppRunner::SetInBackground(bool background) {
    if (background == m_Paused || !m_Engine) return;
    m_Paused = background;
    m_Engine->NotifyApplicationPause(background);
}

void AppRunner::Pace() {
    if (!m_Window || m_Options.mode != AppMode::Windowed) return;
    // Vsync paces the loop when the display runs at the target rate; the limiter covers the
    // rest (no vsync, faster displays, lower targets).
    const int target = Application::targetFrameRate();
    const bool vsyncPaces = m_Window->vsync() && target > 0 && m_Window->refreshRate() > 0 &&
                            m_Window->refreshRate() <= target + 1;
    m_Limiter.SetTarget(vsyncPaces ? 0 : target);
    m_Limiter.Wait();
}

int AppRunner::Finish() {
    const std::string& shot = m_Options.screenshot;
    if (!shot.empty() && !m_ShotRequested && m_Renderer) {
        // The run ended before the screenshot frame: take the picture of where it ended.
        m_Renderer->RequestScreenshot(shot);
        m_Renderer->RenderFrame();
    }
    // The run ended before the dump frame: dump where it ended.
    if (!m_Options.sceneDump.empty() && !m_Dumped && !DumpScene()) m_DumpFailed = true;
    std::printf("%s: %d frames, %.3f simulated seconds\n", m_Options.program.c_str(), m_Frames,
                Time::realtimeSinceStartupAsDouble());
    if (!shot.empty() && m_Renderer && m_Renderer->screenshotsWritten() == 0) {
        std::fprintf(stderr, "%s: the screenshot %s was not written\n", m_Options.program.c_str(),
                     shot.c_str());
        return 1;
    }
    return m_DumpFailed ? 1 : 0;
}

}  // namespace engine
