/*
 * Builds the skin items, keeps track of the selected one and forwards selecting, buying and
 * confirming to an ISkinsListPanel listener. Init recreates the items from the data, and each
 * click on one comes back through Select. The result of a purchase returns through UpdateSkin,
 * while the coin counter follows GameUser's event from Awake until OnDestroy.
 */
#include "screens/SkinsListPanel.h"

#include <cmath>

#include "app/root/Game.h"
#include "app/user/GameUser.h"
#include "battle/MBattleSceneController.h"
#include "blade/UITouchObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "screens/ISkinsListPanel.h"
#include "screens/ScreenButtons.h"
#include "screens/SkinsItem.h"
#include "screens/SkinsListViewController.h"

namespace game {

void SkinsListPanel::VisitFields(engine::FieldVisitor& v) {
    PanelCommon::VisitFields(v);
    v.Field("goBack", goBack);
    v.Field("itemsParent", itemsParent);
    v.Field("skinsItemPref", skinsItemPref);
    v.Field("buyBtn", buyBtn);
    v.Field("buyPriceText", buyPriceText);
    v.Field("coinText", coinText);
}

void SkinsListPanel::Awake() {
    PanelCommon::Awake();
    // The template is itself an item, so it is hidden here and Init switches each copy on.
    if (SkinsItem* pref = skinsItemPref.get()) pref->gameObject()->SetActive(false);
    engine::Ref<SkinsListPanel> self = this;
    if (buyBtn)
        BindClick(buyBtn.get(), "SkinsListPanel.buyBtn", [self] {
            if (self) self->OnBuy();
        });
    // The counter follows every change of the coins (a purchase here, first of all).
    m_CoinListener = GameUser::onUpdateCoin().Add([self](float coins) {
        if (self) self->ShowCoins(coins);
    });
}

void SkinsListPanel::OnDestroy() {
    // Removed by the id that Add returned; otherwise the event would keep an entry for a panel
    // that is gone.
    GameUser::onUpdateCoin().Remove(m_CoinListener);
    PanelCommon::OnDestroy();
}

// The listener is stored as a component and cast to the interface on each call. The result is null
// when none is set or it does not implement ISkinsListPanel, and the callers then skip the report.
ISkinsListPanel* SkinsListPanel::uiListener() const {
    return dynamic_cast<ISkinsListPanel*>(m_Listener.get());
}

void SkinsListPanel::ShowCoins(float coins) {
    // The fraction is cut off, not rounded: 99.9 coins show as 99, so the counter does not suggest
    // that a price of 100 can be paid.
    if (engine::Text* t = coinText.get()) t->text = std::to_string(static_cast<long long>(std::trunc(coins)));
}

void SkinsListPanel::Init(const SkinsListVCData& data) {
    // Items of an earlier Init go first, or a second call would show each skin twice.
    for (auto& item : m_Items)
        if (item) engine::Object::Destroy(item->gameObject());
    m_Items.clear();
    m_Skins = data.skins;
    engine::Ref<SkinsListPanel> self = this;
    if (SkinsItem* pref = skinsItemPref.get()) {
        for (const SkinVCData& skin : data.skins) {
            engine::GameObject* go = engine::Instantiate(pref->gameObject(), itemsParent.get());
            if (!go) continue;
            go->SetActive(true);
            SkinsItem* item = go->GetComponent<SkinsItem>();
            if (!item) continue;
            item->Init(
                skin,
                [self](SkinsItem* chosen) {
                    if (self) self->Select(chosen);
                },
                [self] {
                    if (self) self->OnConfirm();
                });
            m_Items.push_back(item);
        }
    }
    // Selecting waits until the items exist, so that Select can set or clear the mark on each of
    // them. It also reports the default skin to the listener, which must therefore be set before
    // Init.
    for (auto& item : m_Items)
        if (item && item->Id == data.defaultSkin) Select(item.get());
    m_ToHide = false;
    if (UITouchObject* area = goBack.get())
        area->m_OnPointerDownBegin = [self](engine::Vector2) {
            if (self) self->GoBackToBattleUI();
        };
    if (Game::highResolution) {
        // The coin event only tells of later changes, so the starting amount is read here, from
        // Game's user or, without one, from the battle scene's.
        const GameUser* user = Game::Instance() ? Game::Instance()->user() : nullptr;
        if (!user)
            if (auto* scene = GetComponentInParent<MBattleSceneController>()) user = scene->gameUser();
        if (user) ShowCoins(user->coin());
    }
}

void SkinsListPanel::Select(SkinsItem* item) {
    if (!item) return;
    // Set before the listener is called, so selectedItem() already gives the new item if the
    // listener asks for it.
    m_Selected = item;
    if (ISkinsListPanel* l = uiListener()) l->OnSelectSkin(item->Id);
    SetShown(buyBtn.get(), !item->unlock());
    if (engine::Text* t = buyPriceText.get())
        for (const SkinVCData& s : m_Skins)
            if (s.skinId == item->Id) t->text = std::to_string(s.price);
    for (auto& other : m_Items)
        if (other) other->SetSelected(other.get() == item);
}

// The skin's state is held in m_Skins, in the item and in the buy button's visibility, and all
// three are brought into line. The button changes only if the updated skin is the selected one.
void SkinsListPanel::UpdateSkin(const SkinVCData& data) {
    for (SkinVCData& s : m_Skins)
        if (s.skinId == data.skinId) s = data;
    for (auto& item : m_Items)
        if (item && item->Id == data.skinId) item->UpdateSkin(data);
    if (SkinsItem* selected = m_Selected.get(); selected && selected->Id == data.skinId)
        SetShown(buyBtn.get(), !data.unlock);
}

void SkinsListPanel::OnBuy() {
    if (ISkinsListPanel* l = uiListener()) l->OnBuy();
}

void SkinsListPanel::OnConfirm() {
    if (ISkinsListPanel* l = uiListener()) l->OnConfirm();
    GoBackToBattleUI();
}

void SkinsListPanel::GoBackToBattleUI() {
    // The touch area and a confirm button can both ask to leave; only the first request counts
    // until Init clears the flag.
    if (m_ToHide) return;
    m_ToHide = true;
    if (auto* display = GetComponentInParent<SkinsListViewController>()) display->GoBackToBattleUI();
}

}  // namespace game
