#pragma once
// This game's part of the HUD display: the touch pad's strokes and the skill and attack presses.
#include "engine/math/Vector2.h"
#include "screens/IBattleMainUI.h"

namespace game {

class IMBattleUI : public virtual IBattleMainUI {
public:
    virtual void OnOptMove(engine::Vector2 pos) = 0;
    virtual void OnOptStay(engine::Vector2 pos) = 0;
    virtual void OnOptStop(engine::Vector2 pos) = 0;
    virtual void OnOptSkill() = 0;
    virtual void OnOptAttack() = 0;
};

}  // namespace game
