#include "engine/input/InputSystem.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

InputSystem::InputSystem() {
    Input::Reset();
}

InputSystem::~InputSystem() {
    Input::Reset();
}

void InputSystem::SetScript(ScriptedInput script) {
    script.Rewind();
    if (script.usesTouches()) Input::SetTouchSupported(true);
    m_Script = std::move(script);
}

void InputSystem::OnFrameBegin() {
    if (m_Script)
        m_Script->Feed(Time::frameCount(), Screen::width(), Screen::height(),
                       [](const InputEvent& e) { Input::QueueEvent(e); });
    Input::BeginFrame();
}

void InputSystem::OnApplicationPause(bool paused) {
    // Fingers and keys held when the app left are not held when it comes back.
    if (paused) Input::QueueEvent(InputEvent::FocusLost());
}

void InputSystem::OnShutdown() {
    Input::Reset();
}

}  // namespace engine
