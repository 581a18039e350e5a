/*
 * Shows one level entry and reports a tap on it to the callback from Init. Awake wires the tap
 * before any data is present, so an early tap finds no callback and does nothing.
 */
#include "screens/MapListItem.h"

#include "engine/core/Transform.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/ScreenButtons.h"

namespace game {

void MapListItem::VisitFields(engine::FieldVisitor& v) {
    engine::Behaviour::VisitFields(v);
    v.Field("lvText", lvText);
    v.Field("nameText", nameText);
    v.Field("activeGo", activeGo);
    v.Field("disactiveGo", disactiveGo);
    v.Field("stars", stars);
}

void MapListItem::Awake() {
    engine::Ref<MapListItem> self = this;
    BindClick(gameObject(), "MapListItem", [self] {
        if (self) self->OnClick();
    });
}

void MapListItem::OnEnable() {
    transform()->SetLocalPosition({0, 0, 0});
}

void MapListItem::OnDestroy() {
    m_Data.reset();
    // Lets go of whatever the callback captured, such as a reference to the panel.
    m_OnClick = nullptr;
}

void MapListItem::Init(const MapListItemData& itemData, std::function<void(MapListItem*)> onSelect) {
    m_Data = itemData;
    m_OnClick = std::move(onSelect);
    if (engine::Text* t = lvText.get()) t->text = itemData.active ? std::to_string(itemData.level) : "?";
    SetShown(activeGo.get(), itemData.active);
    SetShown(disactiveGo.get(), !itemData.active);
    // With three star objects, a count of 2 shows the first two; a larger count shows all three,
    // and 0 or less shows none.
    for (size_t i = 0; i < stars.size(); ++i) SetShown(stars[i].get(), static_cast<int>(i) < itemData.star);
}

void MapListItem::OnClick() {
    if (m_OnClick) m_OnClick(this);
}

}  // namespace game
