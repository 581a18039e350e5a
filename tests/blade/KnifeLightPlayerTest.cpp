/*
 * Drives the player's blades through whole strokes: drawing, release, flight, end of life and
 * reuse. The strokes are given in screen pixels, and the blade that took the latest one is read
 * back from the player. Two blades alternate, so several tests need a second stroke and cooldowns
 * to get the first blade back. The later tests look at the two forms of hit volume, an accurate
 * strip mesh or three boxes, chosen by a flag on the round.
 */
#include <gtest/gtest.h>

#include "base/DoActionDelay.h"
#include "blade/BladeFixture.h"
#include "blade/StripMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"

namespace blade_test {
namespace {

using game::KnifeLightPlayer;

class Blades : public BladeFixture {};

TEST_F(Blades, TwoStrokesUseTheTwoBladesAndTheThirdRestartsTheFirst) {
    Stroke(Line({150, 500, 0}, {390, 520, 0}, 8));
    KnifeLightPlayer* first = player->knifeLight();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->active());
    Cooldown();
    Stroke(Line({150, 400, 0}, {390, 380, 0}, 8));
    KnifeLightPlayer* second = player->knifeLight();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->active()) << "the first blade still flies while the second is drawn";
    Cooldown();
    player->OptMove({200, 450, 0});
    h.Step();
    EXPECT_EQ(player->knifeLight(), first);
    // active() tells a released blade from one being drawn; it is not the same as the game object
    // being active, which holds during drawing too.
    EXPECT_FALSE(first->active());
    EXPECT_EQ(first->pointCount(), 1) << "its line restarted with the new stroke";
}

TEST_F(Blades, ReusingABladeBeforeItsLifeTimeCancelsTheOldDeactivation) {
    Stroke(Line({150, 500, 0}, {390, 520, 0}, 8));
    KnifeLightPlayer* first = player->knifeLight();
    Cooldown();
    Stroke(Line({150, 400, 0}, {390, 380, 0}, 8));
    Cooldown();
    // The first blade comes back for the third stroke 0.7 s after its shot.
    Stroke(Line({160, 600, 0}, {380, 640, 0}, 8), /*release=*/false);
    ASSERT_EQ(player->knifeLight(), first);
    // 0.7 + 1.6 = 2.3 s after the first shot, so an end still pending from that shot would have
    // fired by now.
    h.StepSeconds(1.6);  // past the first shot's two seconds
    EXPECT_TRUE(first->gameObject()->activeSelf()) << "the old shot's end must not stop the new stroke";
}

TEST_F(Blades, LifeTimeIsRealTimeUnderSlowMotion) {
    Stroke(Line({150, 500, 0}, {390, 520, 0}, 8));
    KnifeLightPlayer* blade = player->knifeLight();
    const Vector3 start = blade->transform()->position();
    // At this scale the 2.1 s stepped below are only 0.42 s of game time, so a lifetime counted in
    // scaled time would leave the blade active at the end.
    engine::Time::SetTimeScale(0.2f);
    h.StepSeconds(1.9);
    EXPECT_TRUE(blade->gameObject()->activeSelf());
    const float travelled = (blade->transform()->position() - start).magnitude();
    // The bound is 2.85 units. The factor 0.3 leaves a margin above the time scale of 0.2, for
    // which the same product is 1.9.
    EXPECT_LT(travelled, 5 * 1.9f * 0.3f) << "slowed flight";
    EXPECT_GT(travelled, 0);
    h.StepSeconds(0.2);
    EXPECT_FALSE(blade->gameObject()->activeSelf());
    // The time scale is static and would outlast this test. The checks above are EXPECTs, so a
    // failed one still gets here.
    engine::Time::SetTimeScale(1);
}

TEST_F(Blades, KeepTheStrokesShapeOnScreenWhileFlying) {
    const std::vector<Vector3> screen{
        {140, 420, 0}, {200, 470, 0}, {270, 500, 0}, {340, 470, 0}, {400, 420, 0}};
    Stroke(screen);
    KnifeLightPlayer* blade = player->knifeLight();
    h.StepSeconds(0.8);
    ASSERT_EQ(blade->lastPoses.size(), screen.size());
    const float depth0 = (blade->lastPoses[0] - camera->transform()->position()).magnitude();
    for (size_t i = 0; i < screen.size(); ++i) {
        // The player blade keeps lastPoses in world space and updates them in flight, so they can
        // be projected directly. Half a pixel is allowed for rounding.
        const Vector3 back = camera->WorldToScreenPoint(blade->lastPoses[i]);
        EXPECT_NEAR(back.x, screen[i].x, 0.5f) << "point " << i;
        EXPECT_NEAR(back.y, screen[i].y, 0.5f) << "point " << i;
    }
    EXPECT_GT(depth0, 5.5f) << "the blade moved into the scene, so its world size grew";
}

TEST_F(Blades, BuildTheAccurateColliderOnlyWhenTheRoundAsksForIt) {
    round->useAccurateLineMesh = true;
    Stroke(Line({150, 500, 0}, {390, 520, 0}, 6));
    KnifeLightPlayer* blade = player->knifeLight();
    h.Step();
    ASSERT_NE(blade->meshCollider(), nullptr);
    EXPECT_TRUE(blade->meshCollider()->gameObject()->activeSelf());
    ASSERT_NE(blade->colliderMesh(), nullptr);
    EXPECT_EQ(blade->colliderMesh()->vertexCount(), 4 * 6);
    EXPECT_FALSE(blade->knifesParent->gameObject()->activeSelf());
}

// In flight the collider is moved on in place; it must stay the strip around the latest points.
TEST_F(Blades, TheAccurateColliderFollowsTheFlight) {
    round->useAccurateLineMesh = true;
    Stroke(Line({150, 500, 0}, {390, 520, 0}, 6));
    KnifeLightPlayer* blade = player->knifeLight();
    for (int frame = 0; frame < 3; ++frame) {
        h.Step();
        const engine::Mesh* mesh = blade->colliderMesh();
        ASSERT_NE(mesh, nullptr);
        std::vector<Vector3> vertices;
        std::vector<int> triangles;
        // The expected strip is built afresh from this frame's points and pose, relative to the
        // blade's position. Comparing after each of three frames catches an error that adds up as
        // the mesh is moved.
        const engine::Transform* t = blade->transform();
        game::strip::BuildClosedStrip(blade->lastPoses, t->position(), t->forward() * blade->colZSize, 0.002f,
                                      game::strip::VerDir::Knife, vertices, triangles);
        EXPECT_EQ(mesh->vertices(), vertices) << "frame " << frame;
        EXPECT_EQ(mesh->triangles(), triangles) << "frame " << frame;
        ASSERT_FALSE(vertices.empty());
        Vector3 lo = vertices[0], hi = vertices[0];
        for (const Vector3& v : vertices) lo = Vector3::Min(lo, v), hi = Vector3::Max(hi, v);
        // Bounds are held apart from the vertices, so moving the vertices without the bounds would
        // leave a stale box; this compares them with the real extremes.
        const engine::Bounds want = engine::Bounds::FromMinMax(lo, hi);
        EXPECT_EQ(mesh->bounds().center, want.center) << "frame " << frame;
        EXPECT_EQ(mesh->bounds().extents, want.extents) << "frame " << frame;
    }
}

TEST_F(Blades, ATemplateWithoutThreeKnivesIsLoggedAndGetsNoBoxes) {
    Stroke(Line({150, 500, 0}, {390, 520, 0}, 6), /*release=*/false);
    KnifeLightPlayer* blade = player->knifeLight();
    // Three boxes lie between four sample points, so the blade needs one knife fewer than samples.
    // With two left, 4 != 2 + 1 and the release logs an error. The stroke is held until here
    // because the knives are laid out on release.
    blade->knifes.pop_back();
    player->OptStop({});
    h.Step();
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "poses.Length:4 != knifes.Length:2 + 1,"));
}

}  // namespace
}  // namespace blade_test
