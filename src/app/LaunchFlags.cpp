/*
 * Builds the list of command-line flags and later applies the parsed values. Each flag's handler
 * writes into the LaunchFlags passed in, and the level handler returns false with its reason in
 * the message when it refuses a value. ApplyLaunchFlags then hands the level and the quality to
 * Game; autoplay and the level check are only recorded here.
 */
#include "app/LaunchFlags.h"

#include <charconv>
#include <string>

#include "app/root/Game.h"

namespace game {

std::vector<engine::GameFlag> LaunchGameFlags(LaunchFlags& flags) {
    std::vector<engine::GameFlag> out;
    out.push_back({"--level", "N", "start the game at level N, as if chosen in the level list",
                   [&flags](const std::string& v, std::string& message) {
                       int n = 0;
                       auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
                       // The whole text must be a number in range: '12' passes, while '12a', an
                       // empty value, 0 and 100001 are refused and leave flags.level as it was.
                       if (ec != std::errc() || end != v.data() + v.size() || n < 1 ||
                           n > LaunchFlags::MaxLevel) {
                           message = "needs a level from 1 to " + std::to_string(LaunchFlags::MaxLevel) +
                                     ", not '" + v + "'";
                           return false;
                       }
                       flags.level = n;
                       return true;
                   }});
    out.push_back({"--autoplay", "", "a bot plays: the finger is its own, choices follow --seed",
                   [&flags](const std::string&, std::string&) {
                       flags.autoplay = true;
                       return true;
                   }});
    out.push_back({"--check-levels", "", "check every level scene, print each problem, exit 1 on any",
                   [&flags](const std::string&, std::string&) {
                       flags.checkLevels = true;
                       return true;
                   }});
    out.push_back({"--low-quality", "", "the look of a slow phone: no glow (to compare frame times)",
                   [&flags](const std::string&, std::string&) {
                       flags.lowQuality = true;
                       return true;
                   }});
    return out;
}

void ApplyLaunchFlags(const LaunchFlags& flags) {
    // Without its flag, each of these settings in Game is left alone.
    if (flags.level > 0) Game::SetCurLevel(flags.level);
    if (flags.lowQuality) Game::highResolution = false;
}

}  // namespace game
