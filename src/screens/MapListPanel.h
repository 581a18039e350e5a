#pragma once
// The level list's panel: one entry per level under a laid-out parent, and the way back.
#include <vector>

#include "screens/MapListItemData.h"
#include "ui/PanelCommon.h"

namespace engine {
class Transform;
}

namespace game {

class IMapListPanel;
class MapListItem;

class MapListPanel : public PanelCommon {
    LS_COMPONENT(MapListPanel, PanelCommon)

    engine::Ref<engine::Transform> itemParent;
    engine::Ref<MapListItem> MapListItemPref;
    engine::Ref<engine::GameObject> backBtn;

    // Rebuilds the entries; the listener is the display (kept while it lives).
    void Init(const MapListPanelData* data, engine::Component* listener);
    const std::vector<engine::Ref<MapListItem>>& itemList() const { return m_ItemList; }
    void OnSelectItem(MapListItem* item);
    void GoBackToView() override;

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;

private:
    IMapListPanel* listener() const;

    std::vector<engine::Ref<MapListItem>> m_ItemList;
    engine::Ref<engine::Component> m_Listener;
};

}  // namespace game
