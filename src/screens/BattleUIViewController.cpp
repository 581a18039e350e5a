/*
 * Owns the HUD panel and turns its clicks into level loads and screens on the navigation stack.
 * Init() builds the panel on first use, reuses it afterwards and hands it the given battle each
 * time. InitBattleUI() registers this display as the panel's listener, which is how the clicks
 * arrive here. Going back and restarting go through the Game root; the level list and the settings
 * need the parent stack.
 */
#include "screens/BattleUIViewController.h"

#include <exception>

#include <fmt/format.h>

#include "app/root/Game.h"
#include "base/GameDebug.h"
#include "battle/BattleController.h"
#include "battle/BattleSceneController.h"
#include "engine/core/GameObject.h"
#include "screens/BattleMainUI.h"
#include "screens/GameSettingViewController.h"
#include "screens/MapListDisplayController.h"
#include "ui/UITemplate.h"
#include "ui/ViewControllerNav.h"
#include "ui/ViewPath.h"

namespace game {

BattleSceneController* BattleUIViewController::battleScene() const {
    return GetComponentInParent<BattleSceneController>(true);
}

BattleMainUI* BattleUIViewController::Init(BattleController* battleController) {
    if (!m_Panel) m_Panel = InitBattleUI();
    BattleMainUI* panel = m_Panel.get();
    if (!panel) return nullptr;
    try {
        panel->Init(battleController);
    } catch (const std::exception& e) {
        GameDebug::LogException(e);
    }
    return panel;
}

BattleMainUI* BattleUIViewController::InitBattleUI() {
    engine::GameObject* go = InstantiateUI(ViewPath::BattlePanel, transform());
    BattleMainUI* panel = go ? go->GetComponent<BattleMainUI>() : nullptr;
    if (!panel) {
        // An instance without the component could not be used or found again through m_Panel, so
        // it is destroyed and does not stay behind under this display.
        if (go) {
            GameDebug::LogError(
                fmt::format("{}: the HUD template has no BattleMainUI", ViewPath::BattlePanel));
            engine::Object::Destroy(go);
        }
        return nullptr;
    }
    panel->SetUiListener(this);
    panel->SetViewController(this);
    return panel;
}

ViewControllerNav* BattleUIViewController::HudNav(const char* what) const {
    ViewControllerNav* nav = parentNav();
    if (!nav) GameDebug::LogError(fmt::format("{}: the HUD is not on a navigation stack", what));
    return nav;
}

void BattleUIViewController::OnClickGoBack() {
    if (Game* root = Game::Instance()) root->LoadCurLevelGame();
}

void BattleUIViewController::OnClickRestart() {
    Game* root = Game::Instance();
    // Level and map are read from the battle the panel holds, so the same level loads again;
    // without a panel, battle or root the click does nothing.
    BattleController* battle = m_Panel ? m_Panel->battleController() : nullptr;
    if (root && battle) root->LoadGame(battle->level(), battle->mapId());
}

void BattleUIViewController::OnClickLevelList() {
    ViewControllerNav* nav = HudNav("OnClickLevelList");
    // HudNav() has already logged the missing stack.
    if (!nav) return;
    if (auto* list = nav->LoadDisplay<MapListDisplayController>(nullptr, false)) list->Init({});
}

void BattleUIViewController::OnClickSetting() {
    if (ViewControllerNav* nav = HudNav("OnClickSetting"))
        nav->LoadDisplay<GameSettingViewController>(nullptr, false);
}

void BattleUIViewController::WillHideView() {
    ViewController::WillHideView();
    if (BattleMainUI* panel = m_Panel.get()) panel->PlayHideAnim();
}

void BattleUIViewController::OnViewDelete() {
    ViewController::OnViewDelete();
    if (BattleMainUI* panel = m_Panel.get()) engine::Object::Destroy(panel->gameObject());
    // Cleared at once, because a destroyed object can stay pending for a while and Init() must
    // build a new panel, not reuse the old one.
    m_Panel = nullptr;
}

}  // namespace game
