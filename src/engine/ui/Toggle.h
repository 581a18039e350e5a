#pragma once
// An on/off switch; in a group, at most one is on (exactly one unless the group allows none).
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ToggleGroup;

class Toggle final : public Selectable, public IPointerClickHandler {
    LS_COMPONENT(Toggle, Selectable)
public:
    UIEvent<bool> onValueChanged;
    Ref<Graphic> graphic;  // shown while on

    void VisitFields(FieldVisitor& v) override;

    bool isOn() const { return m_IsOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    ToggleGroup* group() const { return m_Group.get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void SetRaw(bool on, bool notify);

    bool m_IsOn = false;
    Ref<ToggleGroup> m_Group;
};

class ToggleGroup final : public Behaviour {
    LS_COMPONENT(ToggleGroup, Behaviour)
public:
    bool allowSwitchOff = false;

    void VisitFields(FieldVisitor& v) override;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);
    // Turns the others off.
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    // Without switch-off, one toggle is on whenever the group has any.
    void EnsureValidState();

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);

    void Start() override { EnsureValidState(); }

private:
    std::vector<Ref<Toggle>> m_Toggles;
};

}  // namespace engine
