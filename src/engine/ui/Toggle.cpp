/*
 * Keeps a switch's on/off state, the graphic that shows it and its place in a group. The public
 * setters go through Set, which asks the group's rule first, and then SetRaw, which changes state
 * without asking anyone. The group turns its other members off through SetRaw too, so a change it
 * makes never comes back into NotifyToggleOn by itself. A toggle is listed in its group from
 * enable to disable, and the group's rules look at listed toggles only.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/serialize/FieldVisitor.h"
#include "engine/serialize/RefCodec.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void Toggle::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v.Field("isOn", m_IsOn);
    v.Field("graphic", graphic);
    v.Field("group", m_Group);
}

// Leaves the old group before joining the new one. A newcomer that is on wins: the members already
// there are turned off. While the toggle is inactive only the reference is stored, and OnEnable
// does the joining later.
void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = m_Group.get()) old->UnregisterToggle(this);
    m_Group = group;
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (m_IsOn) group->NotifyToggleOn(this);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // The check mark shows the state the toggle was made or loaded with.
    if (Graphic* gr = graphic.get()) gr->SetEnabled(m_IsOn);
    if (ToggleGroup* g = m_Group.get()) {
        g->RegisterToggle(this);
        if (m_IsOn) g->NotifyToggleOn(this);
    }
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = m_Group.get()) g->UnregisterToggle(this);
}

// The state and the graphic change before the listeners run, so a handler that reads isOn sees the
// new value. Setting the same value again raises no event.
void Toggle::SetRaw(bool on, bool notify) {
    if (m_IsOn == on) return;
    m_IsOn = on;
    if (Graphic* gr = graphic.get()) gr->SetEnabled(on);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::Set(bool on, bool notify) {
    if (m_IsOn == on) return;
    ToggleGroup* g = m_Group.get();
    if (g && isActiveAndEnabled()) {
        // The last toggle on in a group that needs one stays on.
        if (!on && !g->allowSwitchOff && g->GetFirstActiveToggle() == this && g->ActiveToggles().size() == 1)
            return;
        // With A on and B clicked, B goes on and its listeners run while A is still on; only then
        // does the group turn A off.
        SetRaw(on, notify);
        if (on) g->NotifyToggleOn(this, notify);
        return;
    }
    SetRaw(on, notify);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    e.Use();
    SetIsOn(!m_IsOn);
}

// ---- group ----

void ToggleGroup::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("allowSwitchOff", allowSwitchOff);
}

// SetGroup and OnEnable can both register the same toggle, so a second entry is refused.
void ToggleGroup::RegisterToggle(Toggle* t) {
    if (std::find(m_Toggles.begin(), m_Toggles.end(), Ref<Toggle>(t)) == m_Toggles.end())
        m_Toggles.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // Entries whose toggle is gone are dropped in the same pass.
    std::erase_if(m_Toggles, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : m_Toggles)
        if (Toggle* t = r.get(); t && t->isOn()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    std::vector<Ref<Toggle>> toggles = m_Toggles;  // handlers may change the group
    for (auto& r : toggles)
        if (Toggle* t = r.get(); t && t != toggle) t->SetRaw(false, notify);
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // The flag stays raised while the listeners run, so a handler that switches a toggle off is
    // not refused; the old value comes back afterwards.
    bool old = allowSwitchOff;
    allowSwitchOff = true;
    std::vector<Ref<Toggle>> toggles = m_Toggles;
    for (auto& r : toggles)
        if (Toggle* t = r.get()) t->SetRaw(false, notify);
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    // If three toggles were loaded as on, the one registered first stays on and the other two go
    // off.
    if (allowSwitchOff || AnyTogglesOn()) {
        // Only one may stay on.
        auto on = ActiveToggles();
        if (on.size() > 1) NotifyToggleOn(on.front());
        return;
    }
    // None is on and one must be: the first living toggle in registration order goes on, with its
    // event. SetRaw is enough, as there is no other to turn off.
    for (auto& r : m_Toggles)
        if (Toggle* t = r.get()) {
            t->SetRaw(true, true);
            return;
        }
}

}  // namespace engine
