/*
 * Turns play, seek and stop requests into numbered commands for an audio backend. A handle pairs a
 * slot with a generation, and calls through it do nothing once the slot is free or reused. Send
 * queues a command; Flush hands the queue over in order, then reads back the voices' status and
 * frees what has ended. Clips leave their slots through a retired list, stamped with a command
 * number, and are dropped once the backend reports that number applied.
 */
#include "engine/audio/AudioServer.h"

#include <algorithm>

namespace engine {

AudioServer::AudioServer(std::unique_ptr<AudioBackend> backend)
    : m_Backend(std::move(backend)), m_Slots(kMaxVoices) {}

// m_Backend is declared before the containers, so by default it would be destroyed after the slots
// and retired clips; the explicit reset turns that order round.
AudioServer::~AudioServer() {
    // The device (and its thread) goes first: only then may the clips go.
    m_Backend.reset();
}

void AudioServer::Send(MixerCommand c) {
    c.seq = ++m_Seq;
    m_Pending.push_back(c);
    // Headless backends take commands at once, so status reads are current right away.
    if (!m_Backend->hasDeviceClock()) Flush();
}

// The generation check rejects a handle whose slot has since gone to another voice; a default
// handle fails on slot -1.
const AudioServer::Slot* AudioServer::Live(VoiceHandle v) const {
    if (v.slot < 0 || v.slot >= kMaxVoices) return nullptr;
    const Slot& s = m_Slots[static_cast<size_t>(v.slot)];
    return s.inUse && s.generation == v.generation ? &s : nullptr;
}

void AudioServer::Release(int slot) {
    Slot& s = m_Slots[static_cast<size_t>(slot)];
    // m_Seq is the newest number issued, so no command naming this clip carries a higher one. A
    // Stop can lead here twice, as Send may flush and free the slot first; the clip is then
    // already gone and is not retired again.
    if (s.clip) m_Retired.push_back({m_Seq, std::move(s.clip)});
    s.clip.reset();
    s.inUse = false;
}

int AudioServer::AllocateSlot() {
    for (int i = 0; i < kMaxVoices; ++i)
        if (!m_Slots[static_cast<size_t>(i)].inUse) return i;
    // Loops are passed over. With start orders 7 (looping), 9 and 12, the voice with 9 gives way.
    int oldest = -1;
    for (int i = 0; i < kMaxVoices; ++i) {
        const Slot& s = m_Slots[static_cast<size_t>(i)];
        if (!s.loop && (oldest < 0 || s.startOrder < m_Slots[static_cast<size_t>(oldest)].startOrder))
            oldest = i;
    }
    if (oldest < 0) return -1;
    Stop({oldest, m_Slots[static_cast<size_t>(oldest)].generation});
    ++m_Stolen;
    return oldest;
}

VoiceHandle AudioServer::Play(std::shared_ptr<const PcmBuffer> clip, const VoiceParams& params,
                              double startSeconds, bool paused) {
    if (!clip) return {};
    Flush();  // frees the voices that have finished, so they are reused before any is taken over
    const int slot = AllocateSlot();
    if (slot < 0) return {};
    Slot& s = m_Slots[static_cast<size_t>(slot)];
    s.inUse = true;
    // 0 is skipped on wrap-around, since it is the generation of a default handle.
    s.generation = ((s.generation + 1) & kGenerationMask) == 0 ? 1 : (s.generation + 1) & kGenerationMask;
    s.clip = std::move(clip);
    s.loop = params.loop;
    s.startOrder = ++m_StartOrder;
    s.startFrames = std::max(0.0, startSeconds) * s.clip->sampleRate;

    MixerCommand c;
    c.type = MixerCommand::Type::Start;
    c.slot = static_cast<uint16_t>(slot);
    c.generation = s.generation;
    c.clip = s.clip.get();
    c.params = params;
    c.position = s.startFrames;
    c.startPaused = paused;
    const VoiceHandle handle{slot, s.generation};
    Send(c);
    return handle;
}

void AudioServer::Update(VoiceHandle v, const VoiceParams& params) {
    Slot* s = const_cast<Slot*>(Live(v));
    if (!s) return;
    // AllocateSlot reads this copy to decide whether the voice may be taken over.
    s->loop = params.loop;
    MixerCommand c;
    c.type = MixerCommand::Type::Update;
    c.slot = static_cast<uint16_t>(v.slot);
    c.generation = v.generation;
    c.params = params;
    Send(c);
}

void AudioServer::SetPaused(VoiceHandle v, bool paused) {
    if (!Live(v)) return;
    MixerCommand c;
    c.type = paused ? MixerCommand::Type::Pause : MixerCommand::Type::Resume;
    c.slot = static_cast<uint16_t>(v.slot);
    c.generation = v.generation;
    Send(c);
}

void AudioServer::Seek(VoiceHandle v, double seconds) {
    Slot* s = const_cast<Slot*>(Live(v));
    if (!s) return;
    MixerCommand c;
    c.type = MixerCommand::Type::Seek;
    c.slot = static_cast<uint16_t>(v.slot);
    c.generation = v.generation;
    c.position = std::max(0.0, seconds) * s->clip->sampleRate;
    s->startFrames = c.position;  // what Time answers until the mixer has seen it
    Send(c);
}

void AudioServer::Stop(VoiceHandle v) {
    if (!Live(v)) return;
    MixerCommand c;
    c.type = MixerCommand::Type::Stop;
    c.slot = static_cast<uint16_t>(v.slot);
    c.generation = v.generation;
    Send(c);
    Release(v.slot);
}

bool AudioServer::IsAlive(VoiceHandle v) const {
    if (!Live(v)) return false;
    const VoiceStatus st = m_Backend->Status(v.slot);
    // Not seen by the mixer yet: it has only just started.
    if (st.generation != v.generation) return true;
    return st.alive;
}

double AudioServer::Time(VoiceHandle v) const {
    const Slot* s = Live(v);
    if (!s) return 0.0;
    const VoiceStatus st = m_Backend->Status(v.slot);
    // Until the backend reports this generation, its position belongs to an earlier use of the
    // slot, so the stored start is used: 72000 frames at 48000 Hz gives 1.5 s.
    const double frames = st.generation == v.generation ? st.position : s->startFrames;
    return frames / s->clip->sampleRate;
}

void AudioServer::SetListener(float volume, bool paused) {
    MixerCommand c;
    c.type = MixerCommand::Type::Listener;
    c.listenerVolume = volume;
    c.listenerPaused = paused;
    Send(c);
}

void AudioServer::SetTimeScale(float timeScale) {
    MixerCommand c;
    c.type = MixerCommand::Type::TimeScale;
    c.timeScale = timeScale;
    Send(c);
}

void AudioServer::Advance(double unscaledSeconds, double scaledSeconds) {
    if (m_Backend->hasDeviceClock()) return;
    Flush();
    m_Backend->Advance(unscaledSeconds, scaledSeconds);
}

void AudioServer::Flush() {
    size_t sent = 0;
    while (sent < m_Pending.size() && m_Backend->TrySubmit(m_Pending[sent])) ++sent;
    // The first refusal ends the loop, which keeps the order: if the third of five is refused, two
    // are erased and three wait for the next Flush.
    m_Pending.erase(m_Pending.begin(), m_Pending.begin() + static_cast<std::ptrdiff_t>(sent));

    for (int i = 0; i < kMaxVoices; ++i) {
        const Slot& s = m_Slots[static_cast<size_t>(i)];
        if (!s.inUse) continue;
        const VoiceStatus st = m_Backend->Status(i);
        // A differing generation means the mixer has not met this voice yet, so a dead status says
        // nothing about it.
        if (st.generation == s.generation && !st.alive) Release(i);
    }
    const uint64_t applied = m_Backend->appliedSeq();
    std::erase_if(m_Retired, [&](const Retired& r) { return r.seq <= applied; });
}

int AudioServer::aliveVoices() const {
    int n = 0;
    for (int i = 0; i < kMaxVoices; ++i)
        if (IsAlive({i, m_Slots[static_cast<size_t>(i)].generation})) ++n;
    return n;
}

size_t AudioServer::retainedClips() const {
    size_t n = m_Retired.size();
    // Counts references, not distinct clips: one clip on two voices counts twice.
    for (const Slot& s : m_Slots)
        if (s.clip) ++n;
    return n;
}

}  // namespace engine
