#pragma once
// The sound device: SDL's audio callback runs the mixer on SDL's audio thread. Commands arrive
// through a lock-free queue; voice positions go back through one atomic word per voice. The
// callback neither allocates nor locks.
#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SpscQueue.h"

namespace engine {

class SdlAudioBackend final : public AudioBackend {
public:
    struct Options {
        const char* driver = nullptr;  // SDL's choice when null ("dummy" in tests)
        int bufferFrames = 512;        // about 11 ms at 48 kHz
    };

    // Empty, with the reason in `error`, when there is no device to open.
    static std::unique_ptr<SdlAudioBackend> Open(const Options& options, std::string* error);
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl"; }
    bool hasDeviceClock() const override { return true; }
    bool TrySubmit(const MixerCommand& c) override { return m_Commands.TryPush(c); }
    VoiceStatus Status(int slot) const override;
    uint64_t appliedSeq() const override { return m_Applied.load(std::memory_order_acquire); }
    void SetDevicePaused(bool paused) override;

    // Called by SDL's audio thread.
    void RenderFromDevice(float* stereo, int frames);
    // Callbacks run so far (tests wait on it).
    uint64_t callbacks() const { return m_Callbacks.load(std::memory_order_acquire); }

    // Audio devices this process has opened through this backend, over its lifetime; lets a
    // test check that a headless run never touched one.
    static int devicesOpened();
    // SDL's audio subsystem is up right now.
    static bool subsystemActive();

private:
    SdlAudioBackend() = default;

    uint32_t m_Device = 0;
    bool m_OwnsSubsystem = false;
    Mixer m_Mixer;
    SpscQueue<MixerCommand, 4096> m_Commands;
    std::array<std::atomic<uint64_t>, kMaxVoices> m_Status{};
    std::atomic<uint64_t> m_Applied{0};
    std::atomic<uint64_t> m_Callbacks{0};
};

}  // namespace engine
