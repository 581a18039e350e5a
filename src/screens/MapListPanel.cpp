/*
 * Builds the level list's items from a template and passes their taps, and the way back, to the
 * listener. A tap runs from the item through its callback to OnSelectItem and on to the
 * IMapListPanel. Init may be repeated and replaces the earlier items; it uses the data pointer
 * only during the call.
 */
#include "screens/MapListPanel.h"

#include <exception>

#include "base/GameDebug.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/serialize/FieldVisitor.h"
#include "screens/IMapListPanel.h"
#include "screens/MapListItem.h"
#include "screens/ScreenButtons.h"

namespace game {

void MapListPanel::VisitFields(engine::FieldVisitor& v) {
    PanelCommon::VisitFields(v);
    v.Field("itemParent", itemParent);
    v.Field("MapListItemPref", MapListItemPref);
    v.Field("backBtn", backBtn);
}

void MapListPanel::Awake() {
    PanelCommon::Awake();
    // The template stays hidden, so Init has to activate each copy.
    if (MapListItem* pref = MapListItemPref.get()) pref->gameObject()->SetActive(false);
    engine::Ref<MapListPanel> self = this;
    if (backBtn)
        BindClick(backBtn.get(), "MapListPanel.backBtn", [self] {
            if (self) self->GoBack();
        });
}

// The listener is kept as a component and cast at each use; the result is null when it is unset or
// lacks the interface.
IMapListPanel* MapListPanel::listener() const {
    return dynamic_cast<IMapListPanel*>(m_Listener.get());
}

void MapListPanel::Init(const MapListPanelData* data, engine::Component* listener) {
    m_Listener = listener;
    for (auto& item : m_ItemList)
        if (item) engine::Object::Destroy(item->gameObject());
    m_ItemList.clear();
    // Checked after the old items are removed, so null data empties the list.
    if (!data || !MapListItemPref) return;
    engine::Ref<MapListPanel> self = this;
    for (const auto& entry : data->itemDatas) {
        if (!entry) {
            GameDebug::LogError("data.itemDatas[i] == null");
            // A skipped slot leaves no gap: level 1, an empty slot and level 3 give two items, so
            // positions in the two lists can differ.
            continue;
        }
        engine::GameObject* go = engine::Instantiate(MapListItemPref->gameObject(), itemParent.get());
        if (!go) continue;
        go->SetActive(true);
        go->transform()->SetLocalPosition({0, 0, 0});
        MapListItem* item = go->GetComponent<MapListItem>();
        // Recorded before its Init, so an item whose Init throws is still destroyed by the next
        // rebuild.
        m_ItemList.push_back(item);
        try {
            if (item)
                item->Init(*entry, [self](MapListItem* chosen) {
                    if (self) self->OnSelectItem(chosen);
                });
        } catch (const std::exception& e) {
            // One failing entry is logged and the rest are still built.
            GameDebug::LogException(e);
        }
    }
}

void MapListPanel::OnSelectItem(MapListItem* item) {
    if (IMapListPanel* l = listener()) l->OnSelectItem(item);
}

void MapListPanel::GoBackToView() {
    if (IMapListPanel* l = listener()) l->OnClickGoBack();
}

}  // namespace game
