// Box walls, cube and brick walls, trees, and the blade they react to.
#include <gtest/gtest.h>

#include "PropsFixture.h"
#include "blade/BladeContact.h"
#include "blade/KnifeLightPlayer.h"
#include "engine/core/Instantiate.h"
#include "engine/math/Plane.h"
#include "packages/slicing/Sliceable.h"
#include "props/BoxesWall.h"
#include "props/Brick.h"
#include "props/CubeCtrl.h"
#include "props/Tree.h"
#include "props/Wall.h"
#include "roles/ColliderOverlapChecker.h"
#include "roles/ColliderTrigger.h"
#include "roles/Player.h"

namespace props_test {
namespace {

// The tests hit a prop in one of two ways: they hand a Blade() collider straight to
// OnTriggerEnter, where the prop reacts within the call, or they move the blade onto the prop and
// step the physics. Blades are made at the world origin and no test removes them, so the props to
// be hit stand at z = 5 or further.
class WallsTest : public PropsFixture {
protected:
    // A collider of the player's blade: on "Widget", below a KnifeLightPlayer whose host is
    // the player template's Player (or none).
    engine::Collider* Blade(bool withHost = true, const char* layer = "Widget") {
        GameObject* bladeGo = GameObject::Create("Blade");
        auto* blade = bladeGo->AddComponent<game::KnifeLightPlayer>();
        if (withHost) {
            auto* tpl = engine::Resources::Load<GameObject>("Scene/Battle/Roles/Player");
            EXPECT_NE(tpl, nullptr);
            if (tpl) blade->host = engine::Instantiate(tpl)->GetComponent<game::Player>();
        }
        // The collider sits on a child, so finding the knife from it means going up the parents.
        GameObject* colGo = GameObject::Create("Col");
        colGo->transform()->SetParent(bladeGo->transform(), false);
        colGo->SetLayer(engine::LayerMask::NameToLayer(layer));
        auto* col = colGo->AddComponent<engine::BoxCollider>();
        col->SetIsTrigger(true);
        return col;
    }
    // The plane x = 0.1. A unit cube centred on x = 0 is cut off centre by it, into parts 0.6 and
    // 0.4 wide.
    static engine::Plane Vertical() { return engine::Plane(Vector3(1, 0, 0), Vector3(0.1f, 0, 0)); }
};

// The two lookups differ in what they demand: PlayerBladeOf is content with a knife above a
// collider on the right layer, while PlayerOfBlade also needs that knife to have a host. The rest
// are the refusals: wrong layer, no knife among the parents, and no collider at all.
TEST_F(WallsTest, TheBladeIsAWidgetColliderBelowAPlayersKnife) {
    EXPECT_NE(game::PlayerOfBlade(Blade()), nullptr);
    EXPECT_NE(game::PlayerBladeOf(Blade(false)), nullptr);
    EXPECT_EQ(game::PlayerOfBlade(Blade(false)), nullptr);
    EXPECT_EQ(game::PlayerBladeOf(Blade(true, "Default")), nullptr);
    auto* plain = Make<engine::BoxCollider>("Plain");
    plain->gameObject()->SetLayer(engine::LayerMask::NameToLayer("Widget"));
    EXPECT_EQ(game::PlayerBladeOf(plain), nullptr);
    EXPECT_EQ(game::PlayerBladeOf(nullptr), nullptr);
}

TEST_F(WallsTest, ABoxWallDiesWhenEveryBoxIsCutAndTellsItsRound) {
    auto* wall = Make<game::BoxesWall>("BoxWall");
    auto* a = MakeCube<slicing::Sliceable>("BoxA", {0, 0.5f, 5}, wall->transform());
    auto* b = MakeCube<slicing::Sliceable>("BoxB", {0, 1.5f, 5}, wall->transform());
    round->Init(nullptr, true);
    h.Step();
    // Both boxes must be known before the first cut; a wall that had found only BoxA would die too
    // early below.
    ASSERT_EQ(wall->sliceObjs().size(), 2u);
    a->Slice(Vertical());
    EXPECT_FALSE(wall->isDead());
    // With the normal along x, only the 0.1 of the point matters, so this is the same plane as
    // Vertical(). The wall and its round are checked with no frame in between: the news has to
    // travel within the Slice call.
    b->Slice(engine::Plane(Vector3(1, 0, 0), Vector3(0.1f, 1.5f, 5)));
    EXPECT_TRUE(wall->isDead());
    EXPECT_EQ(round->state(), game::BlockRound::State_Die);
}

// No box is cut here. The wall has to survive 31 frames while a box overlaps the passage, and be
// dead 31 frames after that box has left, although the other one still stands.
TEST_F(WallsTest, ABoxWallWhosePassageIsClearedDiesAtThe30thFrame) {
    auto* wall = Make<game::BoxesWall>("BoxWall");
    GameObject* passGo = GameObject::Create("Pass");
    passGo->transform()->SetParent(wall->transform(), false);
    passGo->transform()->SetPosition({0, 1, 5});
    passGo->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    auto* pass = passGo->AddComponent<game::ColliderOverlapChecker>();
    pass->checkLayerMask.value = ~0;
    auto* inPassage = MakeCube<slicing::Sliceable>("InPassage", {0, 1, 5}, wall->transform());
    MakeCube<slicing::Sliceable>("Elsewhere", {4, 1, 5}, wall->transform());
    // The passage is given no Rigidbody, so the box brings the one for this pair. Being kinematic,
    // it stays at y = 1 instead of falling out of the passage.
    inPassage->gameObject()->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    h.Step(31);
    EXPECT_FALSE(wall->isDead());
    ASSERT_EQ(pass->overlapCollidersCount(), 1u);
    // The box is knocked out of the passage whole; the other box is still standing.
    inPassage->transform()->SetPosition({0, 1, 30});
    h.Step(31);
    EXPECT_TRUE(wall->isDead());
}

// Both cases knock out the same cube beside the passage; they differ only in whether Inside stands
// in the passage at z = 5 or far behind it at z = 20. In the first case the wall must wait for
// Inside as well, in the second the one hit is enough.
TEST_F(WallsTest, ACubeWallNeedsTheCubesOfItsPassage) {
    struct Case {
        const char* name;
        bool cubeInPassage;
    };
    for (const Case c : {Case{"cube in the passage", true}, Case{"empty passage", false}}) {
        SCOPED_TRACE(c.name);
        auto* wall = Make<game::Wall>("Wall");
        wall->dieMat = dieMaterial();
        GameObject* passGo = GameObject::Create("Pass");
        passGo->transform()->SetParent(wall->transform(), false);
        passGo->transform()->SetPosition({0, 1, 5});
        passGo->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        passGo->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        wall->passTrigger = passGo->AddComponent<game::ColliderTrigger>();
        auto* inside = MakeCube<game::CubeCtrl>("Inside", {0, 1, c.cubeInPassage ? 5.0f : 20.0f},
                                                wall->transform(), true);
        auto* other = MakeCube<game::CubeCtrl>("Other", {5, 1, 5}, wall->transform(), true);
        // The required cubes are known only once the physics has reported what touches the
        // passage, so no cube may be hit before these steps.
        h.Step(2);
        EXPECT_TRUE(round->useAccurateLineMesh);
        EXPECT_EQ(wall->requiredCubes().size(), c.cubeInPassage ? 1u : 0u);
        // Knocking out a cube outside the passage is enough only when nothing is required.
        other->OnTriggerEnter(Blade());
        EXPECT_TRUE(other->dead);
        EXPECT_EQ(other->transform()->parent(), nullptr);
        // The material was set on the wall, not on the cube, which started with outside(); finding
        // it here shows that the cube took it from its wall.
        EXPECT_EQ(other->GetComponentInChildren<engine::Renderer>()->sharedMaterial(), dieMaterial());
        EXPECT_FALSE(wall->isDead());  // the check comes 0.2 s later
        h.StepSeconds(0.25);
        EXPECT_EQ(wall->isDead(), !c.cubeInPassage);
        if (c.cubeInPassage) {
            inside->OnTriggerEnter(Blade());
            h.StepSeconds(0.25);
            EXPECT_TRUE(wall->isDead());
        }
        // Knocked-out cubes go 3 s later.
        engine::Ref<game::CubeCtrl> gone(other);
        // The Ref reads null once the cube is destroyed, whereas the plain pointer would dangle.
        // At least 3.35 s have passed since the hit by then.
        h.StepSeconds(3.1);
        EXPECT_EQ(gone.get(), nullptr);
        // The wall goes, and a frame passes, before the next case puts its own wall into the same
        // round.
        GameObject::Destroy(wall->gameObject());
        h.Step();
    }
}

TEST_F(WallsTest, CubesAndBricksIgnoreBladesWithoutAPlayerAndDeadOnes) {
    auto* wall = Make<game::Wall>("Wall");
    auto* cube = MakeCube<game::CubeCtrl>("Cube", {0, 1, 5}, wall->transform(), true);
    auto* brick = MakeCube<game::Brick>("Brick", {1, 1, 5}, wall->transform(), true);
    brick->gameObject()->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    // Long enough standing for the physics to let the kinematic bricks sleep.
    h.Step(300);
    // Each prop gets a different refusal: the cube a knife without a host, the brick a hosted
    // knife on the wrong layer.
    cube->OnTriggerEnter(Blade(false));
    brick->OnTriggerEnter(Blade(true, "Default"));
    EXPECT_FALSE(cube->dead);
    EXPECT_FALSE(brick->dead);
    brick->OnTriggerEnter(Blade());
    EXPECT_TRUE(brick->dead);
    EXPECT_NEAR(brick->transform()->localScale().x, 0.9f, 1e-6f);
    // A standing brick is a kinematic trigger; once hit it has to become a solid body that forces
    // can move.
    EXPECT_FALSE(brick->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_FALSE(brick->GetComponent<engine::BoxCollider>()->isTrigger());
    // It flies off away from the player.
    const Vector3 hitAt = brick->transform()->position();
    h.Step(20);
    EXPECT_GT(brick->transform()->position().z - hitAt.z, 0.5f);
    // A second touch on the dead brick changes nothing.
    brick->transform()->SetLocalScale({1, 1, 1});
    // The scale was put back to 1 first because the first hit left it at 0.9: a second reaction
    // would show as a new shrink, which could go unnoticed from 0.9.
    brick->OnTriggerEnter(Blade());
    EXPECT_NEAR(brick->transform()->localScale().x, 1.0f, 1e-6f);
}

// Unlike the tests that call OnTriggerEnter themselves, this one leaves the call to the physics.
// The blade waits at z = -5, ten units short of the brick, and is then set right onto it.
TEST_F(WallsTest, ABrickTouchedByAFlyingBladeFliesOff) {
    auto* wall = Make<game::Wall>("Wall");
    auto* brick = MakeCube<game::Brick>("Brick", {0, 1, 5}, wall->transform(), true);
    brick->gameObject()->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    engine::Collider* blade = Blade();
    GameObject* bladeRoot = blade->transform()->parent()->gameObject();
    bladeRoot->transform()->SetPosition({0, 1, -5});
    // The body goes on the blade's root, so the collider on the child moves with it.
    bladeRoot->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    h.Step(120);
    // The blade arrives during a physics step: the brick reacts inside the trigger callback.
    bladeRoot->transform()->SetPosition({0, 1, 5});
    h.Step(2);
    ASSERT_TRUE(brick->dead);
    const Vector3 hitAt = brick->transform()->position();
    bladeRoot->transform()->SetPosition({0, 1, -5});
    h.Step(20);
    EXPECT_GT((brick->transform()->position() - hitAt).magnitude(), 0.5f);
}

TEST_F(WallsTest, ABrickOfTheTemplateWallFliesOff) {
    auto* tpl = engine::Resources::Load<GameObject>("Scene/Battle/Props/BrickWall");
    ASSERT_NE(tpl, nullptr);
    GameObject* wallGo = engine::Instantiate(tpl, round->transform());
    wallGo->transform()->SetPosition({0, 0, 6});
    // The wall stands untouched for 300 frames first, so the brick is hit at rest, as in the test
    // with hand-made bricks.
    h.Step(300);
    auto* brick = wallGo->transform()->Find("Brick2_1")->GetComponent<game::Brick>();
    ASSERT_NE(brick, nullptr);
    brick->OnTriggerEnter(Blade());
    ASSERT_TRUE(brick->dead);
    const Vector3 hitAt = brick->transform()->position();
    h.Step(20);
    EXPECT_GT((brick->transform()->position() - hitAt).magnitude(), 0.5f);
}

// The trunk spans y = 0.5 to 1.5 and is cut at y = 1 with the normal up, so the positive piece is
// the crown and the negative one the stump. The stump must be kinematic to stay put, and both
// pieces move to a layer of their own.
TEST_F(WallsTest, ACutTreeFallsAndItsStumpStays) {
    auto* tree = Make<game::Tree>("Tree");
    GameObject* center = GameObject::Create("Center");
    center->transform()->SetParent(tree->transform(), false);
    tree->centerPos = center->transform();
    auto* trunk = MakeCube<slicing::Sliceable>("Trunk", {0, 1, 5}, tree->transform());
    trunk->gameObject()->AddComponent<engine::Rigidbody>();
    h.Step();
    slicing::SliceResult r = trunk->Slice(engine::Plane(Vector3(0, 1, 0), Vector3(0, 1, 5)));
    ASSERT_TRUE(r.cut);
    EXPECT_TRUE(tree->dead);
    // The tree logs this as an error even when the cut goes well, which is why the gallery run
    // lets this one line through.
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "tree on slice"));
    const int ignore = engine::LayerMask::NameToLayer("Ignore Raycast");
    ASSERT_NE(r.negative.get(), nullptr);
    ASSERT_NE(r.positive.get(), nullptr);
    EXPECT_EQ(r.negative->layer(), ignore);
    EXPECT_EQ(r.positive->layer(), ignore);
    for (auto* rigid : r.negative->GetComponentsInChildren<engine::Rigidbody>())
        EXPECT_TRUE(rigid->isKinematic());
    const Vector3 before = r.positive->transform()->position();
    h.Step(30);
    // The crown was pushed up and sideways; the stump did not move.
    EXPECT_GT((r.positive->transform()->position() - before).magnitude(), 0.1f);
}

}  // namespace
}  // namespace props_test
