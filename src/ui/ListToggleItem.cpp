/*
 * Wraps a toggle so that only the player's choices reach m_OnValueChange. Every change of the
 * toggle arrives in OnToggleValueChange, which stays silent while InCodeSetIsOn is up. Awake
 * raises that flag for the quiet time and SetIsOn raises it around its own change.
 */
#include "ui/ListToggleItem.h"

#include "base/DoActionDelay.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace game {

void ListToggleItem::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("id", id);
    v.Field("titleText", titleText);
    v.Field("m_Toggle", m_Toggle);
}

void ListToggleItem::Awake() {
    if (!m_Toggle) m_Toggle = GetComponent<engine::Toggle>();
    engine::Ref<ListToggleItem> self = this;
    if (engine::Toggle* t = m_Toggle.get())
        t->onValueChanged.AddListener([self](bool on) {
            if (self) self->OnToggleValueChange(on);
        });
    // The Init that takes a title writes to this text, so it has to be found before then.
    if (!titleText) titleText = GetComponentInChildren<engine::Text>(true);
    InCodeSetIsOn = true;
    DoActionDelay::DelayAction(QuietTime, [self] {
        if (self) self->InCodeSetIsOn = false;
    });
}

std::string ListToggleItem::title() const {
    const engine::Text* t = titleText.get();
    return t ? t->text : std::string();
}

bool ListToggleItem::isOn() const {
    const engine::Toggle* t = m_Toggle.get();
    return t && t->isOn();
}

void ListToggleItem::SetIsOn(bool on) {
    engine::Toggle* t = m_Toggle.get();
    // A toggle already in the wanted state is left untouched.
    if (!t || t->isOn() == on) return;
    // Within the quiet time the flag is already up and must stay up afterwards.
    const bool was = InCodeSetIsOn;
    InCodeSetIsOn = true;
    t->SetIsOn(on);
    InCodeSetIsOn = was;
}

void ListToggleItem::Init(engine::ToggleGroup* group, int itemId, std::function<void(int)> onValueChange) {
    Init(group, itemId, std::string(), std::move(onValueChange));
}

void ListToggleItem::Init(engine::ToggleGroup* group, int itemId, const std::string& titleName,
                          std::function<void(int)> onValueChange) {
    id = itemId;
    // An empty title keeps the text the item already has; the Init without a title relies on this.
    if (engine::Text* t = titleText.get(); t && !titleName.empty()) t->text = titleName;
    Init(group, std::move(onValueChange));
}

// Leaves id as it is, so items keep the one they were loaded with.
void ListToggleItem::Init(engine::ToggleGroup* group, std::function<void(int)> onValueChange) {
    if (engine::Toggle* t = m_Toggle.get()) t->SetGroup(group);
    m_OnValueChange = std::move(onValueChange);
}

void ListToggleItem::SetInteractable(bool interact) {
    if (engine::Toggle* t = m_Toggle.get()) t->interactable = interact;
}

void ListToggleItem::OnToggleValueChange(bool on) {
    // The subclass hook runs for every change, including those made by code and those that turn
    // the item off.
    _OnToggleValueChange(on);
    // When the choice moves, one item goes off and another on; only the one turned on reports, so
    // a move gives one id.
    if (InCodeSetIsOn || !on) return;
    if (m_OnValueChange) m_OnValueChange(id);
}

}  // namespace game
