/*
 * Drives a player through a small battle frame by frame and checks what can be observed
 * afterwards: movement, damage, winning, strokes that become blades, and the coin shower. A stroke
 * enters as screen points through OptMove, ends with OptStop, and leaves a blade readable through
 * knifeLight. The first group of stroke tests uses the player as the fixture delivers it, while
 * ReplayTest turns TouchSliceMode off, so that points reach the blade after the release. Much of
 * the behaviour is spread over frames, so the tests step the harness between an action and its
 * check, and Cooldown must pass before another stroke is accepted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "blade/BladeFixture.h"
#include "engine/core/Prefs.h"
#include "packages/haptics/Haptics.h"
#include "packages/haptics/RecordingHapticBackend.h"
#include "roles/ActionState.h"
#include "roles/ActionStateType.h"
#include "roles/AnimActionEvent.h"

namespace blade_test {
namespace {

class PlayerTest : public BladeFixture {};

TEST_F(PlayerTest, AWalkTakesItsTimeWhateverTheDistance) {
    // Two very different distances share one time window: not there after 1.3 seconds, there after
    // 1.3 + 0.4 = 1.7. The 1.5 given to MoveTo lies inside it, and a walk at constant speed could
    // not satisfy both rows.
    for (float distance : {2.0f, 9.0f}) {
        GameObject* target = GameObject::Create("Target");
        target->transform()->SetPosition(player->transform()->position() + Vector3{0, 0, distance});
        bool arrived = false;
        player->MoveTo(target->transform(), 1.5f, [&] { arrived = true; });
        h.StepSeconds(1.3);
        EXPECT_FALSE(arrived) << distance;
        EXPECT_TRUE(player->inMoving());
        EXPECT_EQ(player->curAction()->stateId(), game::ActionStateType::run);
        h.StepSeconds(0.4);
        EXPECT_TRUE(arrived) << distance;
        EXPECT_EQ(player->targetPos(), nullptr);
        // The target is cleared on arrival, but the action needs further frames to change from run
        // to idle.
        h.Step(2);
        EXPECT_EQ(player->curAction()->stateId(), game::ActionStateType::idle);
    }
}

TEST_F(PlayerTest, InTheLastRoundTheWalkEasesInInstead) {
    battle->NextRound();
    ASSERT_TRUE(battle->curRound()->isLastRound);
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition(player->transform()->position() + Vector3{0, 0, 30});
    player->MoveTo(target->transform(), 1.5f, nullptr);
    h.StepSeconds(1.6);
    // After 1.6 seconds the target is still held, so this walk is not bound to the fixed duration
    // of the ordinary one.
    EXPECT_NE(player->targetPos(), nullptr) << "still easing in";
    const float left = (target->transform()->position() - player->transform()->position()).magnitude();
    EXPECT_GT(left, 0.1f);
    // Plain walking at speed 3 would cover 1.6 * 3 = 4.8 and leave 25.2 of the 30 units. Less than
    // that must remain, which proves the easing adds to the walk instead of replacing it.
    EXPECT_LT(left, 30 - 1.6f * 3) << "walks at its speed and eases on top";
}

TEST_F(PlayerTest, WinningOnceTellsTheBattleAndStopsDrawing) {
    player->OnWinPrepare();
    // The repeated call must change nothing, and the single error-level line counted below shows
    // it.
    player->OnWinPrepare();
    h.Step(2);
    EXPECT_TRUE(player->win());
    EXPECT_TRUE(battle->win);
    EXPECT_EQ(h.log().Texts(engine::LogLevel::Error).size(), 1u) << "one win line";
    player->OptMove({200, 400, 0});
    EXPECT_EQ(player->knifeLight(), nullptr) << "no stroke after the goal";
}

TEST_F(PlayerTest, DyingTellsTheBattleAndDropsTheWeapon) {
    player->ReceiveDamage(60);
    h.Step();
    EXPECT_FALSE(player->fail());
    player->ReceiveDamage(60);
    // The player's own flag turns with the second hit, at 120 damage in total, whereas the battle
    // and the action state are checked only after more frames.
    EXPECT_TRUE(player->fail());
    h.Step(2);
    EXPECT_TRUE(battle->fail);
    EXPECT_EQ(player->curAction()->stateId(), game::ActionStateType::die);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "Player(Clone) ReceiveDamage:60") ||
                h.log().Contains(engine::LogLevel::Error, "ReceiveDamage:60"));
}

TEST_F(PlayerTest, AStrokeOfOnePointIsDroppedWithoutCooldown) {
    player->OptMove({200, 400, 0});
    h.Step();
    // A release after one sample must leave the player ready at once. The five-sample stroke below
    // is the contrast: it blocks interaction until the cooldown has passed.
    player->OptStop({});
    h.Step();
    EXPECT_TRUE(player->canInteract());
    Stroke(Line({150, 500, 0}, {390, 520, 0}, 5));
    EXPECT_FALSE(player->canInteract());
    Cooldown();
    EXPECT_TRUE(player->canInteract());
}

TEST_F(PlayerTest, SamplesTooCloseOrOffTheSurfaceAddNothing) {
    // The second and third samples lie 0.2 and 0.1 pixels from the first, too near to count, so
    // one point remains both in the blade and in screenPoints.
    Stroke({{200, 400, 0}, {200.2f, 400, 0}, {200, 400.1f, 0}}, /*release=*/false);
    EXPECT_EQ(player->knifeLight()->pointCount(), 1);
    EXPECT_EQ(player->screenPoints.size(), 1u);
}

TEST_F(PlayerTest, LongerDrawDoublesTheCapacityOfBladesMadeAfterIt) {
    // Three strokes of 45 samples meet different limits: the first blade holds 30, the second was
    // made after LongerDraw and takes all 45 under its limit of 60, and the third stroke gets an
    // older blade and is cut to 30 again. screenPoints follows the limit of the blade in use.
    Stroke(Line({100, 300, 0}, {440, 700, 0}, 45));
    EXPECT_EQ(player->knifeLight()->maxPointCount, 30);
    Cooldown();
    player->LongerDraw();
    Stroke(Line({100, 700, 0}, {440, 300, 0}, 45));
    game::KnifeLightPlayer* later = player->knifeLight();
    EXPECT_EQ(later->maxPointCount, 60);
    EXPECT_EQ(player->screenPoints.size(), 45u);
    Cooldown();
    Stroke(Line({100, 300, 0}, {440, 700, 0}, 45));
    EXPECT_EQ(player->knifeLight()->maxPointCount, 30) << "a blade made before keeps its count";
    EXPECT_EQ(player->screenPoints.size(), 30u);
}

// Without live slicing the stroke is drawn into the blade only after the release.
class ReplayTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // Set after the base set-up and before any stroke, so each test here draws in replay mode
        // from its first point.
        player->TouchSliceMode = false;
    }
    // Steps until every blade flies, answering the most points each held before its shot.
    std::vector<int> PointsUntilShot(const std::vector<game::KnifeLightPlayer*>& blades) {
        // Counts are read before each step and only while a blade is not yet active, so the result
        // is what it held on the way to its shot. A blade already active on entry reports 0. After
        // 240 frames without all shots the test fails and the counts so far are returned.
        std::vector<int> most(blades.size(), 0);
        for (int frame = 0; frame < 240; ++frame) {
            bool waiting = false;
            for (size_t i = 0; i < blades.size(); ++i) {
                if (blades[i]->active()) continue;
                waiting = true;
                most[i] = std::max(most[i], blades[i]->pointCount());
            }
            if (!waiting) return most;
            h.Step();
        }
        ADD_FAILURE() << "a replayed blade was never shot";
        return most;
    }
};

TEST_F(ReplayTest, DrawsTheWholeStrokeAfterTheReleaseThenShootsIt) {
    struct Row {
        int samples;
        int drawn;  // points the blade holds when it is shot
    };
    // Two and six samples are replayed in full, while 40 are cut to the blade's limit of 30.
    for (const Row row : {Row{2, 2}, Row{6, 6}, Row{40, 30}}) {
        SCOPED_TRACE(row.samples);
        const std::vector<Vector3> screen = Line({150, 430, 0}, {390, 520, 0}, row.samples);
        Stroke(screen, /*release=*/false);
        game::KnifeLightPlayer* blade = player->knifeLight();
        ASSERT_NE(blade, nullptr);
        EXPECT_EQ(blade->pointCount(), 0) << "nothing is drawn live";
        player->OptStop(screen.back());
        EXPECT_FALSE(blade->active());
        EXPECT_EQ(PointsUntilShot({blade}), std::vector<int>{row.drawn});
        // In flight it keeps the stroke's shape on screen, like a live blade.
        h.StepSeconds(0.3);
        ASSERT_EQ(blade->lastPoses.size(), size_t(row.drawn));
        // Pose i is compared with sample i, so in the 40-sample row the first 30 samples must
        // survive and the last ten are the ones dropped.
        for (size_t i = 0; i < blade->lastPoses.size(); ++i) {
            const Vector3 back = camera->WorldToScreenPoint(blade->lastPoses[i]);
            EXPECT_NEAR(back.x, screen[i].x, 0.5f) << "point " << i;
            EXPECT_NEAR(back.y, screen[i].y, 0.5f) << "point " << i;
        }
        h.StepSeconds(2);
    }
}

TEST_F(ReplayTest, ANewStrokeDuringAReplayKeepsBothStrokesApart) {
    const Vector3 knifeHome = player->knife->localPosition();
    Stroke(Line({120, 430, 0}, {420, 470, 0}, 30));
    game::KnifeLightPlayer* first = player->knifeLight();
    // Interaction returns while the first blade is still being replayed, which is what lets the
    // second stroke overlap it.
    Cooldown();
    ASSERT_FALSE(first->active()) << "a 30-point replay outlasts the cooldown";
    Stroke(Line({150, 600, 0}, {390, 640, 0}, 5));
    game::KnifeLightPlayer* second = player->knifeLight();
    ASSERT_NE(second, first);
    // Counts of 30 and 5 show that neither replay put points into the other's blade.
    EXPECT_EQ(PointsUntilShot({first, second}), (std::vector<int>{30, 5}));
    h.StepSeconds(0.1);
    EXPECT_EQ(first->lastPoses.size(), 30u);
    EXPECT_EQ(second->lastPoses.size(), 5u);
    h.StepSeconds(0.3);
    EXPECT_LT((player->knife->localPosition() - knifeHome).magnitude(), 1e-3f) << "the weapon came back";
}

TEST_F(PlayerTest, AHigherMultiplierShowersCoinsOnceWithASuccessPulse) {
    auto& haptic = haptics::Haptics::Record();
    engine::Prefs::SetInt("_GameSetting_Vibration_", 1);
    player->OnWinMultiReward(3);
    // The lower multiplier comes second and must neither reduce the stored 3 nor cause another
    // pulse.
    player->OnWinMultiReward(2);
    h.StepSeconds(1.2);
    EXPECT_EQ(player->multi(), 3);
    EXPECT_EQ(haptic.played().size(), 1u);
    EXPECT_TRUE(player->win());
}

TEST_F(PlayerTest, TheCoinShowerRisesAroundThePlayerThenFliesOffAndIsGone) {
    const Vector3 origin = player->transform()->position();
    // Coins are found by name among the siblings of the player. They are kept as Ref, not as raw
    // pointers, because a Ref tests false once its object is destroyed, and the end of this test
    // depends on that.
    const auto coins = [&] {
        std::vector<engine::Ref<GameObject>> out;
        for (engine::Transform* t : player->transform()->parent()->children())
            if (t->gameObject()->name().starts_with("GoldCoin")) out.emplace_back(t->gameObject());
        return out;
    };
    player->OnWinMultiReward(2);
    h.StepSeconds(0.95);
    EXPECT_TRUE(coins().empty()) << "a second passes first";
    // Five coins a frame after the first one, until all twenty are out.
    std::vector<size_t> perFrame;
    while (perFrame.empty() || perFrame.back() < 20) {
        h.Step();
        ASSERT_LT(perFrame.size(), 60u);
        // Frames without coins are not recorded, so the list starts with the first coin whatever
        // the exact delay.
        if (const size_t n = coins().size()) perFrame.push_back(n);
    }
    // The last step adds four, from 16 to 20, because the total stops there.
    EXPECT_EQ(perFrame, (std::vector<size_t>{1, 6, 11, 16, 20}));
    const auto shower = coins();
    h.StepSeconds(0.8);
    for (const auto& coin : shower) {
        ASSERT_TRUE(coin);
        const Vector3 off = coin->transform()->position() - origin;
        EXPECT_NEAR(off.y, 2, 1e-3f) << "up to their first height";
        // The limit applies to x and z separately, so the coins spread over a square and not a
        // circle.
        EXPECT_LE(std::max(std::fabs(off.x), std::fabs(off.z)), 1.25f);
    }
    float highest = 0;
    for (int frame = 0; frame < 80; ++frame) {
        h.Step();
        for (const auto& coin : shower)
            if (coin) highest = std::max(highest, coin->transform()->position().y - origin.y);
    }
    // The threshold is 9 and not 10 because a coin vanishes on arrival, so the last height seen
    // may fall just short.
    EXPECT_GT(highest, 9) << "then off to ten above the player";
    for (const auto& coin : shower) EXPECT_FALSE(coin) << "each coin is destroyed when it arrives";
}

TEST_F(PlayerTest, TheModelsEventReceiverKnowsItsPlayer) {
    auto* receiver = player->GetComponentInChildren<game::AnimActionEvent>();
    ASSERT_NE(receiver, nullptr);
    EXPECT_EQ(receiver->player(), player);
}

}  // namespace
}  // namespace blade_test
