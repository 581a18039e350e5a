/*
 * Registers the audio components and the clip loader, then chooses a backend and hands it to a new
 * audio system owned by the engine. The loader picks a decoder by file extension and logs its own
 * failures.
 */
#include "engine/audio/AudioInstall.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/backend/SdlAudioBackend.h"
#include "engine/audio/backend/null/NullAudioBackend.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// After the behaviours' LateUpdate work, before rendering.
constexpr int kAudioSystemOrder = 500;

// Returns null on failure after logging the reason. A decoder warning is logged too, but the clip
// is still returned.
std::unique_ptr<Asset> LoadAudioClip(const AssetSource& src) {
    std::string readError;
    const auto text = ReadFile(src.filePath, &readError);
    if (!text) {
        Debug::LogErrorFormat("{}: cannot be read ({})", src.filePath, readError);
        return nullptr;
    }
    const std::vector<uint8_t> bytes(text->begin(), text->end());
    std::string error, warning;
    std::unique_ptr<AudioClip> clip;
    if (src.extension == ".wav") {
        clip = AudioClip::FromWav(bytes, &error, &warning);
        // FromWav is given bytes only, so the path is added here; FromRecipe receives the path as
        // an argument.
        if (!clip) error = src.filePath + ": " + error;
    } else {
        // Any extension other than .wav lands here; the registration below limits that to .json.
        clip =
            AudioClip::FromRecipe(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                  src.filePath, &error);
    }
    if (!clip) {
        Debug::LogErrorFormat("AudioClip {}", error);
        return nullptr;
    }
    if (!warning.empty()) Debug::LogWarningFormat("AudioClip {}: {}", src.filePath, warning);
    return clip;
}

}  // namespace

void InstallAudio(Engine& engine, bool headless) {
    ComponentRegistry::Get().Register<AudioSource>();
    ComponentRegistry::Get().Register<AudioListener>();
    Resources::RegisterLoader<AudioClip>({".wav", ".json"}, LoadAudioClip);

    std::unique_ptr<AudioBackend> backend;
    if (!headless) {
        std::string error;
        backend = SdlAudioBackend::Open({}, &error);
        if (!backend) Debug::LogWarningFormat("Audio: {}; the game runs without sound", error);
    }
    // Covers both a headless run and a device that failed to open, so the audio system gets a
    // backend either way.
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    engine.AddSystem(std::make_unique<AudioSystem>(std::move(backend)), kAudioSystemOrder);
}

}  // namespace engine
