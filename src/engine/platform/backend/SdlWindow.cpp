// SDL window and GL context. The offscreen mode selects SDL's "offscreen" video driver, which
// makes an EGL pbuffer surface: GL runs (on the GPU or Mesa's software rasteriser) with no
// window system at all.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/input/backend/SdlInput.h"
#include "engine/platform/Window.h"
#include "engine/platform/backend/web/CanvasFit.h"
#include "engine/render/backend/gles/GlApi.h"

namespace engine {

namespace {

int g_WindowsCreated = 0;

std::function<void()>& DisplayLostHandler() {
    static std::function<void()> handler;
    return handler;
}

// Xlib calls this when the display connection breaks and exits the process if it returns, in
// the middle of whatever call noticed it. Run the game's last save, then end here.
int OnDisplayConnectionLost(void*) {
    static bool entered = false;
    if (entered) std::_Exit(0);  // the save itself touched the display
    entered = true;
    if (DisplayLostHandler()) DisplayLostHandler()();
    std::exit(0);
}

// SDL loads Xlib itself; hook our handler into the copy it loaded.
void WatchTheX11Connection() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) != "x11") return;
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return;
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler")))
        set(OnDisplayConnectionLost);
    dlclose(xlib);
}

class SdlWindow final : public PlatformWindow {
public:
    // SDL video and the GL library stay loaded until the process ends: unloading the GL driver
    // turns its own allocations into leaks the sanitizer build reports.
    ~SdlWindow() override {
        if (m_Context) SDL_GL_DeleteContext(m_Context);
        if (m_Window) SDL_DestroyWindow(m_Window);
    }

    bool Open(const WindowConfig& cfg, std::string* error) {
        m_Offscreen = cfg.offscreen;
        // Over any SDL_VIDEODRIVER in the environment: offscreen must never open a window.
        if (cfg.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // Phones: a touch does not also send mouse events; Input makes the mouse from the
        // first touch itself.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            *error = std::string("cannot start SDL video") + (cfg.offscreen ? " (offscreen driver)" : "") +
                     ": " + SDL_GetError();
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        static bool libraryHeld = false;
        if (!libraryHeld) libraryHeld = SDL_GL_LoadLibrary(nullptr) == 0;  // one reference we never drop
        Uint32 flags = SDL_WINDOW_OPENGL;
        if (!cfg.offscreen) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        const std::string title = cfg.title.empty() ? Application::productName() : cfg.title;
        int width = cfg.width, height = cfg.height;
#ifdef __EMSCRIPTEN__
        CanvasBoxSize(&width, &height);  // a page's canvas has the size of its box
#endif
        m_Window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                    height, flags);
        if (!m_Window) {
            *error = std::string("cannot create the window: ") + SDL_GetError();
            return false;
        }
        m_Context = SDL_GL_CreateContext(m_Window);
        if (!m_Context) {
            *error = std::string("cannot create a GL ES 3.0 context: ") + SDL_GetError();
            return false;
        }
        SDL_GL_MakeCurrent(m_Window, m_Context);
        WatchTheX11Connection();
        if (gles::ContextGlVersion() < 30) {
            *error = "the GL context is older than ES 3.0";
            return false;
        }
        m_Vsync = false;
        if (cfg.vsync && !cfg.offscreen) {
            // Adaptive vsync first, then plain vsync; the app loop limits the rate otherwise.
            m_Vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
        } else {
            SDL_GL_SetSwapInterval(0);
        }
#ifdef __EMSCRIPTEN__
        FitCanvasToBox(m_Window);
#endif
        ++g_WindowsCreated;
        ResetSdlInput();
        if (!cfg.offscreen) DetectSdlTouchSupport();
        return true;
    }

    int drawableWidth() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(m_Window, &w, &h);
        return w;
    }
    int drawableHeight() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(m_Window, &w, &h);
        return h;
    }

    PumpResult PumpEvents() override {
        PumpResult r;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    r.quit = true;
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                case SDL_APP_DIDENTERBACKGROUND:
                    r.SetBackground(true);
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    r.SetBackground(false);
                    break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_HIDDEN:
                            r.SetBackground(true);
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_SHOWN:
                            r.SetBackground(false);
                            break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                        case SDL_WINDOWEVENT_RESIZED:
                            r.resized = true;
                            break;
                        case SDL_WINDOWEVENT_CLOSE:
                            r.quit = true;
                            break;
                        default:
                            break;
                    }
                    break;
                default:
                    break;
            }
            FeedSdlEventToInput(e);
        }
#ifdef __EMSCRIPTEN__
        if (FitCanvasToBox(m_Window)) r.resized = true;
#endif
        return r;
    }

    void Present() override {
        SDL_GL_SwapWindow(m_Window);
    }
    bool vsync() const override {
        return m_Vsync;
    }
    int refreshRate() const override {
        if (m_Offscreen) return 0;
        SDL_DisplayMode mode;
        const int display = SDL_GetWindowDisplayIndex(m_Window);
        if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) return mode.refresh_rate;
        return 0;
    }
    std::string contextDescription() const override {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        return std::string(version ? version : "?") + " | " + (renderer ? renderer : "?") + " | " +
               SDL_GetCurrentVideoDriver();
    }

private:
    SDL_Window* m_Window = nullptr;
    SDL_GLContext m_Context = nullptr;
    bool m_Vsync = false;
    bool m_Offscreen = false;
};

}  // namespace

std::unique_ptr<PlatformWindow> PlatformWindow::Create(const WindowConfig& config, std::string* error) {
    auto w = std::make_unique<SdlWindow>();
    std::string err;
    if (!w->Open(config, &err)) {
        if (error) *error = err;
        return nullptr;
    }
    return w;
}

#ifndef __EMSCRIPTEN__  // a page has its own (backend/web/BrowserStorage.cpp)
std::string PlatformPreferencePath() {
    char* p = SDL_GetPrefPath("", Application::productName().c_str());
    if (!p) return {};
    std::string path = p;
    SDL_free(p);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}
#endif

int PlatformWindowsCreated() {
    return g_WindowsCreated;
}

void SetDisplayLostHandler(std::function<void()> handler) {
    DisplayLostHandler() = std::move(handler);
}

}  // namespace engine
