// The battle with the real player: the goal and fail volumes (who wins, who does not, and the
// end they lead to), a hostage's death, and the skin chosen on the skins screen.
#include "battle/BattleFixture.h"
#include "battle/FailChecker.h"
#include "battle/WinChecker.h"
#include "engine/core/Instantiate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/resources/Resources.h"
#include "roles/Player.h"

namespace {

using battletest::BattleTest;

// Puts a real player into a started one-round battle beside a goal and a pit. Neither volume is
// given a collider here, so most tests call OnTriggerEnter themselves with body(), which fixes the
// exact moment of entry.
class WithPlayerTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        Build({1}, /*initialise=*/false);
        auto* tpl = engine::Resources::Load<engine::GameObject>("Scene/Battle/Roles/Player");
        // A fatal assertion in SetUp keeps googletest from running the test body, so no test goes
        // on with a null player.
        ASSERT_NE(tpl, nullptr);
        player = engine::Instantiate(tpl, controller->logicItemsParent())->GetComponent<game::Player>();
        ASSERT_NE(player, nullptr);
        // Runs after the player is placed under the logic root, so the battle is set up with the
        // player already in its tree.
        InitBattle();
        controller->GameStart();
        goal = engine::GameObject::Create("Goal");
        win = goal->AddComponent<game::WinChecker>();
        fx = engine::GameObject::Create("WinFX");
        fx->transform()->SetParent(goal->transform(), false);
        win->winFX = fx;
        fail = engine::GameObject::Create("Pit")->AddComponent<game::FailChecker>();
        harness->Step();
    }
    engine::Collider* body() const { return player->GetComponent<engine::CapsuleCollider>(); }
    size_t achievedLines() const {
        size_t n = 0;
        // The line is logged at error level although it marks a success, so it is found among the
        // errors; each exact match adds one.
        for (const auto& e : harness->log().Errors()) n += e == "player achieved!";
        return n;
    }

    game::Player* player = nullptr;
    engine::GameObject* goal = nullptr;
    engine::GameObject* fx = nullptr;
    game::WinChecker* win = nullptr;
    game::FailChecker* fail = nullptr;
};

TEST_F(WithPlayerTest, ThePlayerWinsOnceAndTheEffectShows) {
    EXPECT_FALSE(fx->activeSelf()) << "hidden before the first frame";
    win->OnTriggerEnter(body());
    EXPECT_TRUE(player->achieved());
    EXPECT_TRUE(fx->activeSelf());
    // The end check may be up to ten frames away, so twelve steps reach it with a little to spare.
    harness->Step(12);
    EXPECT_TRUE(controller->win);
    EXPECT_TRUE(controller->gameEnd());
    EXPECT_TRUE(listener->last.win);
    win->OnTriggerEnter(body());
    EXPECT_EQ(achievedLines(), 1u) << "a second entry triggers nothing";
}

TEST_F(WithPlayerTest, ADeadPlayerOrAnotherColliderDoesNotWin) {
    // The touch surface is the player's too, but its object carries no Player.
    win->OnTriggerEnter(
        player->transform()->Find("TouchSurface")->gameObject()->GetComponent<engine::BoxCollider>());
    win->OnTriggerEnter(nullptr);
    EXPECT_FALSE(player->achieved());
    fail->OnTriggerEnter(body());
    EXPECT_TRUE(player->dead());
    // This is the collider that wins in the test above; the earlier death in the pit is what makes
    // the goal refuse it.
    win->OnTriggerEnter(body());
    EXPECT_FALSE(player->achieved());
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_EQ(achievedLines(), 0u);
    harness->Step(12);
    EXPECT_TRUE(controller->fail);
    EXPECT_TRUE(controller->gameEnd());
    EXPECT_FALSE(listener->last.win);
}

TEST_F(WithPlayerTest, WalkingIntoTheVolumeIsWhatTriggersIt) {
    auto* box = goal->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({2, 2, 2});
    // The box reaches one unit each way from its centre, so from six units away its near side is
    // about five units off and the first steps must trigger nothing.
    goal->transform()->SetPosition(player->transform()->position() + engine::Vector3{0, 1, 6});
    harness->Step(5);
    EXPECT_FALSE(player->achieved());
    // Taking off the same unit of height keeps the player at its own level while its x and z match
    // the goal's. The overlap then has to be reported by the physics steps, with no direct call.
    player->transform()->SetPosition(goal->transform()->position() - engine::Vector3{0, 1, 0});
    harness->Step(5);
    EXPECT_TRUE(player->achieved());
}

TEST_F(WithPlayerTest, AHostagesDeathFailsTheBattleThroughThePlayer) {
    // No hostage object is needed: null is passed, and the player's death is what leads to the
    // fail flag.
    controller->OnHostageDie(nullptr);
    EXPECT_TRUE(player->dead());
    harness->Step(12);
    EXPECT_TRUE(controller->fail);
    EXPECT_TRUE(controller->gameEnd());
}

TEST_F(WithPlayerTest, AChosenSkinIsShownAndIsThePlayersSkin) {
    // Zero comes in the middle so that it is tested as a change from 3, not as a value that might
    // have been there already.
    for (int skin : {3, 0, 5}) {
        controller->OnUpdateRole(skin);
        EXPECT_EQ(controller->skinId(), skin);
        EXPECT_EQ(player->roleId(), skin);
    }
}

}  // namespace
