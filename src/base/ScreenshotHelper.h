#pragma once
// Development screenshots (the S key): numbered PNG files in a "Screenshots" folder next to
// the game's assets folder.
#include <string>

namespace game {

class ScreenshotHelper {
public:
    // Asks the renderer for the next free "screenshot_<n>.png"; answers its path, or "" when
    // the folder cannot be made.
    static std::string Capture();
    // The file name stem, e.g. "/home/me/lightstroke/Screenshots/screenshot".
    static std::string BaseName();
};

}  // namespace game
