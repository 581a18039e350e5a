/*
 * Runs the mixer inside SDL's audio callback and carries data between it and the game's threads.
 * Open starts the audio subsystem, opens a stereo float device at the mixer's rate and unpauses
 * it; from then on SDL calls RenderFromDevice through Callback. Each call drains the command
 * queue, renders, then publishes voice states and the last applied sequence number through
 * atomics, which Status and appliedSeq read. The destructor stops the callback before it gives the
 * subsystem back.
 */
#include "engine/audio/backend/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <fmt/format.h>

namespace engine {
namespace {

std::atomic<int> g_DevicesOpened{0};

// generation (24 bits) | alive (1 bit) | whole frames into the clip (39 bits: days of sound).
constexpr int kPositionBits = 39;
constexpr uint64_t kPositionMask = (uint64_t{1} << kPositionBits) - 1;

// Position loses its fraction and is clamped to 39 bits, so it cannot spill into the alive bit.
// Generation 3, alive, position 10.7 becomes (3 << 40) | (1 << 39) | 10.
uint64_t Pack(const VoiceStatus& s) {
    const uint64_t frames = std::min(static_cast<uint64_t>(std::max(0.0, s.position)), kPositionMask);
    return (static_cast<uint64_t>(s.generation & kGenerationMask) << 40) |
           (uint64_t{s.alive} << kPositionBits) | frames;
}

VoiceStatus Unpack(uint64_t w) {
    VoiceStatus s;
    s.generation = static_cast<uint32_t>(w >> 40) & kGenerationMask;
    s.alive = ((w >> kPositionBits) & 1) != 0;
    s.position = static_cast<double>(w & kPositionMask);
    return s;
}

void SDLCALL Callback(void* user, Uint8* stream, int len) {
    // len counts bytes and a stereo float frame takes 8: 4096 bytes are 512 frames.
    static_cast<SdlAudioBackend*>(user)->RenderFromDevice(reinterpret_cast<float*>(stream),
                                                          len / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(const Options& options, std::string* error) {
    auto fail = [&](std::string what) -> std::unique_ptr<SdlAudioBackend> {
        if (error) *error = std::move(what);
        return nullptr;
    };
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend);
    // A named driver only for this start-up: the hint would otherwise outlive it.
    const char* previous = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    // Copied, because setting the hint can free the string SDL returned.
    const std::string saved = previous ? previous : "";
    if (options.driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, options.driver);
    const int init = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (options.driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, previous ? saved.c_str() : nullptr);
    if (init != 0) return fail(fmt::format("no audio: {}", SDL_GetError()));
    // Set before the device is opened: if that fails, destroying b still shuts the subsystem down.
    b->m_OwnsSubsystem = true;

    SDL_AudioSpec want{};
    want.freq = kMixerSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(options.bufferFrames);
    want.callback = Callback;
    want.userdata = b.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants, the mixer stays at 48 kHz.
    b->m_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (b->m_Device == 0) return fail(fmt::format("cannot open an audio device: {}", SDL_GetError()));
    g_DevicesOpened.fetch_add(1);
    // SDL opens devices paused, so callbacks start only here.
    SDL_PauseAudioDevice(b->m_Device, 0);
    return b;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (m_Device != 0) SDL_CloseAudioDevice(m_Device);  // waits for a running callback
    if (m_OwnsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

VoiceStatus SdlAudioBackend::Status(int slot) const {
    // An index outside the voice table answers a default status.
    if (slot < 0 || slot >= kMaxVoices) return {};
    return Unpack(m_Status[static_cast<size_t>(slot)].load(std::memory_order_acquire));
}

void SdlAudioBackend::SetDevicePaused(bool paused) {
    if (m_Device != 0) SDL_PauseAudioDevice(m_Device, paused ? 1 : 0);
}

void SdlAudioBackend::RenderFromDevice(float* stereo, int frames) {
    MixerCommand c;
    // Stays 0 when no command was waiting; m_Applied then keeps its earlier value.
    uint64_t applied = 0;
    while (m_Commands.TryPop(c)) {
        m_Mixer.Apply(c);
        applied = c.seq;
    }
    m_Mixer.Render(stereo, frames);
    for (int i = 0; i < kMaxVoices; ++i)
        m_Status[static_cast<size_t>(i)].store(Pack(m_Mixer.Status(i)), std::memory_order_release);
    // Only after the render: a stopped voice fades out during it and still reads its clip.
    if (applied != 0) m_Applied.store(applied, std::memory_order_release);
    // Counted last, so whoever sees the new count also sees the statuses and sequence number of
    // that callback.
    m_Callbacks.fetch_add(1, std::memory_order_release);
}

int SdlAudioBackend::devicesOpened() {
    return g_DevicesOpened.load();
}

bool SdlAudioBackend::subsystemActive() {
    return SDL_WasInit(SDL_INIT_AUDIO) != 0;
}

}  // namespace engine
