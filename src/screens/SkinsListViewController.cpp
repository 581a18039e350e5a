/*
 * Links the skins panel to the user's data and to the player in the level. WillLoadView prepares
 * the data and panel, OnSelectSkin puts the chosen skin on the player as a preview, and OnBuy
 * unlocks the skin shown. OnConfirm stores an owned choice in the user, and m_CurSkinId holds the
 * skin to return to when the choice is still locked.
 */
#include "screens/SkinsListViewController.h"
#include "screens/PanelLoad.h"

#include <fmt/format.h>

#include "ads/AnalyticsEvents.h"
#include "app/root/Game.h"
#include "app/user/ConstantData.h"
#include "app/user/LocalUserData.h"
#include "app/user/MGameUser.h"
#include "base/GameDebug.h"
#include "base/Localization.h"
#include "battle/MBattleController.h"
#include "battle/MBattleSceneController.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "screens/SkinsItem.h"
#include "screens/SkinsListPanel.h"
#include "ui/UITemplate.h"
#include "ui/ViewPath.h"

namespace game {

SkinsListVCData SkinsListViewController::GetSkinsListVCData(const MGameUser* gameUser) {
    SkinsListVCData data;
    for (const ConstSkinData& skin : ConstantData::instance().skins()) {
        SkinVCData s;
        s.skinId = skin.skinId;
        s.price = skin.price;
        // The default skin counts as owned even without a user or an entry in the user's data.
        s.unlock =
            skin.skinId == ConstantData::defaultSkin || (gameUser && gameUser->IsSkinUnlock(skin.skinId));
        data.skins.push_back(s);
    }
    const int cur = gameUser ? gameUser->curRoleId() : 0;
    // Ids below 2 give the default skin: without a user cur is 0 and the default is chosen, while
    // a curRoleId of 3 is kept.
    data.defaultSkin = cur >= 2 ? cur : ConstantData::defaultSkin;
    return data;
}

MBattleSceneController* SkinsListViewController::battleSceneController() const {
    return GetComponentInParent<MBattleSceneController>();
}

MBattleController* SkinsListViewController::battleScene() const {
    MBattleSceneController* scene = battleSceneController();
    return scene ? scene->mBattleController() : nullptr;
}

MGameUser* SkinsListViewController::user() const {
    MBattleSceneController* scene = battleSceneController();
    return scene ? scene->gameUser() : nullptr;
}

// Falls back in steps: the panel's selected item, then the skin worn in the battle, then
// m_CurSkinId when there is no battle either.
int SkinsListViewController::shownSkin() const {
    // The selected item is the skin the player shows (a player may be missing in a test stage).
    if (SkinsListPanel* panel = m_Panel.get())
        if (SkinsItem* item = panel->selectedItem()) return item->Id;
    MBattleController* battle = battleScene();
    return battle ? battle->skinId() : m_CurSkinId;
}

SkinsListPanel* SkinsListViewController::InitUI() {
    m_Panel = InstantiatePanel<SkinsListPanel>(ViewPath::skinsListPanel, transform());
    if (SkinsListPanel* panel = m_Panel.get()) {
        // The listener has to be in place before the panel's Init, which selects the default skin
        // and reports it at once.
        panel->SetUiListener(this);
        panel->SetViewController(this);
    }
    return m_Panel.get();
}

SkinsListPanel* SkinsListViewController::Init(const SkinsListVCData& data) {
    if (!m_Panel) InitUI();
    m_Data = data;
    m_CurSkinId = data.defaultSkin;
    if (SkinsListPanel* panel = m_Panel.get()) panel->Init(data);
    return m_Panel.get();
}

void SkinsListViewController::WillLoadView() {
    // Data and panel already set up through Init are kept; the list is built here only if either
    // is absent.
    ViewController::WillLoadView();
    // Opened by the HUD's button, it builds its list from the scene's user.
    if (!m_Panel || !m_Data) Init(GetSkinsListVCData(user()));
    if (MBattleController* battle = battleScene()) battle->ShowSkinCam();
}

void SkinsListViewController::OnSelectSkin(int skinId) {
    MBattleController* battle = battleScene();
    // A skin already worn is left alone, so the selection made while the screen opens does not
    // update the player for nothing.
    if (!battle || skinId == battle->skinId()) return;
    battle->OnUpdateRole(skinId);
}

void SkinsListViewController::OnBuy() {
    const int id = shownSkin();
    const ConstSkinData* skin = ConstantData::instance().GetSkin(id);
    if (!skin) return;
    MGameUser* u = user();
    if (!u) return;
    // Having exactly the price is enough: with 100 coins a skin at 100 passes, while one at 101
    // brings up the notice and ends the purchase.
    if (u->coin() < static_cast<float>(skin->price)) {
        if (Game* root = Game::Instance())
            root->ShowNoticePanel(Localization::instance().GetValue("coin_not_enough"));
        return;
    }
    // If the user does not accept the skin, nothing is marked as unlocked and no purchase is
    // reported.
    if (!u->AddSkin(id)) return;
    if (m_Data)
        for (SkinVCData& s : m_Data->skins)
            if (s.skinId == id) {
                // m_Data and the panel hold separate copies of the skin, so the change is made
                // here and then passed on.
                s.unlock = true;
                if (SkinsListPanel* panel = m_Panel.get()) panel->UpdateSkin(s);
            }
    AnalyticsEvents::SendSkinBought(id);
}

void SkinsListViewController::OnConfirm() {
    if (!Game::Instance()) return;
    MGameUser* u = user();
    const int shown = shownSkin();
    // Example: with skin 1 in use and a locked skin 4 selected, m_CurSkinId stays 1 and the player
    // is put back into skin 1. If skin 3 is selected and owned, m_CurSkinId becomes 3 first, so
    // the update below shows skin 3.
    if (u && u->IsSkinUnlock(shown)) {
        m_CurSkinId = shown;
        u->UpdateCurSkinId(shown);
    }
    if (MBattleController* battle = battleScene()) battle->OnUpdateRole(m_CurSkinId);
}

void SkinsListViewController::GoBackToBattleUI() {
    if (MBattleSceneController* scene = battleSceneController()) scene->ShowBattleUI();
}

void SkinsListViewController::WillHideView() {
    ViewController::WillHideView();
    if (SkinsListPanel* panel = m_Panel.get()) panel->PlayHideAnim();
    // Confirming here covers the ways out that do not confirm by themselves, such as the touch
    // area. It comes before OnViewDelete drops the panel, because shownSkin reads the selection
    // from it.
    OnConfirm();
    if (MBattleController* battle = battleScene()) battle->ShowNormalCam();
}

// Clears both values that WillLoadView tests, so a later load builds a new panel from the user's
// skins at that time.
void SkinsListViewController::OnViewDelete() {
    ViewController::OnViewDelete();
    if (SkinsListPanel* panel = m_Panel.get()) engine::Object::Destroy(panel->gameObject());
    m_Panel = nullptr;
    m_Data.reset();
}

}  // namespace game
