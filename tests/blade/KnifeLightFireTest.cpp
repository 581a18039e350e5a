/*
 * Checks the flames that burn on a player's blade: where they are lit, and when they go out. A
 * test draws a stroke, turns the blade into a fire blade by hand, and then either replaces the
 * stroke points or lets the blade be reused. The flames belong to a component that stays on the
 * blade, so disabling and enabling it is what ends one fire and starts the next.
 */
#include <gtest/gtest.h>

#include "blade/BladeFixture.h"
#include "blade/KnifeLightFire.h"

namespace blade_test {
namespace {

using game::KnifeLightFire;
using game::KnifeLightPlayer;

class FireBlade : public BladeFixture {
protected:
    KnifeLightPlayer* Throw() {
        Stroke(Line({170, 470, 0}, {370, 490, 0}, 7));
        h.Step();
        return player->knifeLight();
    }
    // What a fire pickup does to a blade passing through it.
    static KnifeLightFire* Ignite(KnifeLightPlayer* blade) {
        blade->knifeType = KnifeLightPlayer::Type::Fire;
        auto* fire = blade->GetComponent<KnifeLightFire>();
        // The component is added once per blade; a later ignition finds it disabled and only
        // enables it again.
        if (!fire) return blade->gameObject()->AddComponent<KnifeLightFire>();
        fire->SetEnabled(true);
        return fire;
    }
    static int Alive(const std::vector<engine::Ref<GameObject>>& fxs) {
        int n = 0;
        // A Ref tests false once its object is destroyed, so this counts the flames that still
        // exist.
        for (const auto& fx : fxs) n += bool(fx);
        return n;
    }
};

TEST_F(FireBlade, BurnsOnEverySecondPointOfTheLatestStroke) {
    KnifeLightPlayer* blade = Throw();
    const std::vector<Vector3> strokes[] = {
        {{0, 1, 3}},
        {{0, 1, 3}, {0.5f, 1, 3}},
        {{0, 1, 3}, {0.5f, 1, 3}, {1, 1.2f, 3}, {1.5f, 1.1f, 3}, {2, 1, 3}},
    };
    KnifeLightFire* fire = nullptr;
    for (const auto& points : strokes) {
        SCOPED_TRACE(points.size());
        blade->lastPoses = points;
        // Off first, so that the enabling in Ignite is a real change and lights flames for the new
        // points.
        if (fire) fire->SetEnabled(false);
        fire = Ignite(blade);
        const auto& fxs = fire->fxs();
        // Points 0, 2, 4 and so on burn: 1 point gives 1 flame, 2 points still 1, and 5 points 3.
        ASSERT_EQ(fxs.size(), (points.size() + 1) / 2);
        for (size_t i = 0; i < fxs.size(); ++i) {
            ASSERT_TRUE(fxs[i]);
            EXPECT_LT(
                (fxs[i]->transform()->position() - (points[2 * i] + Vector3{0, -0.12f, -0.1f})).magnitude(),
                1e-4f);
            EXPECT_EQ(fxs[i]->transform()->parent(), blade->transform()) << "the flames fly with the blade";
        }
    }
    // The references are copied because the component may empty its own list, and an empty list
    // would say nothing about whether the objects are gone.
    const std::vector<engine::Ref<GameObject>> lit(fire->fxs().begin(), fire->fxs().end());
    fire->SetEnabled(false);
    h.Step();
    EXPECT_EQ(Alive(lit), 0) << "disabling puts the fire out";
}

TEST_F(FireBlade, ANewStrokePutsTheFireOutAndTheBladeIsNormalAgain) {
    KnifeLightPlayer* blade = Throw();
    KnifeLightFire* fire = Ignite(blade);
    const std::vector<engine::Ref<GameObject>> lit(fire->fxs().begin(), fire->fxs().end());
    ASSERT_GT(Alive(lit), 0);
    h.StepSeconds(2.1);  // the blade's life ends
    ASSERT_FALSE(blade->gameObject()->activeSelf());
    Cooldown();
    Stroke(Line({170, 470, 0}, {370, 490, 0}, 4));  // the other blade
    Cooldown();
    // Two blades take turns, so this third stroke gets the first blade back. It is left unreleased
    // to look at the blade while it is still being drawn.
    Stroke(Line({170, 470, 0}, {370, 490, 0}, 4), /*release=*/false);
    ASSERT_EQ(player->knifeLight(), blade);
    ASSERT_TRUE(blade->gameObject()->activeSelf());
    EXPECT_EQ(blade->knifeType, KnifeLightPlayer::Type::Normal);
    EXPECT_FALSE(fire->enabled());
    EXPECT_EQ(Alive(lit), 0);
    EXPECT_TRUE(fire->fxs().empty()) << "no flames lit again for the new stroke";
}

}  // namespace
}  // namespace blade_test
