// The battle's haptic pulse: heavy, at most one per interval, only with vibration on.
#include "app/settings/GameSetting.h"
#include "battle/BattleFixture.h"
#include "engine/core/Prefs.h"
#include "packages/haptics/Haptics.h"
#include "packages/haptics/RecordingHapticBackend.h"

namespace {

using battletest::BattleTest;
using game::MBattleController;

TEST_F(BattleTest, HapticPulsesAreHeavySpacedAndOnlyWithVibrationOn) {
    struct Case {
        const char* what;
        int vibration;   // the stored switch; -1: never stored (on)
        double gaps[3];  // scaled seconds stepped before each call
        size_t expected;
    };
    // The last pulse time starts at 0, so the first gap of 0.3 s lets the first call through. In
    // the second row the next calls come 0.05 s and 0.07 s after that pulse and are both dropped,
    // while gaps of 0.2 s pass.
    const Case cases[] = {
        {"three spaced calls", 1, {0.3, 0.2, 0.2}, 3},
        {"calls within the interval are dropped", 1, {0.3, 0.05, 0.02}, 1},
        {"a new default user has vibration on", -1, {0.3, 0.2, 0.2}, 3},
        {"vibration off: nothing", 0, {0.3, 0.2, 0.2}, 0},
    };
    for (const Case& c : cases) {
        Fresh();
        // A row with -1 stores nothing and must meet the default, so it relies on Fresh having
        // left no switch from an earlier row.
        if (c.vibration >= 0) engine::Prefs::SetInt(game::GameSetting::VibrationKey, c.vibration);
        haptics::RecordingHapticBackend& rec = haptics::Haptics::Record();
        for (double gap : c.gaps) {
            harness->StepSeconds(gap);
            MBattleController::Haptic();
        }
        EXPECT_EQ(rec.played().size(), c.expected) << c.what;
        for (const auto& e : rec.played()) EXPECT_EQ(e.pattern, haptics::Pattern::Heavy) << c.what;
        if (c.expected == 3) {
            EXPECT_LT(rec.played()[0].frame, rec.played()[1].frame)
                << "each entry notes when it was asked for";
            EXPECT_LT(rec.played()[1].realtime, rec.played()[2].realtime);
        }
    }
    // The backend is static and outlives the fixture, so the recorder is taken out by hand.
    haptics::Haptics::SetBackend(nullptr);
}

}  // namespace
