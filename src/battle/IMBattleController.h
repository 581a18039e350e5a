#pragma once
// This game's part of the battle listener (its base is virtual: the HUD panel is both).
#include "battle/IBattleControllerView.h"

namespace game {

class RoleEntity;

class IMBattleController : public virtual IBattleControllerView {
public:
    // Hides a character's info widgets.
    virtual void HidePlayerInfo(RoleEntity* role) = 0;
    // The time limit ran out.
    virtual void OnTimeOut() = 0;
    // A boss fight begins.
    virtual void OnTriggerBoss() = 0;
};

}  // namespace game
