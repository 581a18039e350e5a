#pragma once
// The window (or offscreen surface) with its GL context, and the platform's event pump. Made
// only by the windowed and offscreen modes; headless runs never create one.
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct WindowConfig {
    bool offscreen = false;  // SDL's offscreen driver with EGL: real GL, no window, no X server
    int width = 540;         // in window points (the drawable may be larger on high-DPI screens)
    int height = 960;
    std::string title;  // empty: Application::productName()
    bool vsync = true;
};

struct PumpResult {
    bool quit = false;               // the window was closed
    bool enteredBackground = false;  // minimised, hidden, or the phone app went away
    bool enteredForeground = false;
    bool resized = false;

    // Of a hide and a show in the same pump, the later one holds (a page hidden and shown
    // again between two frames is in the foreground).
    void SetBackground(bool background) {
        enteredBackground = background;
        enteredForeground = !background;
    }
};

class PlatformWindow {
public:
    // Null with *error set when there is no display, no GL ES 3.0, or SDL fails.
    static std::unique_ptr<PlatformWindow> Create(const WindowConfig& config, std::string* error);
    virtual ~PlatformWindow() = default;

    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;
    // Hands input events to Input and reports what the app loop must act on.
    virtual PumpResult PumpEvents() = 0;
    // Shows the frame (waits for the display when vsync is on).
    virtual void Present() = 0;
    virtual bool vsync() const = 0;
    // Hz of the display, 0 when unknown (offscreen).
    virtual int refreshRate() const = 0;
    // "glversion | renderer" for the log.
    virtual std::string contextDescription() const = 0;
};

// The folder SDL gives for the game's data ($XDG_DATA_HOME/<productName>/ on Linux), or ""
// when SDL cannot tell.
std::string PlatformPreferencePath();

// Called once, on the main thread, when the connection to the display is lost (the X server
// ended while the game ran): the last moment to save. Nothing can be drawn or read after it, so
// the process then ends with exit code 0. An empty function removes the handler.
void SetDisplayLostHandler(std::function<void()> handler);

// How many windows or offscreen surfaces were made since start-up (tests).
int PlatformWindowsCreated();

}  // namespace engine
