/*
 * Starts the program: reads the command line, then either checks the level files or runs the game.
 * The game's own flags are parsed along with the engine's and land in one LaunchFlags, which the
 * type registration hook reads once RunApp has an engine to give it.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "RegisterGameTypes.h"
#include "app/LaunchFlags.h"
#include "base/RealRandom.h"
#include "bot/AutoplayBot.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/platform/App.h"
#include "engine/platform/Relaunch.h"
#include "levelcheck/LevelChecker.h"

int main(int argc, char** argv) {
    // The game's identity: its window title, its data folder, its name in messages.
    engine::Application::SetProductName("Lightstroke");
    game::LaunchFlags launch;
    engine::ProgramFlags commandLine{.program = "lightstroke", .gameFlags = game::LaunchGameFlags(launch)};

    // Skips argv[0], the program's own name.
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::AppOptions options;
    std::string message;
    switch (engine::ParseCommandLine(args, options, message, commandLine)) {
        case engine::ParseResult::Help:
            std::fputs(engine::UsageText(commandLine).c_str(), stdout);
            return 0;
        case engine::ParseResult::Error:
            std::fprintf(stderr, "%s\n", message.c_str());
            return 2;
        case engine::ParseResult::Run:
            break;
    }
    // Leaves before RunApp, as the level check makes its own headless engine.
    if (launch.checkLevels) return game::RunLevelCheck();
    engine::AppHooks hooks;
    // Holds launch by reference, which works because RunApp returns before main's locals end.
    hooks.registerTypes = [&launch](engine::Engine& engine) {
        game::RegisterGameTypes();
        game::ApplyLaunchFlags(launch);
        game::RealRandom::shared().FollowSeed(engine.config().seed);
        if (launch.autoplay) game::AutoplayBot::Install(engine);
    };
    const int code = engine::RunApp(options, hooks);
    // A new language takes effect in a new run: start one where the platform allows it.
    if (engine::Application::restartRequested()) engine::RelaunchProgram(argv);
    return code;
}
