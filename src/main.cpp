#include <cstdio>
#include <string>
#include <vector>

#include "RegisterGameTypes.h"
#include "engine/core/Application.h"
#include "engine/platform/App.h"

int main(int argc, char** argv) {
    // The game's identity: its window title, its data folder, its name in messages.
    engine::Application::SetProductName("Lightstroke");
    engine::ProgramFlags commandLine{.program = "lightstroke", .gameFlags = {}};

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
    engine::AppHooks hooks;
    hooks.registerTypes = [](engine::Engine&) { game::RegisterGameTypes(); };
    return engine::RunApp(options, hooks);
}
