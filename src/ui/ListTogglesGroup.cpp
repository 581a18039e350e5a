/*
 * Joins the listed items into one choice under a shared ToggleGroup. Init gives each item the same
 * handler, clears them all, then turns on the default; later player choices come through OnSelect,
 * which stores the id and passes it on.
 */
#include "ui/ListTogglesGroup.h"

#include "engine/core/GameObject.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Toggle.h"
#include "ui/ListToggleItem.h"

namespace game {

void ListTogglesGroup::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("toggleItems", toggleItems);
}

void ListTogglesGroup::Init(std::function<void(int)> select, int defaultValue) {
    // Stored here as well, so selectIndex() returns the default even when no item carries that id.
    m_SelectIndex = defaultValue;
    Init(std::move(select), nullptr, defaultValue);
}

void ListTogglesGroup::Init(std::function<void(int)> select, const std::vector<int>* valuesList,
                            int defaultValue) {
    if (!m_Group) {
        m_Group = GetComponent<engine::ToggleGroup>();
        if (!m_Group) m_Group = gameObject()->AddComponent<engine::ToggleGroup>();
    }
    // Code turns every item off below, which a group without switch-off would refuse.
    m_Group->allowSwitchOff = true;
    onSelect = std::move(select);
    engine::Ref<ListTogglesGroup> self = this;
    auto handler = [self](int value) {
        if (self) self->OnSelect(value);
    };
    for (size_t i = 0; i < toggleItems.size(); ++i) {
        ListToggleItem* item = toggleItems[i].get();
        if (!item) continue;
        if (valuesList) {
            // With a list of {5, 7} and three items, the ids become 5, 7 and 2.
            const int itemId = i < valuesList->size() ? (*valuesList)[i] : static_cast<int>(i);
            item->Init(m_Group.get(), itemId, handler);
        } else {
            item->Init(m_Group.get(), handler);
        }
    }
    for (auto& item : toggleItems)
        if (item) item->SetIsOn(false);
    for (auto& item : toggleItems) {
        // If two items share the id, the first one wins because of the break below. If none
        // matches, the group keeps allowing every item to be off.
        if (!item || item->id != defaultValue) continue;
        item->SetIsOn(true);
        m_SelectIndex = defaultValue;
        // With one item on, the player can only move the choice, never clear it.
        m_Group->allowSwitchOff = false;
        // Called directly because SetIsOn never reports a change made by code.
        if (onSelect) onSelect(defaultValue);
        break;
    }
}

void ListTogglesGroup::OnSelect(int value) {
    m_SelectIndex = value;
    if (onSelect) onSelect(value);
}

}  // namespace game
