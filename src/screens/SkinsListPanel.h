#pragma once
// The skins panel: one item per skin, the buy button for a locked one, the user's coins, and
// the touch area around the items that leaves the screen.
#include <vector>

#include "screens/SkinVCData.h"
#include "ui/PanelCommon.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

class ISkinsListPanel;
class SkinsItem;
class UITouchObject;

class SkinsListPanel : public PanelCommon {
    LS_COMPONENT(SkinsListPanel, PanelCommon)

    engine::Ref<UITouchObject> goBack;
    engine::Ref<engine::Transform> itemsParent;
    engine::Ref<SkinsItem> skinsItemPref;
    engine::Ref<engine::GameObject> buyBtn;
    engine::Ref<engine::Text> buyPriceText;
    engine::Ref<engine::Text> coinText;

    ISkinsListPanel* uiListener() const;
    void SetUiListener(engine::Component* listener) { m_Listener = listener; }

    void Init(const SkinsListVCData& data);
    void UpdateSkin(const SkinVCData& data);
    const std::vector<engine::Ref<SkinsItem>>& items() const { return m_Items; }
    SkinsItem* selectedItem() const { return m_Selected.get(); }
    void Select(SkinsItem* item);
    void OnBuy();
    // An item's confirm button: confirm, then leave.
    void OnConfirm();
    bool toHide() const { return m_ToHide; }

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void GoBackToBattleUI();
    void ShowCoins(float coins);

    std::vector<engine::Ref<SkinsItem>> m_Items;
    std::vector<SkinVCData> m_Skins;
    engine::Ref<SkinsItem> m_Selected;
    engine::Ref<engine::Component> m_Listener;
    bool m_ToHide = false;
    int m_CoinListener = 0;
};

}  // namespace game
