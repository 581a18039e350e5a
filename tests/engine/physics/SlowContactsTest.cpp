// Pairs that cannot have come close since their last test skip it. What creeps or turns slowly
// towards a resting piece must still push it once it gets there, a shape grown in place must
// still push what it grows into, and the two halves of a fresh cut, face to face at first,
// must part and settle.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "WorldFixture.h"

namespace engine::physics::test {
namespace {

std::vector<Vector3> SlabPoints(Vector3 half, Vector3 centre = {}) {
    std::vector<Vector3> out;
    for (float x : {-half.x, half.x})
        for (float y : {-half.y, half.y})
            for (float z : {-half.z, half.z}) out.push_back(centre + Vector3{x, y, z});
    return out;
}

// Half of a cube of half size `h` on one side of the plane x + y = 0, the plane's points kept.
std::vector<Vector3> HalfCubePoints(float h, bool upper) {
    std::vector<Vector3> out;
    for (float x : {-h, h})
        for (float y : {-h, h})
            for (float z : {-h, h})
                if (upper ? x + y >= 0.0f : x + y <= 0.0f) out.push_back({x, y, z});
    return out;
}

class SlowContacts : public WorldTest {
public:
    using WorldTest::Ground;
    using WorldTest::Static;
    using WorldTest::Steps;
    using WorldTest::world;

    BodyId HullBody(const std::vector<Vector3>& points, Vector3 position, BodyType type = BodyType::Dynamic,
                    ColliderId* collider = nullptr) {
        const BodyId b = Body(position, type);
        const ColliderId c = Attach(b, HullShape(points), position);
        if (collider) *collider = c;
        return b;
    }
    // Moves a kinematic body along `path` (step index to pose), one step at a time.
    void Drive(BodyId body, int steps, const std::function<Pose(int)>& path) {
        for (int i = 1; i <= steps; ++i) {
            world.SetBodyPose(body, path(i), false);
            world.Step(kDt);
        }
    }

    const std::vector<Vector3> cube = SlabPoints({0.2f, 0.2f, 0.2f});
    const std::vector<Vector3> plank = SlabPoints({1.0f, 0.1f, 0.1f});
    const std::vector<Vector3> wallBefore = SlabPoints({0.2f, 0.2f, 0.3f}, {-0.01f, 0, 0});
    const std::vector<Vector3> wallAfter = SlabPoints({0.325f, 0.2f, 0.3f}, {0.115f, 0, 0});
};

struct SlowCase {
    const char* name;
    // Builds the scene around a resting piece at the origin, moves something slowly into it;
    // returns how far the piece ended from where it rested.
    std::function<float(SlowContacts&, BodyId piece)> run;
    float atLeast;
};

class SlowlyPushed : public SlowContacts, public ::testing::WithParamInterface<SlowCase> {};

TEST_P(SlowlyPushed, MovesThePieceItReaches) {
    Ground();
    const BodyId piece = HullBody(cube, {0, 0.2f, 0});
    Steps(30);  // settled, still awake
    const float moved = GetParam().run(*this, piece);
    EXPECT_GE(moved, GetParam().atLeast) << "it went through the piece";
    EXPECT_GT(world.GetBodyPose(piece).position.y, 0.17f) << "the piece sank";
}

float Travel(SlowContacts& t, BodyId piece, Vector3 from) {
    const Vector3 at = t.world.GetBodyPose(piece).position;
    return std::sqrt((at.x - from.x) * (at.x - from.x) + (at.z - from.z) * (at.z - from.z));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlowlyPushed,
    ::testing::Values(
        // Half a millimetre a step: each step alone is below what counts as moving.
        SlowCase{"ByABlockCreepingAlongTheGround",
                 [](SlowContacts& t, BodyId piece) {
                     const Vector3 from = t.world.GetBodyPose(piece).position;
                     const BodyId block = t.HullBody(t.cube, {-0.6f, 0.21f, 0}, BodyType::Kinematic);
                     t.Drive(block, 1000, [](int i) {
                         return Pose{{-0.6f + 0.0005f * float(i), 0.21f, 0}, {}};
                     });
                     return Travel(t, piece, from);
                 },
                 0.25f},
        // Turning about its own centre: the plank's end creeps by a little over half a
        // millimetre a step while its centre stays where it is.
        SlowCase{"ByAPlankTurningSlowly",
                 [](SlowContacts& t, BodyId piece) {
                     const Vector3 from = t.world.GetBodyPose(piece).position;
                     const Vector3 centre{0, 0.25f, -0.9f};
                     auto pose = [centre](int i) {
                         return Pose{centre, Quaternion::AngleAxis(-0.035f * float(i), {0, 1, 0})};
                     };
                     const BodyId arm = t.HullBody(t.plank, centre, BodyType::Kinematic);
                     t.Drive(arm, 2600, pose);
                     return Travel(t, piece, from);
                 },
                 0.1f},
        // A static hull a little way from the piece grown into it: the same shape object with
        // new points.
        SlowCase{"ByAHullGrownInPlace",
                 [](SlowContacts& t, BodyId piece) {
                     const Vector3 from = t.world.GetBodyPose(piece).position;
                     // From x = -0.65 to -0.25 (5 cm from the piece), then on to 0.
                     const ColliderId wall = t.Static(HullShape(t.wallBefore), {-0.44f, 0.2f, 0});
                     t.Steps(10);
                     t.world.SetColliderShape(wall, HullShape(t.wallAfter), {1, 1, 1});
                     t.Steps(60);
                     return Travel(t, piece, from);
                 },
                 0.1f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlowContacts, TheHalvesOfAFreshCutPartAndSettle) {
    Ground();
    const std::vector<Vector3> upper = HalfCubePoints(0.25f, true), lower = HalfCubePoints(0.25f, false);
    std::vector<BodyId> halves;
    for (int cut = 0; cut < 3; ++cut) {
        // Face to face along the cut, as a blade leaves them, pushed apart across it.
        const Vector3 at{0.6f * float(cut) - 0.6f, 0.6f + 0.3f * float(cut), 0};
        for (int side = 0; side < 2; ++side) {
            const BodyId half = HullBody(side == 0 ? upper : lower, at);
            const float away = side == 0 ? 1.0f : -1.0f;
            world.SetVelocity(half, Vector3{0.3f, 0.3f, 0} * away);
            world.SetAngularVelocity(half, {0, 0, 1.2f * away});
            halves.push_back(half);
        }
    }
    int stepsAllAsleep = 0;
    for (int i = 0; i < 8 * 60 && stepsAllAsleep == 0; ++i) {
        world.Step(kDt);
        bool all = true;
        for (BodyId h : halves) all = all && world.IsSleeping(h);
        if (all) stepsAllAsleep = i;
    }
    EXPECT_GT(stepsAllAsleep, 0) << "the halves never came to rest";
    for (BodyId h : halves) {
        const Vector3 p = world.GetBodyPose(h).position;
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        // A half's origin lies on its cut face, inside the half: above the ground however it lies.
        EXPECT_GT(p.y, -0.005f) << "a half sank into the ground";
    }
}

}  // namespace
}  // namespace engine::physics::test
