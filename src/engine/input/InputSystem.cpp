#include "engine/input/InputSystem.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

InputSystem::InputSystem() {
    Input::Reset();
}

InputSystem::~InputSystem() {
    if (m_Recorder) Input::SetQueueObserver({});
    Input::Reset();
}

void InputSystem::StartRecording(std::string path) {
    m_RecordPath = std::move(path);
    m_Recorder = std::make_unique<ScriptedInputRecorder>();
    // What the game does with the events also depends on its random numbers, and on the
    // frame times where they are not one fixed step.
    if (Engine::Exists()) {
        m_Recorder->SetComment(fmt::format("recorded with --seed {0}; replay with --input and --seed {0}",
                                           Engine::Get().config().seed));
        if (!Engine::Get().steadyClock()) m_Recorder->KeepClock();
    }
    Input::SetQueueObserver([recorder = m_Recorder.get()](const InputEvent& e) { recorder->Queue(e); });
}

bool InputSystem::SaveRecording() {
    if (!m_Recorder) return false;
    std::string error;
    if (m_Recorder->Save(m_RecordPath, &error)) return true;
    Debug::LogErrorFormat("input: the recording was not written: {}", error);
    return false;
}

void InputSystem::SetScript(ScriptedInput script) {
    script.Rewind();
    if (script.usesTouches()) Input::SetTouchSupported(true);
    if (!script.clock().empty() && Engine::Exists()) Engine::Get().SetRecordedClock(script.clock());
    m_Script = std::move(script);
}

void InputSystem::OnFrameBegin() {
    if (m_Script)
        m_Script->Feed(Time::frameCount(), Screen::width(), Screen::height(),
                       [](const InputEvent& e) { Input::QueueEvent(e); });
    if (m_Recorder) m_Recorder->BeginFrame(Time::frameCount(), Time::realtimeSinceStartupAsDouble());
    Input::BeginFrame();
}

void InputSystem::OnApplicationPause(bool paused) {
    // Fingers and keys held when the app left are not held when it comes back.
    if (paused) Input::QueueEvent(InputEvent::FocusLost());
    // An app in the background may be ended without another word.
    if (paused && m_Recorder) SaveRecording();
}

void InputSystem::OnShutdown() {
    if (m_Recorder) {
        SaveRecording();
        Input::SetQueueObserver({});
        m_Recorder.reset();
    }
    Input::Reset();
}

}  // namespace engine
