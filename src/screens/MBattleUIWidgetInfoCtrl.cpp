/*
 * Keeps a label for each character, stored by the base class under a text key made from the
 * character's instance ID. Showing and hiding must both take the key from KeyOf, or a label could
 * not be found again.
 */
#include "screens/MBattleUIWidgetInfoCtrl.h"

#include <cmath>
#include <string>

#include "engine/serialize/FieldVisitor.h"
#include "roles/RoleEntity.h"
#include "screens/PlayerInfo.h"

namespace game {

void MBattleUIWidgetInfoCtrl::VisitFields(engine::FieldVisitor& v) {
    BattleUIWidgetInfoController::VisitFields(v);
    v.Field("playerInfoParent", playerInfoParent);
    v.Field("playerUiPref", playerUiPref);
}

void MBattleUIWidgetInfoCtrl::Start() {
    BattleUIWidgetInfoController::Start();
    // The template itself stays hidden, which is why ShowPlayerInfo has to activate the label it
    // gets.
    if (PlayerInfo* pref = playerUiPref.get()) pref->gameObject()->SetActive(false);
}

std::string MBattleUIWidgetInfoCtrl::KeyOf(const RoleEntity* role) {
    return std::to_string(role->GetInstanceID());
}

PlayerInfo* MBattleUIWidgetInfoCtrl::ShowPlayerInfo(RoleEntity* role, float healthValue,
                                                    WorldToUIPosFunc func, engine::Vector3 offset) {
    PlayerInfo* pref = playerUiPref.get();
    if (!role || !pref) return nullptr;
    // Without a parent of their own the labels go under this object.
    engine::Transform* parent = playerInfoParent ? playerInfoParent.get() : transform();
    PlayerInfo* label = ShowObject<PlayerInfo>(KeyOf(role), nullptr, pref->gameObject(), parent);
    if (!label) return nullptr;
    label->gameObject()->SetActive(true);
    label->Show(nullptr);
    // Cuts to one decimal instead of rounding: 12.37 becomes 123.7, then 123, then 12.3.
    label->Init(std::trunc(healthValue * 10) / 10, role->transform(), std::move(func), offset);
    return label;
}

void MBattleUIWidgetInfoCtrl::HidePlayerInfo(RoleEntity* role) {
    if (role) HideObject<PlayerInfo>(KeyOf(role));
}

}  // namespace game
