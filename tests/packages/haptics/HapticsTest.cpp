// The haptics package: its patterns, the automatic backend, the recorder, and how a pattern
// reaches a rumble device.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/Rumble.h"
#include "packages/haptics/HapticPattern.h"
#include "packages/haptics/Haptics.h"
#include "packages/haptics/RecordingHapticBackend.h"
#include "packages/haptics/RumbleHapticBackend.h"

namespace {

using haptics::Pattern;

struct Rumbled {
    float low, high;
    uint32_t ms;
};

// Stands in for a rumble device and notes each call. The log is a reference because the device is
// handed over as a unique_ptr, while the test must still read what was played.
class FakeRumble : public engine::RumbleDevice {
public:
    explicit FakeRumble(std::vector<Rumbled>& log) : m_Log(log) {}
    bool Rumble(float low, float high, uint32_t ms) override {
        m_Log.push_back({low, high, ms});
        return true;
    }
    std::string description() const override { return "fake"; }

private:
    std::vector<Rumbled>& m_Log;
};

class HapticsTest : public ::testing::Test {
protected:
    // Backend and device are static state, so both are cleared to keep one test's choice from
    // reaching the next.
    void TearDown() override {
        haptics::Haptics::SetBackend(nullptr);
        engine::Rumble::SetDevice(nullptr);
    }
};

// The tests on names and pulses cover just the patterns listed here, so a new pattern must be
// added by hand.
const Pattern kAll[] = {Pattern::Selection, Pattern::Light,   Pattern::Medium, Pattern::Heavy,
                        Pattern::Success,   Pattern::Warning, Pattern::Failure};

TEST_F(HapticsTest, EveryPatternHasANameAndPlayableTaps) {
    std::set<std::string> names;
    for (Pattern p : kAll) {
        names.insert(std::string(haptics::PatternName(p)));
        ASSERT_FALSE(haptics::PatternPulses(p).empty()) << haptics::PatternName(p);
        for (const haptics::Pulse& pulse : haptics::PatternPulses(p)) {
            EXPECT_GT(pulse.strength, 0) << haptics::PatternName(p);
            EXPECT_LE(pulse.strength, 1) << haptics::PatternName(p);
            EXPECT_GT(pulse.seconds, 0) << haptics::PatternName(p);
            EXPECT_GE(pulse.gap, 0) << haptics::PatternName(p);
        }
    }
    // A set drops duplicates, so two patterns sharing a name would make it smaller than the list.
    EXPECT_EQ(names.size(), std::size(kAll)) << "names are distinct";
    // The impacts grow in strength.
    EXPECT_LT(haptics::PatternPulses(Pattern::Light)[0].strength,
              haptics::PatternPulses(Pattern::Medium)[0].strength);
    EXPECT_LT(haptics::PatternPulses(Pattern::Medium)[0].strength,
              haptics::PatternPulses(Pattern::Heavy)[0].strength);
}

TEST_F(HapticsTest, WithoutADeviceTheRequestsAreRecordedInOrder) {
    // Passing null brings back the automatic choice: the recorder when there is no rumble device,
    // the device otherwise.
    haptics::Haptics::SetBackend(nullptr);
    ASSERT_FALSE(engine::Rumble::available());
    haptics::Haptics::Play(Pattern::Success);
    haptics::Haptics::Play(Pattern::Heavy);
    haptics::RecordingHapticBackend* rec = haptics::Haptics::recorder();
    ASSERT_NE(rec, nullptr);
    ASSERT_EQ(rec->played().size(), 2u);
    EXPECT_EQ(rec->played()[0].pattern, Pattern::Success);
    EXPECT_EQ(rec->played()[1].pattern, Pattern::Heavy);
    rec->Clear();
    EXPECT_TRUE(rec->played().empty());
}

TEST_F(HapticsTest, ALongRunKeepsTheLatestRequestsOnly) {
    haptics::RecordingHapticBackend rec;
    // Three more requests than twice MaxEntries, enough to force old entries out. Only the last
    // one is Failure, so finding it at the back shows that the newest entry was kept. The size may
    // lie anywhere from MaxEntries to twice that, which leaves the recorder free to trim in
    // blocks.
    const size_t n = 2 * haptics::RecordingHapticBackend::MaxEntries + 3;
    for (size_t i = 0; i < n; ++i) rec.Play(i + 1 == n ? Pattern::Failure : Pattern::Light);
    EXPECT_LE(rec.played().size(), 2 * haptics::RecordingHapticBackend::MaxEntries);
    EXPECT_GE(rec.played().size(), haptics::RecordingHapticBackend::MaxEntries);
    EXPECT_EQ(rec.played().back().pattern, Pattern::Failure);
}

TEST_F(HapticsTest, WithADevicePatternsRumbleAsOnePulseAsStrongAndAsLongAsThePattern) {
    std::vector<Rumbled> log;
    // The device is set before the automatic choice is asked for, so that the choice finds it.
    engine::Rumble::SetDevice(std::make_unique<FakeRumble>(log));
    haptics::Haptics::SetBackend(nullptr);
    EXPECT_EQ(haptics::Haptics::recorder(), nullptr) << "the device is chosen";
    struct Case {
        Pattern pattern;
        float high;
        uint32_t ms;
    };
    // A pattern reaches the device as a single call, whatever its number of pulses. Success, for
    // example, must arrive as one rumble of 150 ms at 0.9 on the high motor.
    for (const Case& c : {Case{Pattern::Heavy, 1.0f, 40}, Case{Pattern::Success, 0.9f, 150},
                          Case{Pattern::Selection, 0.25f, 10}}) {
        // Cleared for each case, so the size check counts the calls of one pattern only.
        log.clear();
        haptics::Haptics::Play(c.pattern);
        ASSERT_EQ(log.size(), 1u) << haptics::PatternName(c.pattern);
        EXPECT_FLOAT_EQ(log[0].high, c.high) << haptics::PatternName(c.pattern);
        EXPECT_LT(log[0].low, log[0].high);
        EXPECT_EQ(log[0].ms, c.ms) << haptics::PatternName(c.pattern);
    }
}

TEST_F(HapticsTest, ATestCanInstallAFreshRecorderOverADevice) {
    std::vector<Rumbled> log;
    engine::Rumble::SetDevice(std::make_unique<FakeRumble>(log));
    // Record replaces the backend even though a device is present. The empty log shows that the
    // request went to the recorder instead of the device, not to both.
    haptics::RecordingHapticBackend& rec = haptics::Haptics::Record();
    haptics::Haptics::Play(Pattern::Warning);
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(rec.played().size(), 1u);
    EXPECT_EQ(rec.played()[0].pattern, Pattern::Warning);
}

}  // namespace
