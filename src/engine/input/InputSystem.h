#pragma once
// Input in the frame loop: first thing in every frame, the scripted events due by this frame
// join the queue (behind any SDL events the platform queued), and the frame's Input state is
// built from the queue.
#include <optional>

#include "engine/core/EngineSystem.h"
#include "engine/input/ScriptedInput.h"

namespace engine {

class InputSystem final : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;

    // Replaces the script; frames count from the one that comes next.
    void SetScript(ScriptedInput script);
    const std::optional<ScriptedInput>& script() const { return m_Script; }

    void OnFrameBegin() override;
    void OnApplicationPause(bool paused) override;
    void OnShutdown() override;

private:
    std::optional<ScriptedInput> m_Script;
};

}  // namespace engine
