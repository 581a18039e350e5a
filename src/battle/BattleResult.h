#pragma once
// A battle's outcome, built by the result checker when the battle ends.
#include <memory>

#include "battle/BattleResultUser.h"

namespace game {

struct BattleResult {
    int level = 0;
    int mapId = 0;
    // The player's score at the end; paid out as coins.
    float score = 0;
    bool win = false;
    // Stars earned, 0 to 3.
    int star = 0;
    // Not filled in this game.
    std::shared_ptr<BattleResultUser> me;
};

}  // namespace game
