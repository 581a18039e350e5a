#pragma once
// Ids of the battle's tips.
namespace game {

struct BattleTips {
    static constexpr const char* BattleStart = "BattleStart";
    static constexpr const char* NearlyTimeOut = "NearlyTimeOut";
};

}  // namespace game
