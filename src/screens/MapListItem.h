/*
 * Joins an entry's widgets with its own copy of the level data and a selection callback, both
 * supplied by Init.
 */
#pragma once
// One entry of the level list: the level's number (or "?"), its look and its stars.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "screens/MapListItemData.h"

namespace engine {
class Text;
}

namespace game {

class MapListItem : public engine::Behaviour {
    LS_COMPONENT(MapListItem, engine::Behaviour)

    engine::Ref<engine::Text> lvText;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::GameObject> activeGo;
    // Shown exactly when activeGo is not.
    engine::Ref<engine::GameObject> disactiveGo;
    std::vector<engine::Ref<engine::GameObject>> stars;

    // Can be called again to refill the item; the caller's data need not outlive the call.
    void Init(const MapListItemData& itemData, std::function<void(MapListItem*)> onSelect);
    const std::optional<MapListItemData>& data() const { return m_Data; }
    // Gives 0 until Init has run, a number the level list does not use.
    int level() const { return m_Data ? m_Data->level : 0; }
    void OnClick();
    void Release() {}

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    std::optional<MapListItemData> m_Data;
    // Receives the item itself, so one handler can serve many entries.
    std::function<void(MapListItem*)> m_OnClick;
};

}  // namespace game
