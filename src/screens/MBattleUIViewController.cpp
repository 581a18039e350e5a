/*
 * Passes the HUD's move, stop and attack input to the battle controller, which is looked up
 * through the battle scene on each call. With no scene, or a controller of another type, the input
 * is dropped.
 */
#include "screens/MBattleUIViewController.h"

#include "base/GameDebug.h"
#include "battle/BattleSceneController.h"
#include "battle/MBattleController.h"
#include "screens/MMapListViewController.h"
#include "ui/ViewControllerNav.h"

namespace game {

MBattleController* MBattleUIViewController::mBattleController() const {
    BattleSceneController* scene = battleScene();
    return scene ? dynamic_cast<MBattleController*>(scene->battleController()) : nullptr;
}

void MBattleUIViewController::OnOptMove(engine::Vector2 pos) {
    if (MBattleController* battle = mBattleController()) battle->OptPlayerTouch(pos);
}

void MBattleUIViewController::OnOptStop(engine::Vector2 pos) {
    if (MBattleController* battle = mBattleController()) battle->OptPlayerStop(pos);
}

void MBattleUIViewController::OnOptSkill() {
    GameDebug::Log("OnOptSkill");
}

void MBattleUIViewController::OnOptAttack() {
    if (MBattleController* battle = mBattleController()) battle->OptPlayerAttack();
}

void MBattleUIViewController::OnClickLevelList() {
    ViewControllerNav* nav = HudNav("OnClickLevelList");
    if (!nav) return;
    // The list is loaded before its entries are built, because LevelsData may need the scene
    // controller found among the new display's parents.
    if (auto* list = nav->LoadDisplay<MMapListViewController>(nullptr, false)) list->Init(list->LevelsData());
}

}  // namespace game
