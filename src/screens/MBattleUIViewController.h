#pragma once
// This game's HUD display: the touch pad's strokes go to the battle controller, and the
// level-list button opens this game's level list.
#include "screens/BattleUIViewController.h"
#include "screens/IMBattleUI.h"

namespace game {

class MBattleController;

class MBattleUIViewController : public BattleUIViewController, public IMBattleUI {
    LS_COMPONENT(MBattleUIViewController, BattleUIViewController)

    MBattleController* mBattleController() const;

    void OnOptMove(engine::Vector2 pos) override;
    void OnOptStay(engine::Vector2) override {}
    void OnOptStop(engine::Vector2 pos) override;
    void OnOptSkill() override;
    void OnOptAttack() override;

    void OnClickLevelList() override;
};

}  // namespace game
