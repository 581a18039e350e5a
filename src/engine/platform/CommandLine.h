#pragma once
// The program's flags. Configuration of the game itself lives in content and preferences;
// these are for desktop runs, tests and demos.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class AppMode { Windowed, Offscreen, Headless };

struct AppOptions {
    std::string program = "game";  // the program's name, in its messages
    AppMode mode = AppMode::Windowed;
    int frames = -1;    // -1: until the game quits
    std::string scene;  // empty: the first scene of the project settings
    std::string dataDir;
    std::optional<uint32_t> seed;
    std::string screenshot;
    int screenshotFrame = -1;  // --at-frame: the frame of the screenshot and the scene dump
    std::string sceneDump;     // --dump-scene FILE
    std::string inputFile;
    std::string recordFile;  // --record FILE: the run's input, written in the --input format
    int width = 540;
    int height = 960;
};

enum class ParseResult { Run, Help, Error };

// A flag of the game's own (a level to start in, a bot that plays), parsed beside the engine's.
struct GameFlag {
    std::string name;       // "--level"
    std::string valueName;  // "N" for a flag that takes a value; empty for a switch
    std::string help;       // one line for --help
    // Takes the value ("" for a switch); false with `message` set refuses it.
    std::function<bool(const std::string& value, std::string& message)> apply;
};

// What the program adds to the engine's command line: its name and its own flags.
struct ProgramFlags {
    std::string program = "game";
    std::vector<GameFlag> gameFlags;
};

// Fills `options` (and hands the game's flags to their `apply`); on an error `message` says
// what was wrong, prefixed with the program's name.
ParseResult ParseCommandLine(const std::vector<std::string>& args, AppOptions& options, std::string& message,
                             const ProgramFlags& flags = {});
std::string UsageText(const ProgramFlags& flags = {});

}  // namespace engine
