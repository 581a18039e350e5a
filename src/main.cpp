#include <cstdio>
#include <string>
#include <vector>

#include "RegisterGameTypes.h"
#include "engine/platform/App.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::AppOptions options;
    std::string message;
    switch (engine::ParseCommandLine(args, options, message)) {
        case engine::ParseResult::Help: std::fputs(engine::UsageText().c_str(), stdout); return 0;
        case engine::ParseResult::Error: std::fprintf(stderr, "%s\n", message.c_str()); return 2;
        case engine::ParseResult::Run: break;
    }
    engine::AppHooks hooks;
    hooks.registerTypes = [](engine::Engine&) { game::RegisterGameTypes(); };
    return engine::RunApp(options, hooks);
}
