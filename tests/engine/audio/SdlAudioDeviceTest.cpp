#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/audio/AudioServer.h"
#include "engine/audio/backend/SdlAudioBackend.h"

namespace engine {
namespace {

// The real device path (callback thread, command queue, status words) on SDL's "dummy"
// driver, which runs the callback in real time without a sound card.
std::unique_ptr<SdlAudioBackend> OpenDummy() {
    std::string error;
    auto b = SdlAudioBackend::Open({.driver = "dummy"}, &error);
    if (!b) ADD_FAILURE() << "the dummy audio driver should always open: " << error;
    return b;
}

template <class Pred>
bool WaitFor(Pred pred, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(SdlAudioDevice, VoicesFinishOnTheDeviceClockAndTheirClipsAreReleased) {
    auto backend = OpenDummy();
    if (!backend) return;
    const int opened = SdlAudioBackend::devicesOpened();
    EXPECT_GE(opened, 1);
    SdlAudioBackend* device = backend.get();
    AudioServer server(std::move(backend));
    EXPECT_TRUE(server.backend().hasDeviceClock());

    auto clip = std::make_shared<PcmBuffer>();
    clip->samples.assign(4800, 0.1f);  // 0.1 s
    const VoiceHandle v = server.Play(clip, {.pitch = 2.0f});
    const VoiceHandle looping = server.Play(clip, {.loop = true});
    server.Flush();
    EXPECT_TRUE(server.IsAlive(v));  // before the callback has seen it, too
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitFor([&] { return !server.IsAlive(v); }, 5.0));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(took, 0.03);  // 0.05 s of sound at pitch 2, give or take a device buffer
    EXPECT_TRUE(server.IsAlive(looping));

    server.Stop(looping);
    EXPECT_TRUE(WaitFor(
        [&] {
            server.Flush();
            return clip.use_count() == 1;
        },
        5.0));
    EXPECT_GT(device->callbacks(), 0u);
}

TEST(SdlAudioDevice, NamedDriverThatDoesNotExistIsReportedNotFatal) {
    std::string error;
    auto b = SdlAudioBackend::Open({.driver = "no-such-driver"}, &error);
    EXPECT_FALSE(b);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(SdlAudioBackend::subsystemActive());
}

}  // namespace
}  // namespace engine
