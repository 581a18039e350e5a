#pragma once
// The program's flags. Configuration of the game itself lives in content and preferences;
// these are for desktop runs, tests and demos.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class AppMode { Windowed, Offscreen, Headless };

struct AppOptions {
    AppMode mode = AppMode::Windowed;
    int frames = -1;  // -1: until the game quits
    std::string scene;  // empty: the first scene of the project settings
    std::string dataDir;
    std::optional<uint32_t> seed;
    std::string screenshot;
    int screenshotFrame = -1;  // --at-frame: the frame of the screenshot and the scene dump
    std::string sceneDump;     // --dump-scene FILE
    std::string inputFile;
    int width = 540;
    int height = 960;
};

enum class ParseResult { Run, Help, Error };

// Fills `options`; on an error `message` says what was wrong.
ParseResult ParseCommandLine(const std::vector<std::string>& args, AppOptions& options, std::string& message);
std::string UsageText();

}  // namespace engine
