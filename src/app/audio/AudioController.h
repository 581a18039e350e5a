#pragma once
// The audio service: plays every sound and the background music through pooled audio
// sources made from one template, obeys the music and sound switches, takes finished sources
// back after each frame and keeps one music source that can be paused, resumed and re-pitched.
#include <string_view>
#include <vector>

#include "app/settings/IAudioSetting.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class Pool;

class AudioController : public engine::Behaviour, public IAudioSetting {
    LS_COMPONENT(AudioController, engine::Behaviour)

    // A scene object with one audio source (no play on awake).
    static constexpr const char* SourceTemplatePath = "Shared/Audio/AudioSourceTemplate";
    static constexpr float MusicVolume = 0.5f;

    // The service: an existing one in the loaded scenes, else a new "AudioController" object
    // that survives scene loads.
    static AudioController* instance();
    // The service when it exists, without creating one.
    static AudioController* existing() { return _instance.get(); }

    bool MusicOn = true;
    bool SoundOn = true;

    void SetMusic(bool isOn) override;
    void SetSound(bool isOn) override;

    // The source used, or null: no clip (an error line), the relevant switch off, or no
    // source to play on. A looping clip already playing on the given source goes on.
    engine::AudioSource* Play(engine::AudioClip* clip, const engine::Vector3& pos, bool loop,
                              engine::AudioSource* source, bool isMusic, float volume);
    engine::AudioSource* Play(engine::AudioClip* clip);
    engine::AudioSource* Play(engine::AudioClip* clip, const engine::Vector3& pos);
    engine::AudioSource* Play(engine::AudioClip* clip, const engine::Vector3& pos, float volume);
    engine::AudioSource* Play(engine::AudioClip* clip, bool loop);

    engine::AudioSource* PlayUISound(std::string_view audio, float volume = 1.0f);
    engine::AudioSource* PlayUISound(std::string_view audio, bool loop, float volume);
    engine::AudioSource* PlayBattleSound(std::string_view audio, const engine::Vector3& position,
                                         float volume = 1.0f);
    engine::AudioSource* PlayBattleSound(std::string_view audio, const engine::Vector3& position, bool loop,
                                         float volume);
    engine::AudioSource* PlayPetSound(int petId, std::string_view audio, const engine::Vector3& position,
                                      float volume = 1.0f);
    // Stops all music, then loops the clip at `path` as music at the origin.
    engine::AudioSource* PlayMusic(std::string_view path, float volume = MusicVolume);

    void Stop(engine::AudioSource* source);
    void Stop(engine::AudioClip* clip);
    void StopBattleSound(std::string_view audio);
    void StopAllMusic();
    void PauseMusic();
    void ResumeMusic();
    void SetMusicSpeed(float speed);

    engine::AudioSource* musicSource() const { return m_MusicSource.get(); }
    size_t activeCount() const { return m_ActiveList.size(); }
    Pool* pool() const { return m_Pool.get(); }

    void Awake() override;
    // Present so that the engine tells this service about the application's pauses.
    void Update() override {}
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    engine::AudioSource* TakeSource();

    static inline engine::Ref<AudioController> _instance;
    engine::Ref<Pool> m_Pool;
    std::vector<engine::Ref<engine::AudioSource>> m_ActiveList;
    engine::Ref<engine::AudioSource> m_MusicSource;
};

}  // namespace game
