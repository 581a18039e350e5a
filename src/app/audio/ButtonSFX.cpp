/*
 * Joins a control's click to a sound and a timed lock. Start hooks OnClick and OnToggle to the
 * button and toggle found on the object; OnClick locks the control, then plays the clip through
 * AudioController. Lock schedules its own Unlock, and OnEnable unlocks early if the object comes
 * back while still locked.
 */
#include "app/audio/ButtonSFX.h"

#include "app/audio/Audio.h"
#include "app/audio/AudioController.h"
#include "base/DoActionDelay.h"
#include "base/ResourceManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace game {

void ButtonSFX::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("clip", m_Clip);
}

void ButtonSFX::Awake() {
    if (!m_Clip) m_Clip = ResourceManager::LoadUIAudio(Audio::btn_common);
}

void ButtonSFX::Start() {
    // The listeners test this reference before use, so a call after the component is gone does
    // nothing.
    engine::Ref<ButtonSFX> self = this;
    m_Button = GetComponent<engine::Button>();
    m_Toggle = GetComponent<engine::Toggle>();
    if (engine::Button* b = m_Button.get())
        m_ButtonListener = b->onClick.AddListener([self] {
            if (self) self->OnClick();
        });
    if (engine::Toggle* t = m_Toggle.get())
        m_ToggleListener = t->onValueChanged.AddListener([self](bool on) {
            if (self) self->OnToggle(on);
        });
}

void ButtonSFX::OnDestroy() {
    if (engine::Button* b = m_Button.get()) b->onClick.RemoveListener(m_ButtonListener);
    if (engine::Toggle* t = m_Toggle.get()) t->onValueChanged.RemoveListener(m_ToggleListener);
}

void ButtonSFX::OnEnable() {
    if (m_InBlock) Unlock();
}

void ButtonSFX::OnClick() {
    if (m_InBlock) return;
    Lock();
    if (AudioController* audio = AudioController::instance()) audio->Play(m_Clip.get());
}

void ButtonSFX::OnToggle(bool isOn) {
    if (isOn) OnClick();
}

void ButtonSFX::Lock() {
    m_InBlock = true;
    SetInteractable(false);
    // Suppose lock 1 starts at 0 s, OnEnable frees it at 0.2 s and a click at 0.3 s makes lock 2.
    // The first callback arrives at 0.5 s with id 1, not 2, and is ignored; lock 2 holds until 0.8
    // s.
    const int id = ++m_LockId;
    engine::Ref<ButtonSFX> self = this;
    DoActionDelay::DelayAction(Interval, [self, id] {
        if (self && self->m_InBlock && self->m_LockId == id) self->Unlock();
    });
}

void ButtonSFX::Unlock() {
    m_InBlock = false;
    SetInteractable(true);
}

void ButtonSFX::SetInteractable(bool on) {
    if (engine::Button* b = m_Button.get()) b->interactable = on;
    if (engine::Toggle* t = m_Toggle.get()) t->interactable = on;
}

}  // namespace game
