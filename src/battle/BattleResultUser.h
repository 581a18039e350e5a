#pragma once
// The per-user part of a battle's outcome (not filled in this game).
#include <cstdint>
#include <string>

namespace game {

struct BattleResultUser {
    std::int64_t userId = 0;
    std::string name;
    int roleId = 0;
    int skinIndex = 0;
    int lv = 0;
    int getCoin = 0;
    int getDiamond = 0;
};

}  // namespace game
