#pragma once
// One offscreen GL context (540 x 960) for a whole benchmark program, made on first use; null
// where none can be made, so the GL benchmarks can skip.
#include <memory>
#include <string>

#include "engine/platform/Window.h"

inline engine::PlatformWindow* BenchOffscreenWindow() {
    static std::unique_ptr<engine::PlatformWindow> window;
    static bool tried = false;
    if (!tried) {
        tried = true;
        engine::WindowConfig cfg;
        cfg.offscreen = true;
        std::string err;
        window = engine::PlatformWindow::Create(cfg, &err);
    }
    return window.get();
}
