#pragma once
// What the result screen shows of a finished battle.
#include <string>

namespace game {

struct PersonalResultPanelData {
    bool win = false;
    std::string playerName;
    // Coins earned: the score truncated to a whole number; multiplied in place by a reward.
    int coin = 0;
    int level = 0;
    int star = 0;
    int mapId = 0;
};

}  // namespace game
