#pragma once
// The game's own command-line flags: a level to start in, the bot that plays, the level check,
// the low-quality look.
#include <vector>

#include "engine/platform/CommandLine.h"

namespace game {

struct LaunchFlags {
    int level = 0;  // --level N; 0: the level the player is at
    bool autoplay = false;
    bool checkLevels = false;
    bool lowQuality = false;  // --low-quality: Game::highResolution off (no glow)

    static constexpr int MaxLevel = 100000;
};

// The flags, filling `flags` as they are parsed (it must outlive the parse).
std::vector<engine::GameFlag> LaunchGameFlags(LaunchFlags& flags);

// Once the engine and its preferences exist, before the first scene runs: --level selects the
// level as the level list does, so the root launches it when the splash ends.
void ApplyLaunchFlags(const LaunchFlags& flags);

}  // namespace game
