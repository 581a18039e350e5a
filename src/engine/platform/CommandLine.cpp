/*
 * Turns the argument list into AppOptions and builds the matching help text. One pass goes through
 * the arguments from left to right, writing each value straight into the options, and stops at the
 * first error or help request. Built-in flags are tried first, then the game's own flags from
 * ProgramFlags, whose callbacks run during the pass. A check on flags that depend on each other
 * follows once all arguments are read.
 */
#include "engine/platform/CommandLine.h"

#include <algorithm>
#include <charconv>

namespace engine {
namespace {
// The whole string must be the number: "12x" converts to 12 but stops before the x, so it is
// refused. Leading spaces, a plus sign and values too large for T fail too.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
// The first match wins when two game flags share a name; the pointer is into flags and lives no
// longer than it does.
const GameFlag* FindFlag(const ProgramFlags& flags, const std::string& name) {
    for (const GameFlag& f : flags.gameFlags)
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace

std::string UsageText(const ProgramFlags& flags) {
    std::string text = "usage: " + flags.program +
                       " [options]\n"
                       "  --headless          no window, GPU or sound; a simulated clock\n"
                       "  --offscreen         render with real GL but without a window\n"
                       "  --frames N          stop after N frames\n"
                       "  --scene NAME        start in this scene (a file of assets/scenes)\n"
                       "  --data-dir DIR      the persistent data folder\n"
                       "  --seed N            seed of the random generator\n"
                       "  --screenshot FILE   write a PNG of frame --at-frame N (offscreen or windowed)\n"
                       "  --dump-scene FILE   write the live scene tree of frame --at-frame N as JSON\n"
                       "  --at-frame N        the frame of the screenshot and the dump (default: the last)\n"
                       "  --input FILE        scripted pointer and key events by frame\n"
                       "  --record FILE       write the run's pointer and key events in the --input format\n"
                       "  --size WxH          window or offscreen size in pixels (default 540x960)\n"
                       "  --help              this text\n";
    for (const GameFlag& f : flags.gameFlags) {
        std::string left = "  " + f.name + (f.valueName.empty() ? "" : " " + f.valueName);
        // Pads to column 22, where the built-in help texts start. A 30-character left side grows
        // to 31 instead, so one space is always left before the help.
        left.resize(std::max<size_t>(left.size() + 1, 22), ' ');
        text += left + f.help + "\n";
    }
    return text;
}

// On Error, message holds the reason and o may be partly filled. When a flag is repeated, the
// later value replaces the earlier one. The list must not include the program's own name, since
// reading starts at index 0.
ParseResult ParseCommandLine(const std::vector<std::string>& args, AppOptions& o, std::string& message,
                             const ProgramFlags& flags) {
    o.program = flags.program;
    const std::string prefix = flags.program + ": ";
    // Moves i onto the value, so the loop's own step then passes it. The next argument is taken
    // whatever it looks like: "--scene --headless" asks for a scene called "--headless".
    auto need = [&](size_t& i, std::string& value) {
        if (i + 1 >= args.size()) {
            message = prefix + args[i] + " needs a value";
            return false;
        }
        value = args[++i];
        if (value.empty()) {
            message = prefix + args[i - 1] + " needs a value, not an empty one";
            return false;
        }
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--help" || a == "-h") return ParseResult::Help;
        if (a == "--headless") {
            o.mode = AppMode::Headless;
        } else if (a == "--offscreen") {
            o.mode = AppMode::Offscreen;
        } else if (a == "--frames") {
            if (!need(i, v)) return ParseResult::Error;
            // Zero is allowed and ends the run before its first frame; AppRunner reads a negative
            // count as no limit, so it is refused here.
            if (!ParseNumber(v, o.frames) || o.frames < 0) {
                message = prefix + "--frames needs a whole number of 0 or more, not '" + v + "'";
                return ParseResult::Error;
            }
        } else if (a == "--scene") {
            if (!need(i, o.scene)) return ParseResult::Error;
        } else if (a == "--data-dir") {
            if (!need(i, o.dataDir)) return ParseResult::Error;
        } else if (a == "--seed") {
            uint32_t s = 0;
            if (!need(i, v)) return ParseResult::Error;
            if (!ParseNumber(v, s)) {
                message = prefix + "--seed needs a whole number from 0 to 4294967295, not '" + v + "'";
                return ParseResult::Error;
            }
            // Set only when given, so an explicit 0 differs from no seed at all.
            o.seed = s;
        } else if (a == "--screenshot") {
            if (!need(i, o.screenshot)) return ParseResult::Error;
        } else if (a == "--dump-scene") {
            if (!need(i, o.sceneDump)) return ParseResult::Error;
        } else if (a == "--at-frame") {
            if (!need(i, v)) return ParseResult::Error;
            if (!ParseNumber(v, o.screenshotFrame) || o.screenshotFrame < 1) {
                message = prefix + "--at-frame needs a frame number of 1 or more, not '" + v + "'";
                return ParseResult::Error;
            }
        } else if (a == "--input") {
            if (!need(i, o.inputFile)) return ParseResult::Error;
        } else if (a == "--record") {
            if (!need(i, o.recordFile)) return ParseResult::Error;
        } else if (a == "--size") {
            if (!need(i, v)) return ParseResult::Error;
            auto x = v.find('x');
            // "640x480" splits at index 3 into 640 and 480; the missing-x test must come first
            // because the splits rely on x. Both sides may be 16 to 8192, inclusive.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.width) ||
                !ParseNumber(v.substr(x + 1), o.height) || o.width < 16 || o.height < 16 || o.width > 8192 ||
                o.height > 8192) {
                message = prefix + "--size needs WIDTHxHEIGHT in pixels, not '" + v + "'";
                return ParseResult::Error;
            }
        } else if (const GameFlag* f = FindFlag(flags, a)) {
            // A flag without a valueName takes no argument, and its callback gets an empty string.
            if (!f->valueName.empty() && !need(i, v)) return ParseResult::Error;
            std::string why;
            if (f->apply && !f->apply(v, why)) {
                message = prefix + a + ": " + why;
                return ParseResult::Error;
            }
        } else {
            message = prefix + "unknown argument '" + a + "' (see --help)";
            return ParseResult::Error;
        }
    }
    // Checked after the loop so that --at-frame may come before or after the flag it belongs to.
    if (o.screenshotFrame > 0 && o.screenshot.empty() && o.sceneDump.empty()) {
        message = prefix + "--at-frame goes with --screenshot FILE or --dump-scene FILE";
        return ParseResult::Error;
    }
    return ParseResult::Run;
}

}  // namespace engine
