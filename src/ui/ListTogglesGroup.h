#pragma once
// Toggles acting as one choice: the item turned on reports its id.
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class ToggleGroup;
}

namespace game {

class ListToggleItem;

class ListTogglesGroup : public engine::Behaviour {
    LS_COMPONENT(ListTogglesGroup, engine::Behaviour)

    std::vector<engine::Ref<ListToggleItem>> toggleItems;
    std::function<void(int)> onSelect;

    engine::ToggleGroup* group() const { return m_Group.get(); }
    int selectIndex() const { return m_SelectIndex; }

    // Keeps each item's own id.
    void Init(std::function<void(int)> select, int defaultValue);
    // Item i gets the id valuesList[i] (i when the list is shorter). Every item goes off, then
    // the one with `defaultValue` on, which is reported at once; no such item reports nothing.
    void Init(std::function<void(int)> select, const std::vector<int>* valuesList, int defaultValue);

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void OnSelect(int value);

    engine::Ref<engine::ToggleGroup> m_Group;
    int m_SelectIndex = 0;
};

}  // namespace game
