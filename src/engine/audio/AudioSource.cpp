/*
 * Drives voices on the audio server from a scene object's settings. Play owns one main voice and
 * PlayOneShot adds to a list; each entry keeps the parameters last sent. The volume, pitch, pan
 * and distance setters only store values: Params combines them with the listener's pose, and
 * SyncInternal sends the result to live voices when it has changed. Playing registers the source
 * with the audio system, which then calls SyncInternal; OnDestroy or the destructor takes it off
 * again.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialize/FieldVisitor.h"

namespace engine {

AudioSource::~AudioSource() {
    StopVoices();
    if (m_Registered && AudioSystem::instance()) AudioSystem::instance()->Unregister(this);
}

AudioServer* AudioSource::Server() const {
    AudioSystem* s = AudioSystem::instance();
    return s ? &s->server() : nullptr;
}

AudioClip* AudioSource::clip() const {
    return m_Clip.get();
}

// Only the main voice stops; one-shots play on. Setting the same clip again returns early, so it
// does not interrupt playback.
void AudioSource::SetClip(AudioClip* clip) {
    if (clip == m_Clip.get()) return;
    if (AudioServer* s = Server()) s->Stop(m_Main.voice);
    m_Main = {};
    m_Clip = clip;
}

void AudioSource::SetVolume(float volume) {
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
}
void AudioSource::SetPitch(float pitch) {
    m_Pitch = std::clamp(pitch, 0.0f, 3.0f);
}
void AudioSource::SetPanStereo(float pan) {
    m_Pan = std::clamp(pan, -1.0f, 1.0f);
}
void AudioSource::SetSpatialBlend(float blend) {
    m_SpatialBlend = std::clamp(blend, 0.0f, 1.0f);
}
void AudioSource::SetMinDistance(float d) {
    m_MinDistance = std::max(0.0f, d);
}
void AudioSource::SetMaxDistance(float d) {
    m_MaxDistance = std::max(0.0f, d);
}

AudioSource::ListenerPose AudioSource::CurrentListener() const {
    ListenerPose pose;
    if (m_SpatialBlend <= 0.0f) return pose;
    if (AudioListener* l = AudioListener::current()) {
        pose.present = true;
        pose.position = l->transform()->position();
        pose.right = l->transform()->right();
    }
    return pose;
}

VoiceParams AudioSource::Params(float volumeScale, const ListenerPose& listener) const {
    // Values from files are not clamped by setters: clamp here.
    VoiceParams p;
    // Only the lower end of volumeScale is bounded: volume 0.5 with scale 2 gives a gain of 1.
    float gain = std::clamp(m_Volume, 0.0f, 1.0f) * std::max(0.0f, volumeScale);
    float pan = std::clamp(m_Pan, -1.0f, 1.0f);
    const float blend = std::clamp(m_SpatialBlend, 0.0f, 1.0f);
    if (blend > 0.0f && listener.present) {
        const Vector3 offset = transform()->position() - listener.position;
        const float d = offset.magnitude();
        // The floor avoids dividing 0 by 0 when minDistance is 0 and the source sits on the
        // listener. The inner max keeps the clamp's bounds in order if maxDistance is below
        // minDistance.
        const float minD = std::max(1e-3f, m_MinDistance);
        const float attenuation = minD / std::clamp(d, minD, std::max(minD, m_MaxDistance));
        // Dividing by the distance leaves only the direction: a source straight to the right gives
        // 1. At the listener's own position there is no direction, so the side is 0.
        const float side =
            d > 1e-4f ? std::clamp(Vector3::Dot(offset, listener.right) / d, -1.0f, 1.0f) : 0.0f;
        // With minDistance 1, distance 4 and blend 0.5, attenuation is 0.25 and the gain is
        // multiplied by 0.625; a side of 1 moves pan from 0 to 0.5.
        gain *= 1.0f + (attenuation - 1.0f) * blend;
        pan += (side - pan) * blend;
    }
    p.volume = gain;
    p.pitch = std::clamp(m_Pitch, 0.0f, 3.0f);
    p.pan = pan;
    p.loop = m_Loop;
    p.mute = m_Mute;
    p.followTimeScale = m_FollowTimeScale;
    p.ignoreListenerPause = m_IgnoreListenerPause;
    return p;
}

bool AudioSource::CanPlay(const char* what) const {
    if (!isActiveAndEnabled()) {
        Debug::LogWarningFormat(
            "AudioSource.{} on '{}': the source is disabled or its object inactive; nothing plays", what,
            gameObject() ? gameObject()->name() : "");
        return false;
    }
    return Server() != nullptr;
}

void AudioSource::Play() {
    AudioClip* c = m_Clip.get();
    if (!c || !CanPlay("Play")) return;
    AudioServer* s = Server();
    // Stopping first frees this source's own slot, so a replay need not take over another voice.
    s->Stop(m_Main.voice);
    // Pausing holds the one-shots too; a new Play lets them go on.
    if (m_Paused)
        for (const Playing& o : m_OneShots) s->SetPaused(o.voice, false);
    m_Paused = false;
    m_Main = {};
    m_Main.sent = Params(1.0f, CurrentListener());
    m_Main.voice = s->Play(c->PcmToPlay(s->backend().hasDeviceClock()), m_Main.sent);
    if (!m_Main.voice)
        Debug::LogWarningFormat(
            "AudioSource.Play on '{}': every voice is taken by a looping sound; nothing plays",
            gameObject()->name());
    if (!m_Registered) {
        AudioSystem::instance()->Register(this);
        m_Registered = true;
    }
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip) {
        Debug::LogError("AudioSource.PlayOneShot: the clip is null");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    Playing o;
    o.volumeScale = volumeScale;
    o.sent = Params(volumeScale, CurrentListener());
    // A looping source would otherwise start a one-shot that does not end and that AllocateSlot
    // passes over.
    o.sent.loop = false;
    // m_Paused goes along so that a one-shot started on a paused source waits with the others
    // until UnPause or Play.
    o.voice = Server()->Play(clip->PcmToPlay(Server()->backend().hasDeviceClock()), o.sent, 0.0, m_Paused);
    if (!o.voice) return;
    // Keeps the list to voices still alive, even when many one-shots start between two calls of
    // SyncInternal.
    std::erase_if(m_OneShots, [&](const Playing& p) { return !Server()->IsAlive(p.voice); });
    m_OneShots.push_back(o);
    if (!m_Registered) {
        AudioSystem::instance()->Register(this);
        m_Registered = true;
    }
}

// Clearing m_Paused matters: a one-shot played after a stop would otherwise start held. The source
// stays registered.
void AudioSource::StopVoices() {
    if (AudioServer* s = Server()) {
        s->Stop(m_Main.voice);
        for (const Playing& o : m_OneShots) s->Stop(o.voice);
    }
    m_Main = {};
    m_OneShots.clear();
    m_Paused = false;
}

void AudioSource::Stop() {
    StopVoices();
}

// The flag is set even with nothing playing, so later one-shots start held.
void AudioSource::Pause() {
    AudioServer* s = Server();
    if (!s || m_Paused) return;
    m_Paused = true;
    s->SetPaused(m_Main.voice, true);
    for (const Playing& o : m_OneShots) s->SetPaused(o.voice, true);
}

void AudioSource::UnPause() {
    AudioServer* s = Server();
    if (!s || !m_Paused) return;
    m_Paused = false;
    s->SetPaused(m_Main.voice, false);
    for (const Playing& o : m_OneShots) s->SetPaused(o.voice, false);
}

bool AudioSource::isPlaying() const {
    const AudioServer* s = Server();
    if (!s || m_Paused) return false;
    if (s->IsAlive(m_Main.voice)) return true;
    return std::any_of(m_OneShots.begin(), m_OneShots.end(),
                       [&](const Playing& o) { return s->IsAlive(o.voice); });
}

float AudioSource::time() const {
    const AudioServer* s = Server();
    return s ? static_cast<float>(s->Time(m_Main.voice)) : 0.0f;
}

// Needs a live main voice: Seek ignores an empty or outdated handle, so a time set before Play is
// lost.
void AudioSource::SetTime(float seconds) {
    AudioClip* c = m_Clip.get();
    AudioServer* s = Server();
    if (!c || !s) return;
    s->Seek(m_Main.voice, std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(c->length())));
}

void AudioSource::SyncInternal(const ListenerPose& listener) {
    AudioServer* s = Server();
    if (!s) return;
    const ListenerPose pose = m_SpatialBlend > 0.0f ? listener : ListenerPose{};
    // One-shots keep their own volumeScale and must not pick up the source's loop setting. When
    // neither settings nor gain and pan have changed, nothing is sent; a moving spatial source may
    // send an Update every frame.
    auto sync = [&](Playing& p, bool oneShot) {
        VoiceParams now = Params(p.volumeScale, pose);
        if (oneShot) now.loop = false;
        const VoiceParams& was = p.sent;
        if (now.volume != was.volume || now.pitch != was.pitch || now.pan != was.pan ||
            now.loop != was.loop || now.mute != was.mute || now.followTimeScale != was.followTimeScale ||
            now.ignoreListenerPause != was.ignoreListenerPause) {
            s->Update(p.voice, now);
            p.sent = now;
        }
    };
    if (s->IsAlive(m_Main.voice)) sync(m_Main, false);
    std::erase_if(m_OneShots, [&](const Playing& o) { return !s->IsAlive(o.voice); });
    for (Playing& o : m_OneShots) sync(o, true);
}

void AudioSource::OnEnable() {
    if (m_PlayOnAwake && m_Clip) Play();
}

void AudioSource::OnDisable() {
    StopVoices();
}

void AudioSource::OnDestroy() {
    StopVoices();
    if (m_Registered && AudioSystem::instance()) AudioSystem::instance()->Unregister(this);
    // Keeps the destructor from unregistering a second time.
    m_Registered = false;
}

// The visitor gets the members themselves, past the setters. Playback state such as m_Main and
// m_Paused is not visited.
void AudioSource::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("clip", m_Clip);
    v.Field("volume", m_Volume);
    v.Field("pitch", m_Pitch);
    v.Field("loop", m_Loop);
    v.Field("mute", m_Mute);
    v.Field("playOnAwake", m_PlayOnAwake);
    v.Field("panStereo", m_Pan);
    v.Field("spatialBlend", m_SpatialBlend);
    v.Field("minDistance", m_MinDistance);
    v.Field("maxDistance", m_MaxDistance);
    v.Field("ignoreListenerPause", m_IgnoreListenerPause);
    v.Field("followTimeScale", m_FollowTimeScale);
}

}  // namespace engine
