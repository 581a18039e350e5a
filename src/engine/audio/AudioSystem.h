#pragma once
// The audio server in the frame loop. At the start of a frame, voices without a device are
// moved on by the game clock (real time, or scaled time for sources that follow the time
// scale) and finished ones are let go; after LateUpdate, the sources' settings, positions, the
// listener and the time scale go to the mixer.
#include <memory>
#include <vector>

#include "engine/audio/AudioServer.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace engine {

class AudioSource;

class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    // The installed system, or null (then sources stay silent and never play).
    static AudioSystem* instance() { return s_Instance; }

    AudioServer& server() { return m_Server; }
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);

    void OnFrameBegin() override;
    void OnLateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnShutdown() override;

private:
    static inline AudioSystem* s_Instance = nullptr;
    AudioServer m_Server;
    std::vector<Ref<AudioSource>> m_Sources;
    float m_SentListenerVolume = 1.0f;
    bool m_SentListenerPause = false;
    float m_SentTimeScale = 1.0f;
    bool m_AppPaused = false;
};

}  // namespace engine
