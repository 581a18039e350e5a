#pragma once
// The battle HUD's display (generic part): builds the HUD panel from its template, hands it
// the battle controller, and answers the panel's buttons.
#include "screens/IBattleMainUI.h"
#include "ui/ViewController.h"

namespace game {

class BattleController;
class BattleMainUI;
class BattleSceneController;
class ViewControllerNav;

class BattleUIViewController : public ViewController, public virtual IBattleMainUI {
    LS_COMPONENT(BattleUIViewController, ViewController)

    BattleMainUI* panel() const { return m_Panel.get(); }
    // The level scene's controller above this display, or null.
    BattleSceneController* battleScene() const;

    // Builds the panel when there is none and initialises it with the controller; an error in
    // the panel's Init is logged and the panel still answered.
    BattleMainUI* Init(BattleController* battleController);

    void OnClickRestart() override;
    void OnClickAdSkipLevel() override {}
    void OnClickSetting() override;
    // The panel from "Scene/Battle/UI/BattleUI/BattleUI" under this display, or null (logged).
    virtual BattleMainUI* InitBattleUI();
    void OnClickGoBack() override;
    void OnClickLevelList() override;

    void WillHideView() override;
    void OnViewDelete() override;

protected:
    // The stack this display is on; null after an error line naming `what` when there is none.
    ViewControllerNav* HudNav(const char* what) const;

    engine::Ref<BattleMainUI> m_Panel;
};

}  // namespace game
