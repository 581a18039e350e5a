#pragma once
// The main thread's side of the mixer: hands out voices, sends commands in order, keeps every
// clip a voice may still read alive until the mixer has let go of it, and answers "is this
// voice still playing, and where is it" without waiting for the audio thread.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/MixerTypes.h"
#include "engine/audio/PcmBuffer.h"

namespace engine {

struct VoiceHandle {
    int slot = -1;
    uint32_t generation = 0;
    explicit operator bool() const { return slot >= 0; }
    friend bool operator==(const VoiceHandle&, const VoiceHandle&) = default;
};

class AudioServer {
public:
    explicit AudioServer(std::unique_ptr<AudioBackend> backend);
    ~AudioServer();
    AudioServer(const AudioServer&) = delete;
    AudioServer& operator=(const AudioServer&) = delete;

    // When all voices are busy the oldest one-shot (non-looping) voice is taken over; when all
    // of them loop, nothing plays and the handle is empty.
    VoiceHandle Play(std::shared_ptr<const PcmBuffer> clip, const VoiceParams& params,
                     double startSeconds = 0.0, bool paused = false);
    void Update(VoiceHandle v, const VoiceParams& params);
    void SetPaused(VoiceHandle v, bool paused);
    void Seek(VoiceHandle v, double seconds);
    void Stop(VoiceHandle v);

    // Playing or paused: not finished, not stopped.
    bool IsAlive(VoiceHandle v) const;
    // Seconds into the clip.
    double Time(VoiceHandle v) const;

    void SetListener(float volume, bool paused);
    void SetTimeScale(float timeScale);
    void SetDevicePaused(bool paused) { m_Backend->SetDevicePaused(paused); }

    // Moves the voices on by the game clock when no device does.
    void Advance(double unscaledSeconds, double scaledSeconds);
    // Sends queued commands, frees finished voices and the clips the mixer no longer reads.
    void Flush();

    int aliveVoices() const;
    int stolenVoices() const { return m_Stolen; }
    size_t pendingCommands() const { return m_Pending.size(); }
    size_t retainedClips() const;
    const AudioBackend& backend() const { return *m_Backend; }

private:
    struct Slot {
        bool inUse = false;
        uint32_t generation = 0;
        std::shared_ptr<const PcmBuffer> clip;
        bool loop = false;
        uint64_t startOrder = 0;
        double startFrames = 0.0;
    };
    struct Retired {
        uint64_t seq;
        std::shared_ptr<const PcmBuffer> clip;
    };

    const Slot* Live(VoiceHandle v) const;
    void Send(MixerCommand c);
    void Release(int slot);
    int AllocateSlot();

    std::unique_ptr<AudioBackend> m_Backend;
    std::vector<Slot> m_Slots;
    std::vector<MixerCommand> m_Pending;
    std::vector<Retired> m_Retired;
    uint64_t m_Seq = 0;
    uint64_t m_StartOrder = 0;
    int m_Stolen = 0;
};

}  // namespace engine
