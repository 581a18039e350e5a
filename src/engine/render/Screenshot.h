#pragma once
// PNG files from RGBA pixels (top row first), and the game-facing capture call.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Written whole or not at all (through a temporary file).
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
              std::string* error);

class ScreenCapture {
public:
    // Writes the current frame to `path` as PNG once it is drawn. Headless runs log a warning
    // and write nothing.
    static void CaptureScreenshot(const std::string& path);
};

}  // namespace engine
