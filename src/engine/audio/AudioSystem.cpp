/*
 * Ties the audio server to the frame: OnFrameBegin moves time on and collects finished voices,
 * OnLateUpdate passes on what changed. The listener settings and time scale go out only when they
 * differ from the values last sent, and each registered source makes the same comparison for its
 * voices. The system built last is the one instance() answers.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : m_Server(std::move(backend)) {
    AudioListener::ResetInternal();
    s_Instance = this;
}

AudioSystem::~AudioSystem() {
    // A newer system may already have taken the place; its pointer must stay.
    if (s_Instance == this) s_Instance = nullptr;
}

void AudioSystem::Register(AudioSource* source) {
    if (std::find(m_Sources.begin(), m_Sources.end(), source) == m_Sources.end())
        m_Sources.emplace_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    std::erase_if(m_Sources, [&](const Ref<AudioSource>& r) { return !r || r.get() == source; });
}

void AudioSystem::OnFrameBegin() {
    // A paused app is silent and its sounds wait, on a device and headless alike.
    if (!m_AppPaused) m_Server.Advance(Time::unscaledDeltaTime(), Time::deltaTime());
    // Runs while paused too, so queued commands still go out; otherwise it also frees voices that
    // ended in Advance just above.
    m_Server.Flush();
}

void AudioSystem::OnLateUpdate() {
    if (AudioListener::volume() != m_SentListenerVolume || AudioListener::pause() != m_SentListenerPause) {
        m_SentListenerVolume = AudioListener::volume();
        m_SentListenerPause = AudioListener::pause();
        m_Server.SetListener(m_SentListenerVolume, m_SentListenerPause);
    }
    if (Time::timeScale() != m_SentTimeScale) {
        m_SentTimeScale = Time::timeScale();
        m_Server.SetTimeScale(m_SentTimeScale);
    }
    AudioSource::ListenerPose pose;
    if (AudioListener* l = AudioListener::current()) {
        pose.present = true;
        pose.position = l->transform()->position();
        pose.right = l->transform()->right();
    }
    std::erase_if(m_Sources, [](const Ref<AudioSource>& r) { return !r; });
    // Iterates over a copy, so a change to m_Sources during the loop cannot invalidate it.
    for (const Ref<AudioSource>& s : std::vector<Ref<AudioSource>>(m_Sources))
        if (AudioSource* src = s.get()) src->SyncInternal(pose);
    m_Server.Flush();
}

// The flag holds voices on headless backends, SetDevicePaused those on a device.
void AudioSystem::OnApplicationPause(bool paused) {
    m_AppPaused = paused;
    m_Server.SetDevicePaused(paused);
}

void AudioSystem::OnShutdown() {
    m_Sources.clear();
}

}  // namespace engine
