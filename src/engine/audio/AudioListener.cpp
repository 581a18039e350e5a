/*
 * Tracks enabled listeners in the order they were enabled; the front one is current, and
 * re-enabling a listener puts it at the back.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

std::vector<Ref<AudioListener>>& Listeners() {
    static std::vector<Ref<AudioListener>> listeners;
    return listeners;
}

}  // namespace

void AudioListener::SetVolume(float volume) {
    s_Volume = std::clamp(volume, 0.0f, 1.0f);
}

AudioListener* AudioListener::current() {
    auto& l = Listeners();
    // Empty references go first, so the front entry is a live listener.
    std::erase_if(l, [](const Ref<AudioListener>& r) { return !r; });
    return l.empty() ? nullptr : l.front().get();
}

void AudioListener::OnEnable() {
    auto& l = Listeners();
    // Prevents a second entry when the listener is already listed.
    if (std::find(l.begin(), l.end(), this) == l.end()) l.emplace_back(this);
    if (l.size() > 1 && l.front().get() != this)
        Debug::LogWarning(
            "AudioListener: more than one listener is enabled; sounds are heard from the first");
}

// OnDestroy calls this too, so it must cope with a listener already removed.
void AudioListener::OnDisable() {
    std::erase_if(Listeners(), [&](const Ref<AudioListener>& r) { return !r || r.get() == this; });
}

void AudioListener::ResetInternal() {
    s_Volume = 1.0f;
    s_Pause = false;
    Listeners().clear();
}

}  // namespace engine
