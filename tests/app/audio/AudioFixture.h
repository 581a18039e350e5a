#pragma once
// A headless engine with audio (voices on the game clock) and the UI toolkit, the game's types,
// and helpers for clips of a known length.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/audio/AudioController.h"
#include "app/settings/GameSetting.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefs.h"
#include "harness/GameHarness.h"

namespace audiotest {

inline engine::AudioClip* Silence(const char* name, double seconds) {
    engine::PcmBuffer pcm;
    pcm.samples.assign(static_cast<size_t>(seconds * pcm.sampleRate), 0.0f);
    return engine::AudioClip::Create(name, std::move(pcm));
}

// Remembers what the settings told it, in order.
struct RecordingListener : game::IAudioSetting {
    std::vector<std::string> calls;
    void SetMusic(bool on) override { calls.push_back(on ? "music on" : "music off"); }
    void SetSound(bool on) override { calls.push_back(on ? "sound on" : "sound off"); }
};

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { Boot(); }
    void Boot() { harness = std::make_unique<engine::test::Harness>(engine::test::GameHarnessOptions()); }
    void TearDown() override { harness.reset(); }

    // The settings as the root sets them up: loaded, with the audio service as first listener.
    game::AudioController* StartAudio() {
        settings.Load();
        audio = game::AudioController::instance();
        settings.AddAudioSettingListener(audio);
        return audio;
    }

    std::unique_ptr<engine::test::Harness> harness;
    game::GameSetting settings;
    game::AudioController* audio = nullptr;
};

}  // namespace audiotest
