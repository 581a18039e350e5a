// The battle camera rig from its template under a battle controller with the player: the
// follow and its smoothing, the tall-screen fit, the skin-preview pose, the shake and the glow
// camera's quality switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/root/Game.h"
#include "battle/BlockRound.h"
#include "battle/MBattleController.h"
#include "blade/BladeFixture.h"
#include "blade/SwordsmanCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "harness/GameHarness.h"
#include "roles/Player.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

class BattleCameraTest : public ::testing::Test {
protected:
    BattleCameraTest() : h(engine::test::GameHarnessOptions()) {}
    void TearDown() override {
        engine::Screen::SetSize(540, 960);
        game::Game::highResolution = true;
    }

    // The battle, the player at the origin and the rig, on a screen of the given size.
    void Build(int screenWidth = 540, int screenHeight = 960) {
        engine::Screen::SetSize(screenWidth, screenHeight);
        GameObject* battleGo = GameObject::Create("Battle");
        battle = battleGo->AddComponent<game::MBattleController>();
        GameObject* logic = GameObject::Create("Logic");
        logic->transform()->SetParent(battleGo->transform(), false);
        battle->SetLogicItemsParent(logic->transform());
        for (const char* name : {"Round", "LastRound"}) {
            GameObject* r = GameObject::Create(name);
            r->transform()->SetParent(logic->transform(), false);
            r->AddComponent<game::BlockRound>();
        }
        auto* playerTpl = engine::Resources::Load<GameObject>("Scene/Battle/Roles/Player");
        ASSERT_NE(playerTpl, nullptr);
        player = engine::Instantiate(playerTpl, logic->transform())->GetComponent<game::Player>();
        auto* rigTpl = engine::Resources::Load<GameObject>("Scene/Battle/Camera/BattleCamera");
        ASSERT_NE(rigTpl, nullptr);
        template_ = rigTpl->GetComponent<game::SwordsmanCamera>();
        rig = engine::Instantiate(rigTpl, battleGo->transform())->GetComponent<game::SwordsmanCamera>();
        ASSERT_NE(rig, nullptr);
        blade_test::InitOnePlayerBattle(battle);
        h.Step();
    }

    // Physics steps, one a frame at the rig's rate.
    void Steps(int n) { h.Step(n); }

    engine::test::Harness h;
    game::MBattleController* battle = nullptr;
    game::Player* player = nullptr;
    game::SwordsmanCamera* rig = nullptr;
    const game::SwordsmanCamera* template_ = nullptr;
};

TEST_F(BattleCameraTest, TheBattleFindsTheRigAndShootsThroughItsCamera) {
    Build();
    EXPECT_EQ(battle->battleCam(), rig);
    EXPECT_EQ(battle->Camera(), rig->camTrans->GetComponent<engine::Camera>());
    EXPECT_EQ(rig->target.get(), player->transform()) << "the player, as the template leaves it unset";
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 1.0f / 60.0f);
    for (const auto* marker : {rig->camPos2.get(), rig->camPosBattle.get(), rig->camPosSkin.get()})
        EXPECT_FALSE(marker->gameObject()->activeSelf()) << marker->gameObject()->name();
}

struct FollowCase {
    const char* name;
    Vector3 move;  // where the player goes at once
    float turn;    // and its turn about the vertical, degrees
    int steps;
};

// The rig closes 5 % of the gap to the player in each physics step: about 95 % in a second,
// never overshooting, for a walk to the next round and for a turn to its facing.
TEST_F(BattleCameraTest, TheRigFollowsThePlayerSmoothly) {
    const FollowCase cases[] = {{"a step forward", {0, 0, 6}, 0, 10},
                                {"the next round, turned", {3.5f, 0, 13}, 35, 60},
                                {"far away", {0, 0, 60}, -90, 120}};
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        const Vector3 from = rig->transform()->position();
        const Quaternion fromRot = rig->transform()->rotation();
        const Vector3 to = from + c.move;
        const Quaternion toRot = Quaternion::Euler(0, c.turn, 0);
        player->transform()->SetPosition(to);
        player->transform()->SetRotation(toRot);
        const float gap = Vector3::Distance(from, to);
        float last = gap;
        for (int i = 1; i <= c.steps; ++i) {
            Steps(1);
            const float left = Vector3::Distance(rig->transform()->position(), to);
            EXPECT_LT(left, last) << "step " << i;
            EXPECT_GT(left, 0) << "step " << i << ": eased, not snapped";
            last = left;
        }
        // One physics step more or less per frame is the clock's rounding, not the rig's.
        const float expected = gap * std::pow(0.95f, float(c.steps));
        EXPECT_NEAR(last, expected, gap * std::pow(0.95f, float(c.steps - 1)) - expected);
        const float angleGap = Quaternion::Angle(fromRot, toRot);
        if (angleGap > 0) {
            EXPECT_LT(Quaternion::Angle(rig->transform()->rotation(), toRot), angleGap * 0.65f);
        }
        engine::Object::Destroy(battle->gameObject());
        h.Step();
    }
}

struct FitCase {
    const char* name;
    int width, height;
    float towardsTallPose;  // share of the way from the template pose to camPos2
};

// Screens taller than 9:16 pull the inner camera towards the tall pose by (0.5625 / aspect) - 1;
// 9:16 and wider screens keep the template pose.
TEST_F(BattleCameraTest, TallScreensMoveTheCameraTowardsTheTallPose) {
    const FitCase cases[] = {{"9:16", 1080, 1920, 0},
                             {"9:19.5", 1080, 2340, 0.21875f},
                             {"3:4", 1536, 2048, 0},
                             {"1:4, clamped", 500, 2000, 1}};
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.width, c.height);
        const Vector3 pose = template_->camTrans->localPosition();
        const Vector3 tall = template_->camPos2->localPosition();
        const Vector3 expected = Vector3::Lerp(pose, tall, c.towardsTallPose);
        EXPECT_LT(Vector3::Distance(rig->startTransPos(), expected), 1e-4f);
        EXPECT_LT(Vector3::Distance(rig->camTrans->localPosition(), expected), 1e-4f);
        engine::Object::Destroy(battle->gameObject());
        h.Step();
    }
}

// The skins screen eases the inner camera to the preview pose; leaving it eases back to the
// fitted pose (on a tall screen, not the template's).
TEST_F(BattleCameraTest, SkinPreviewBlendsToItsPoseAndBackToTheFittedOne) {
    Build(1080, 2340);
    const Vector3 fitted = rig->startTransPos();
    const Vector3 skin = rig->camPosSkin->localPosition();
    const Quaternion skinRot = rig->camPosSkin->localRotation();
    battle->ShowSkinCam();
    EXPECT_EQ(rig->state(), game::SwordsmanCamera::State_Skin);
    Steps(10);
    const float partWay = Vector3::Distance(rig->camTrans->localPosition(), skin);
    EXPECT_GT(partWay, 0.5f * Vector3::Distance(fitted, skin)) << "a blend, not a cut";
    Steps(110);
    EXPECT_LT(Vector3::Distance(rig->camTrans->localPosition(), skin),
              0.01f * Vector3::Distance(fitted, skin));
    EXPECT_LT(Quaternion::Angle(rig->camTrans->localRotation(), skinRot), 0.5f);
    battle->ShowNormalCam();
    Steps(120);
    EXPECT_LT(Vector3::Distance(rig->camTrans->localPosition(), fitted),
              0.01f * Vector3::Distance(fitted, skin));
    EXPECT_GT(Vector3::Distance(fitted, template_->camTrans->localPosition()), 0.1f);
    EXPECT_LT(Quaternion::Angle(rig->camTrans->localRotation(), rig->startTransRot()), 0.5f);
}

// The shake moves the camera under the rig and settles back; the follow is untouched by it.
TEST_F(BattleCameraTest, ShakeJoltsTheCameraAndSettles) {
    Build();
    engine::Transform* shake = rig->camTrans->parent();
    ASSERT_NE(shake, nullptr);
    const Vector3 rest = shake->localPosition();
    const Vector3 camBefore = rig->camTrans->localPosition();
    rig->Shake();
    float most = 0;
    for (int i = 0; i < 24; ++i) {
        Steps(1);
        most = std::max(most, Vector3::Distance(shake->localPosition(), rest));
    }
    EXPECT_GT(most, 0.1f);
    h.StepSeconds(0.5);
    EXPECT_LT(Vector3::Distance(shake->localPosition(), rest), 1e-3f);
    EXPECT_LT(Vector3::Distance(rig->camTrans->localPosition(), camBefore), 1e-3f);
    rig->Shake();  // again, after the first has ended
    Steps(6);
    EXPECT_GT(Vector3::Distance(shake->localPosition(), rest), 0.01f);
}

// The glow camera exists only in high resolution.
TEST_F(BattleCameraTest, GlowCameraFollowsTheQualitySetting) {
    for (bool high : {true, false}) {
        game::Game::highResolution = high;
        Build();
        ASSERT_TRUE(rig->glowCam);
        EXPECT_EQ(rig->glowCam->activeSelf(), high);
        engine::Object::Destroy(battle->gameObject());
        h.Step();
    }
}

}  // namespace
