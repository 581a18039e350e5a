#pragma once
// What the main thread tells the mixer, and what the mixer tells back. Plain values: the
// commands cross to the audio thread through a lock-free queue.
#include <cstdint>

namespace engine {

struct PcmBuffer;

inline constexpr int kMixerSampleRate = 48000;
inline constexpr int kMaxVoices = 64;
// Voice generations wrap at 24 bits, so a slot's generation and position fit in one atomic word.
inline constexpr uint32_t kGenerationMask = 0xFFFFFF;

struct VoiceParams {
    float volume = 1.0f;  // 0..1 (more amplifies)
    float pitch = 1.0f;   // playback speed, 0..3; 0 holds the voice where it is
    float pan = 0.0f;     // -1 left .. 1 right
    bool loop = false;
    bool mute = false;
    // The speed also follows Time::timeScale (a slow motion slows the sound with it).
    bool followTimeScale = false;
    // Keeps playing while AudioListener::pause is set (sounds of a pause menu).
    bool ignoreListenerPause = false;
};

struct MixerCommand {
    enum class Type : uint8_t { Start, Update, Stop, Pause, Resume, Seek, Listener, TimeScale };
    Type type = Type::Start;
    uint16_t slot = 0;
    uint32_t generation = 0;
    uint64_t seq = 0;                 // increasing; the backend reports the last one applied
    const PcmBuffer* clip = nullptr;  // Start: kept alive by the server until the mixer is done with it
    VoiceParams params;               // Start, Update
    double position = 0.0;            // Start, Seek: frames into the clip
    bool startPaused = false;         // Start
    float listenerVolume = 1.0f;      // Listener
    bool listenerPaused = false;      // Listener
    float timeScale = 1.0f;           // TimeScale
};

struct VoiceStatus {
    uint32_t generation = 0;
    bool alive = false;     // playing or paused; false once it ended or was stopped
    double position = 0.0;  // frames into the clip
};

}  // namespace engine
