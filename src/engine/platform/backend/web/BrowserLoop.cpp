// In a browser the page's animation frames drive the game: one turn of the runner per frame,
// never a blocking loop. A hidden page gets no animation frames; the game is told it went to
// the background at once, so it can save before the tab may be closed.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/AppRunner.h"

namespace engine {
namespace {

AppRunner* g_Runner = nullptr;
std::string g_Scene;       // the active scene of the last frame
double g_SceneSince = -1;  // page time (ms) of the first frame it was active in

void BrowserFrame() {
    const FrameStep step = g_Runner->Frame();
    if (step == FrameStep::Ran) {
        const Scene* scene = g_Runner->engine()->scenes().GetActiveScene();
        const std::string name = scene ? scene->name() : std::string();
        if (name != g_Scene) {
            g_Scene = name;
            g_SceneSince = emscripten_get_now();
        }
    }
    if (step != FrameStep::Ended) return;
    emscripten_cancel_main_loop();
    const int code = g_Runner->Finish();
    delete g_Runner;
    g_Runner = nullptr;
    emscripten_force_exit(code);
}

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (g_Runner) g_Runner->SetInBackground(e->hidden != 0);
    return EM_FALSE;
}

}  // namespace

// What the page shows, for the page and its browser test (Module._lightstroke_...).
extern "C" EMSCRIPTEN_KEEPALIVE int lightstroke_frames() {
    return g_Runner ? g_Runner->frames() : -1;
}
extern "C" EMSCRIPTEN_KEEPALIVE const char* lightstroke_scene() {
    return g_Scene.c_str();
}
extern "C" EMSCRIPTEN_KEEPALIVE double lightstroke_scene_since() {
    return g_SceneSince;
}
extern "C" EMSCRIPTEN_KEEPALIVE int lightstroke_touches() {
    return Input::touchCount();
}

int DriveApp(std::unique_ptr<AppRunner> runner) {
    g_Runner = runner.release();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
    // 0 frames per second: the browser's own rate (requestAnimationFrame). main returns at
    // once and the page keeps running.
    emscripten_set_main_loop(BrowserFrame, 0, EM_FALSE);
    return 0;
}

}  // namespace engine
#endif
