#pragma once
// One choice of a toggle group: reports its id when the player turns it on. Changes made by
// code, and any change in its first half second, are not reported.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Text;
class Toggle;
class ToggleGroup;
}  // namespace engine

namespace game {

class ListToggleItem : public engine::Behaviour {
    LS_COMPONENT(ListToggleItem, engine::Behaviour)

    // Seconds after creation during which changes are not reported.
    static constexpr float QuietTime = 0.5f;

    int id = 0;
    engine::Ref<engine::Text> titleText;   // found among its children when not set
    engine::Ref<engine::Toggle> m_Toggle;  // its own toggle when not set
    std::function<void(int)> m_OnValueChange;
    bool InCodeSetIsOn = false;

    std::string title() const;
    bool isOn() const;
    // From code: never reported.
    void SetIsOn(bool on);

    virtual void Clear() { m_OnValueChange = nullptr; }
    virtual void Init(engine::ToggleGroup* group, int itemId, std::function<void(int)> onValueChange);
    virtual void Init(engine::ToggleGroup* group, int itemId, const std::string& titleName,
                      std::function<void(int)> onValueChange);
    void Init(std::function<void(int)> onValueChange) { m_OnValueChange = std::move(onValueChange); }
    void Init(engine::ToggleGroup* group, std::function<void(int)> onValueChange);
    void SetInteractable(bool interact);
    void OnToggleValueChange(bool on);

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override { Clear(); }

protected:
    virtual void _OnToggleValueChange(bool /*isOn*/) {}
};

}  // namespace game
