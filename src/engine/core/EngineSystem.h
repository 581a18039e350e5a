#pragma once

namespace engine {

// A server plugged into the frame loop (physics, render, audio, input …).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnFrameBegin() {}  // input sampling, before any behaviour runs
    virtual void OnFixedStep() {}   // after every FixedUpdate: physics step and its callbacks
    virtual void OnLateUpdate() {}  // after LateUpdate: audio sync, skinning, UI layout
    virtual void OnRender() {}
    virtual void OnFrameEnd() {}  // after deferred destruction
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnShutdown() {}
};

}  // namespace engine
