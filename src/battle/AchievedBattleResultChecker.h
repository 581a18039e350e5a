#pragma once
// The checker of every level: finished when win or fail is raised; a battle in which both
// were raised counts as won. Sits on the battle controller's object.
#include "battle/BattleResultChecker.h"

namespace game {

class AchievedBattleResultChecker : public BattleResultChecker {
    LS_COMPONENT(AchievedBattleResultChecker, BattleResultChecker)

    // The controller's win or fail.
    bool battleFinished() const override;
    // Level, map and win from the controller, the player's score, always 3 stars.
    BattleResult GetBattleResult() const override;
};

}  // namespace game
