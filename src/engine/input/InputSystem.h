#pragma once
// Input in the frame loop: first thing in every frame, the scripted events due by this frame
// join the queue (behind any SDL events the platform queued), and the frame's Input state is
// built from the queue.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/ScriptedInputRecorder.h"

namespace engine {

class InputSystem final : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;

    // Replaces the script; frames count from the one that comes next.
    void SetScript(ScriptedInput script);
    const std::optional<ScriptedInput>& script() const { return m_Script; }
    // Records every event from now on and writes them to `path` in the script format when
    // the app goes to the background and when the engine shuts down.
    void StartRecording(std::string path);
    const ScriptedInputRecorder* recorder() const { return m_Recorder.get(); }
    // Writes the recording now; false (logged) when it could not be written.
    bool SaveRecording();

    void OnFrameBegin() override;
    void OnApplicationPause(bool paused) override;
    void OnShutdown() override;

private:
    std::optional<ScriptedInput> m_Script;
    std::unique_ptr<ScriptedInputRecorder> m_Recorder;
    std::string m_RecordPath;
};

}  // namespace engine
