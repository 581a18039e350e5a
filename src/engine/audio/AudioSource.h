#pragma once
// Plays clips on a scene object: one clip at a time with Play, any number of overlapping
// one-shots with PlayOneShot. Settings changed while playing apply from the next frame on.
//
// A source stops when its object is deactivated or it is disabled, and plays again on being
// enabled when playOnAwake is set. isPlaying turns false when the clip has played to its end
// (at its pitch), after Stop, and while paused with Pause; a source held by
// AudioListener::pause still counts as playing.
#include <vector>

#include "engine/audio/AudioServer.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {

class AudioClip;

class AudioSource : public Behaviour {
    LS_COMPONENT(AudioSource, Behaviour)
public:
    ~AudioSource() override;

    AudioClip* clip() const;
    // Giving a playing source another clip stops it.
    void SetClip(AudioClip* clip);
    float volume() const { return m_Volume; }
    void SetVolume(float volume);  // 0..1
    float pitch() const { return m_Pitch; }
    void SetPitch(float pitch);  // 0..3: playback speed; 0 holds the sound
    bool loop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }
    bool mute() const { return m_Mute; }
    void SetMute(bool mute) { m_Mute = mute; }
    bool playOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }
    // -1 left .. 1 right.
    float panStereo() const { return m_Pan; }
    void SetPanStereo(float pan);
    // 0: heard the same everywhere; 1: fades with distance from the listener (full volume
    // within minDistance, minDistance / distance beyond, no quieter than at maxDistance) and is
    // panned to its side.
    float spatialBlend() const { return m_SpatialBlend; }
    void SetSpatialBlend(float blend);
    float minDistance() const { return m_MinDistance; }
    void SetMinDistance(float d);
    float maxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float d);
    bool ignoreListenerPause() const { return m_IgnoreListenerPause; }
    void SetIgnoreListenerPause(bool ignore) { m_IgnoreListenerPause = ignore; }
    // Off by default (sources follow real time). On: the sound also slows with Time::timeScale.
    bool followTimeScale() const { return m_FollowTimeScale; }
    void SetFollowTimeScale(bool follow) { m_FollowTimeScale = follow; }

    // From the start of the clip, also when already playing or paused.
    void Play();
    // Overlaps whatever plays; `clip` need not be the source's clip. Not looped.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    // Seconds into the clip played with Play.
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitFields(FieldVisitor& v) override;

    struct ListenerPose {
        bool present = false;
        Vector3 position, right;
    };
    // Called by the audio system after LateUpdate: settings and positions to the voices.
    void SyncInternal(const ListenerPose& listener);

private:
    VoiceParams Params(float volumeScale, const ListenerPose& listener) const;
    ListenerPose CurrentListener() const;
    AudioServer* Server() const;
    bool CanPlay(const char* what) const;
    void StopVoices();

    Ref<AudioClip> m_Clip;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    bool m_Loop = false;
    bool m_Mute = false;
    bool m_PlayOnAwake = true;
    float m_Pan = 0.0f;
    float m_SpatialBlend = 0.0f;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 500.0f;
    bool m_IgnoreListenerPause = false;
    bool m_FollowTimeScale = false;

    struct Playing {
        VoiceHandle voice;
        float volumeScale = 1.0f;
        VoiceParams sent;
    };
    Playing m_Main;
    std::vector<Playing> m_OneShots;
    bool m_Paused = false;
    bool m_Registered = false;
};

}  // namespace engine
