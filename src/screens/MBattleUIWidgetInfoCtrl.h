#pragma once
// This game's labels: besides the numbers, one label per character that follows it.
#include "screens/BattleUIWidgetInfoController.h"

namespace game {

class PlayerInfo;
class RoleEntity;

class MBattleUIWidgetInfoCtrl : public BattleUIWidgetInfoController {
    LS_COMPONENT(MBattleUIWidgetInfoCtrl, BattleUIWidgetInfoController)

    engine::Ref<engine::Transform> playerInfoParent;
    engine::Ref<PlayerInfo> playerUiPref;

    // The role's label, made on the first call and reused until hidden.
    PlayerInfo* ShowPlayerInfo(RoleEntity* role, float healthValue, WorldToUIPosFunc func,
                               engine::Vector3 offset);
    void HidePlayerInfo(RoleEntity* role);

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;

private:
    static std::string KeyOf(const RoleEntity* role);
};

}  // namespace game
