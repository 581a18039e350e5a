/*
 * Turns play requests into running audio sources and brings those sources back. The helpers that
 * take a name load a clip and, like the short overloads, end in the six-argument Play, which
 * checks the switches, borrows a source from the pool when the caller gives none and notes it in
 * m_ActiveList. LateUpdate finds the sources that have finished and hands them to Stop, which
 * takes them off the list and recycles them. The current music is held apart in m_MusicSource, and
 * Stop does not recycle it while it is there.
 */
#include "app/audio/AudioController.h"

#include "app/root/Game.h"
#include "base/GameDebug.h"
#include "base/Pool.h"
#include "base/ResourceManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

using engine::AudioClip;
using engine::AudioSource;
using engine::Vector3;

// Looks in three places: the stored reference, the loaded scenes, then a new object. The last
// branch does not store its result itself; Awake does that.
AudioController* AudioController::instance() {
    if (_instance) return _instance.get();
    if (AudioController* found = engine::FindObjectOfType<AudioController>()) {
        _instance = found;
        return found;
    }
    engine::GameObject* go = engine::GameObject::Create("AudioController");
    engine::Object::DontDestroyOnLoad(go);
    return go->AddComponent<AudioController>();
}

void AudioController::Awake() {
    // A second controller does not displace the first, yet it still gets a pool of its own.
    if (!_instance) _instance = this;
    m_Pool = gameObject()->AddComponent<Pool>();
    if (auto* source = ResourceManager::Load<engine::GameObject>(SourceTemplatePath))
        m_Pool->SetTemplate(source);
}

void AudioController::OnDestroy() {
    // The settings must not keep a listener that is gone. Game::OnDestroy removes it from its side
    // as well, so either object may be destroyed first.
    if (Game* root = Game::Instance())
        if (GameSetting* settings = root->gameSetting()) settings->RemoveAudioSettingListener(this);
    if (_instance.get() == this) _instance.Reset();
}

void AudioController::SetMusic(bool isOn) {
    // Only a real change touches the source, so setting the same value twice does not start the
    // track again.
    if (isOn != MusicOn) {
        if (AudioSource* music = m_MusicSource.get()) {
            if (isOn)
                music->Play();
            else
                music->Stop();
        }
    }
    MusicOn = isOn;
}

// Gates later requests only; sounds already playing run to their end.
void AudioController::SetSound(bool isOn) {
    SoundOn = isOn;
}

AudioSource* AudioController::TakeSource() {
    Pool* pool = m_Pool.get();
    engine::GameObject* go = pool ? pool->Gen() : nullptr;
    if (!go) return nullptr;
    AudioSource* source = go->GetComponent<AudioSource>();
    if (!source) {
        GameDebug::LogError("AudioController: the audio-source template has no AudioSource");
        // The object goes back at once, since without an AudioSource it would never reach
        // m_ActiveList and so never be recycled.
        pool->Recycle(go);
    }
    return source;
}

AudioSource* AudioController::Play(AudioClip* clip, const Vector3& pos, bool loop, AudioSource* source,
                                   bool isMusic, float volume) {
    if (!clip) {
        GameDebug::LogError("clip null！");
        return nullptr;
    }
    // Each switch governs its own kind: with MusicOn false and SoundOn true, music is refused and
    // a click still plays. The test stands before TakeSource so that a refused request takes
    // nothing from the pool.
    if (isMusic ? !MusicOn : !SoundOn) return nullptr;
    // Noted before source is overwritten, because only a borrowed source may enter m_ActiveList.
    const bool pooled = source == nullptr;
    if (pooled) source = TakeSource();
    if (!source) return nullptr;

    source->transform()->SetPosition(pos);
    source->SetVolume(volume);
    // All four must hold for the clip to run on unbroken; position and volume have been updated by
    // then in either case.
    const bool keepsLooping = loop && source->loop() && source->clip() == clip && source->isPlaying();
    if (!keepsLooping) {
        source->SetClip(clip);
        source->SetLoop(loop);
        source->gameObject()->SetActive(true);
        source->Play();
    }
    if (pooled) m_ActiveList.emplace_back(source);
    if (isMusic) {
        // The same source asked to go on as music must not be stopped by its own request.
        if (AudioSource* previous = m_MusicSource.get(); previous && previous != source) previous->Stop();
        // From here the previous source no longer counts as music. If it came from the pool, it is
        // still in m_ActiveList and stopped, so a later LateUpdate recycles it.
        m_MusicSource = source;
    }
    return source;
}

AudioSource* AudioController::Play(AudioClip* clip) {
    return Play(clip, transform()->position(), false, nullptr, false, 1);
}

AudioSource* AudioController::Play(AudioClip* clip, const Vector3& pos) {
    return Play(clip, pos, false, nullptr, false, 1);
}

AudioSource* AudioController::Play(AudioClip* clip, const Vector3& pos, float volume) {
    return Play(clip, pos, false, nullptr, false, volume);
}

AudioSource* AudioController::Play(AudioClip* clip, bool loop) {
    return Play(clip, transform()->position(), loop, nullptr, false, 1);
}

AudioSource* AudioController::PlayUISound(std::string_view audio, float volume) {
    return PlayUISound(audio, false, volume);
}

AudioSource* AudioController::PlayUISound(std::string_view audio, bool loop, float volume) {
    return Play(ResourceManager::LoadUIAudio(audio), transform()->position(), loop, nullptr, false, volume);
}

AudioSource* AudioController::PlayBattleSound(std::string_view audio, const Vector3& position, float volume) {
    return PlayBattleSound(audio, position, false, volume);
}

AudioSource* AudioController::PlayBattleSound(std::string_view audio, const Vector3& position, bool loop,
                                              float volume) {
    return Play(ResourceManager::LoadBattleSceneAudio(audio), position, loop, nullptr, false, volume);
}

AudioSource* AudioController::PlayPetSound(int petId, std::string_view audio, const Vector3& position,
                                           float volume) {
    return Play(ResourceManager::LoadPetSceneAudio(petId, audio), position, false, nullptr, false, volume);
}

AudioSource* AudioController::PlayMusic(std::string_view path, float volume) {
    // Comes before the load, so a path that yields no clip still ends the old track.
    StopAllMusic();
    AudioClip* clip = ResourceManager::LoadAudio(path);
    if (!clip) return nullptr;
    return Play(clip, Vector3::zero, true, nullptr, true, volume);
}

void AudioController::Stop(AudioSource* source) {
    if (!source) return;
    source->Stop();
    // The music source stays out of the pool and in m_MusicSource, so SetMusic and ResumeMusic can
    // play it again.
    if (source == m_MusicSource.get()) return;
    source->SetVolume(1);
    // Only sources this service handed out go back to its pool; a caller's own source stays.
    const size_t before = m_ActiveList.size();
    // Erasing before Recycle means that a second Stop on the same source finds no entry and cannot
    // recycle it twice.
    std::erase_if(m_ActiveList, [source](const engine::Ref<AudioSource>& s) { return s.get() == source; });
    if (m_ActiveList.size() != before)
        if (Pool* pool = m_Pool.get()) pool->Recycle(source->gameObject());
}

void AudioController::Stop(AudioClip* clip) {
    if (!clip) return;
    for (auto& s : m_ActiveList)
        if (s && s->clip() == clip) {
            // Stop edits m_ActiveList, which breaks the running loop, hence the return straight
            // after it. Of several sources playing the clip, only the first is stopped.
            Stop(s.get());
            return;
        }
}

void AudioController::StopBattleSound(std::string_view audio) {
    Stop(ResourceManager::LoadBattleSceneAudio(audio));
}

void AudioController::StopAllMusic() {
    if (AudioSource* music = m_MusicSource.get()) music->Stop();
}

void AudioController::PauseMusic() {
    if (AudioSource* music = m_MusicSource.get(); music && MusicOn) music->Pause();
}

void AudioController::ResumeMusic() {
    if (AudioSource* music = m_MusicSource.get(); music && MusicOn) music->Play();
}

void AudioController::SetMusicSpeed(float speed) {
    if (AudioSource* music = m_MusicSource.get()) music->SetPitch(speed);
}

void AudioController::LateUpdate() {
    // One pass over a copy: Stop edits the list.
    const std::vector<engine::Ref<AudioSource>> active = m_ActiveList;
    // Drops entries whose source has been destroyed; these have nothing left to recycle.
    std::erase_if(m_ActiveList, [](const engine::Ref<AudioSource>& s) { return !s; });
    for (const auto& s : active)
        if (s && !s->isPlaying()) Stop(s.get());
}

void AudioController::OnApplicationPause(bool paused) {
    if (paused || !MusicOn) return;
    // The device picks up where it was; only a track the platform stopped starts again.
    if (AudioSource* music = m_MusicSource.get(); music && !music->isPlaying()) music->Play();
}

}  // namespace game
