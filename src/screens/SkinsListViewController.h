#pragma once
// The skins screen's display: it replaces the HUD; the player in the level wears the selected
// skin as a preview; a locked skin can be bought with coins; leaving always confirms (an owned
// selection becomes the skin in use, otherwise the skin in use is shown again).
#include <optional>

#include "screens/ISkinsListPanel.h"
#include "screens/SkinVCData.h"
#include "ui/ViewController.h"

namespace game {

class MBattleController;
class MBattleSceneController;
class MGameUser;
class SkinsListPanel;

class SkinsListViewController : public ViewController, public ISkinsListPanel {
    LS_COMPONENT(SkinsListViewController, ViewController)

    static SkinsListVCData GetSkinsListVCData(const MGameUser* gameUser);

    SkinsListPanel* Init(const SkinsListVCData& data);
    SkinsListPanel* panel() const { return m_Panel.get(); }
    int curSkinId() const { return m_CurSkinId; }
    MBattleSceneController* battleSceneController() const;
    MBattleController* battleScene() const;

    void OnSelectSkin(int skinId) override;
    void OnConfirm() override;
    void OnBuy() override;
    virtual SkinsListPanel* InitUI();
    // Back to the HUD, rebuilt in its home state.
    void GoBackToBattleUI();

    void WillLoadView() override;
    void WillHideView() override;
    void OnViewDelete() override;

private:
    MGameUser* user() const;
    int shownSkin() const;

    engine::Ref<SkinsListPanel> m_Panel;
    std::optional<SkinsListVCData> m_Data;
    int m_CurSkinId = 0;
};

}  // namespace game
