#pragma once
// One run of the game split into its start, its frames and its end, so that a blocking loop
// (desktop) or the browser (one call per animation frame) can drive it the same way.
#include <chrono>
#include <memory>

#include "engine/platform/App.h"
#include "engine/platform/FrameLimiter.h"

namespace engine {

class PlatformWindow;
class RenderSystem;

// What one turn of the loop did.
enum class FrameStep {
    Ran,     // a frame ran (and was shown)
    Paused,  // the app is in the background: events only, no frame
    Ended,   // the game quit, the window closed or the frame budget is used: call Finish
};

class AppRunner {
public:
    AppRunner(AppOptions options, AppHooks hooks);
    ~AppRunner();
    AppRunner(const AppRunner&) = delete;
    AppRunner& operator=(const AppRunner&) = delete;

    // Opens the window, makes the engine, loads the first scene: 0 when frames may start,
    // else the process exit code.
    int Start();
    // One turn of the loop: the platform's events, then a frame unless the app is paused.
    FrameStep Frame();
    // The app went to the background or came back (also from the platform's own events).
    void SetInBackground(bool background);
    // After a frame that ran: the windowed run's wait for the next frame's time when vsync
    // does not pace it (a browser paces frames itself and never calls this).
    void Pace();
    // After the last frame: a screenshot still owed, the summary line; the process exit code.
    int Finish();

    int frames() const { return m_Frames; }
    Engine* engine() const { return m_Engine.get(); }
    bool paused() const { return m_Paused; }

private:
    AppOptions m_Options;
    AppHooks m_Hooks;
    // The window (and its GL context) outlives the engine, whose renderer frees GL objects.
    std::unique_ptr<PlatformWindow> m_Window;
    std::unique_ptr<Engine> m_Engine;
    RenderSystem* m_Renderer = nullptr;
    FrameLimiter m_Limiter;
    // Writes the scene dump; false (reported) when it could not.
    bool DumpScene();

    int m_ShotFrame = -1;
    bool m_ShotRequested = false;
    int m_DumpFrame = -1;
    bool m_Dumped = false;
    bool m_DumpFailed = false;
    bool m_Paused = false;
    int m_Frames = 0;
};

// Drives a started runner to its end and gives the exit code: a blocking loop on the desktop;
// in a browser the page's animation frames drive it and this returns at once with 0.
int DriveApp(std::unique_ptr<AppRunner> runner);

}  // namespace engine
