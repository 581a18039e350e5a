#pragma once
// A click sound for the button or toggle on its own object, with a short lock: after a click
// the control ignores taps for Interval seconds, so a double tap plays one click and runs
// one action. A toggle clicks when switched on; switching it off is silent.
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

namespace game {

class ButtonSFX : public engine::Behaviour {
    LS_COMPONENT(ButtonSFX, engine::Behaviour)

    static constexpr float Interval = 0.5f;  // real seconds

    // When the template sets none: the UI sound "sound_click_ui".
    engine::AudioClip* publicClip() const { return m_Clip.get(); }
    void SetPublicClip(engine::AudioClip* clip) { m_Clip = clip; }
    bool InBlock() const { return m_InBlock; }

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    // What a click does (also for tests and code that clicks on the player's behalf).
    void OnClick();

private:
    void OnToggle(bool isOn);
    void Lock();
    void Unlock();
    void SetInteractable(bool on);

    engine::Ref<engine::AudioClip> m_Clip;
    engine::Ref<engine::Button> m_Button;
    engine::Ref<engine::Toggle> m_Toggle;
    int m_ButtonListener = 0;
    int m_ToggleListener = 0;
    bool m_InBlock = false;
    // Tells a pending unlock from one that belongs to an earlier lock.
    int m_LockId = 0;
};

}  // namespace game
