/*
 * Measures motion by stepping a harness and reading the transform back, for the spinning
 * components and for ZTranslateAnim. The spinners run at two frame rates, which separates a turn
 * per frame from a turn per second. The Translate tests that need movement step once before giving
 * an order, and by the end of that step the component has set the engine's fixed time step.
 * Distances are then worked out from that step.
 */
#include <gtest/gtest.h>

#include "anim/Rotators.h"
#include "anim/ZTranslateAnim.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "harness/Harness.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Time;
using engine::Vector3;

namespace {

engine::test::HarnessOptions AtFps(int fps) {
    engine::test::HarnessOptions o;
    o.frameSeconds = 1.0 / fps;
    return o;
}

// Degrees turned about y after one second at the given frame rate.
template <class Spinner, class Setup>
float TurnAfterOneSecond(int fps, Setup setup) {
    // A harness of its own for each measurement, so the frame rate can differ and nothing carries
    // over.
    engine::test::Harness h(AtFps(fps));
    GameObject* go = GameObject::Create("Spinner");
    setup(*go->AddComponent<Spinner>());
    float turned = 0;
    Quaternion last = go->transform()->localRotation();
    for (int i = 0; i < fps; ++i) {
        h.Step();
        // Angle gives the smallest angle between two rotations, at most 180, so comparing just
        // start and end would misread a longer turn. Adding up the frames works as long as one
        // frame turns less than 180 degrees.
        turned += Quaternion::Angle(last, go->transform()->localRotation());
        last = go->transform()->localRotation();
    }
    return turned;
}

// SelfRotate turns 2 degrees a frame, so 60 frames give 120 and 30 frames give 60. The other two
// scale by frame time: 90 degrees a second is 1.5 a frame at 60 fps and 3 at 30, the same total.
TEST(Rotators, SelfRotateIsPerFrameTheOthersPerSecond) {
    auto self = [](game::SelfRotate& r) {
        r.rotate = Vector3{0, 1, 0};
        r.speed = 2;
    };
    EXPECT_NEAR(TurnAfterOneSecond<game::SelfRotate>(60, self), 120, 0.5);
    EXPECT_NEAR(TurnAfterOneSecond<game::SelfRotate>(30, self), 60, 0.5);

    auto rotate = [](game::Rotate& r) {
        r.eulerAngles = Vector3{0, 1, 0};
        r.speed = 90;
    };
    EXPECT_NEAR(TurnAfterOneSecond<game::Rotate>(60, rotate), 90, 0.5);
    EXPECT_NEAR(TurnAfterOneSecond<game::Rotate>(30, rotate), 90, 0.5);

    auto object = [](game::RotateObject& r) {
        // Cleared so that the turn is about y alone and the measured angle equals the y rate.
        r.z = 0;
        r.y = 45;
    };
    EXPECT_NEAR(TurnAfterOneSecond<game::RotateObject>(60, object), 45, 0.5);
    EXPECT_NEAR(TurnAfterOneSecond<game::RotateObject>(30, object), 45, 0.5);
}

TEST(Rotators, DefaultsThatDoNotMove) {
    EXPECT_EQ(TurnAfterOneSecond<game::Rotate>(60,
                                               [](game::Rotate& r) {
                                                   r.eulerAngles = Vector3{0, 1, 0};
                                               }),
              0);
    EXPECT_EQ(TurnAfterOneSecond<game::SelfRotate>(60, [](game::SelfRotate&) {}), 0);  // no axis
}

class Translate : public ::testing::Test {
protected:
    void SetUp() override {
        go = GameObject::Create("Body");
        mover = go->AddComponent<game::ZTranslateAnim>();
    }
    engine::test::Harness h;
    GameObject* go = nullptr;
    game::ZTranslateAnim* mover = nullptr;
};

TEST_F(Translate, SetsTheFixedStepWhileItLives) {
    // Read before the first step, while the engine's own value is still in force. The component
    // must put this value back when it goes, because the setting is shared by the whole engine.
    const float before = Time::fixedDeltaTime();
    h.Step();
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), game::ZTranslateAnim::UseFixedDeltaTime);
    engine::Object::Destroy(go);
    h.Step();
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), before);
}

TEST_F(Translate, MoveToArrivesOnTheTargetByItsTime) {
    h.Step();
    bool called = false;
    mover->MoveTo(Vector3{3, 0, 4}, 1, [&] { called = true; });
    h.StepSeconds(0.5);
    EXPECT_TRUE(mover->moveToTarget);
    // The target is 5 units away, as the length of (3, 0, 4), so half the time on a linear curve
    // is about 2.5.
    const float halfWay = go->transform()->position().magnitude();
    EXPECT_NEAR(halfWay, 2.5f, 0.3f);  // linear curve
    h.StepSeconds(0.6);
    EXPECT_FALSE(mover->moveToTarget);
    EXPECT_TRUE(called);
    // An exact comparison: the mover has to land on the target, not just come near it.
    EXPECT_EQ(go->transform()->position(), (Vector3{3, 0, 4}));
    EXPECT_GT(mover->curAnimRealUseTime, 0.8);
}

TEST_F(Translate, AnEaseThatIsFlatAtTheEndStillArrivesInTime) {
    // The slope of this curve is zero at its end, so the last steps hardly move the object. The
    // finish must still come on time, and a null callback must be accepted.
    mover->curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    h.Step();
    mover->MoveTo(Vector3{0, 0, 10}, 0.5f, nullptr);
    h.StepSeconds(0.6);
    EXPECT_FALSE(mover->moveToTarget);
    EXPECT_EQ(go->transform()->position(), (Vector3{0, 0, 10}));
}

TEST_F(Translate, MomentaryVelocitiesDecayContinuousOnesStay) {
    h.Step();
    // The direction is normalised, so its length of 2 does not affect the speed. Each fixed step
    // moves by speed times step and then takes 1 off, and the entry is dropped once it is used up.
    mover->AddMomentaryForce(game::Force(Vector3{2, 0, 0}, 3, 1));  // speed 3, then 2, then 1
    h.StepSeconds(0.2);
    EXPECT_TRUE(mover->velocityList().empty());
    EXPECT_NEAR(go->transform()->position().x, (3 + 2 + 1) * game::ZTranslateAnim::UseFixedDeltaTime, 1e-4);

    go->transform()->SetPosition(Vector3{0, 0, 0});
    // Without a decay argument the speed stays at 6 until ClearVelocity, which gives about 6 units
    // in one second.
    mover->AddContinuesForce(game::Force(Vector3{0, 0, 5}, 6));
    ASSERT_EQ(mover->continuesVelocityList().size(), 1u);
    EXPECT_EQ(mover->continuesVelocityList()[0].dir, (Vector3{0, 0, 1}));
    h.StepSeconds(1);
    EXPECT_NEAR(go->transform()->position().z, 6, 0.15);
    mover->ClearVelocity();
    const Vector3 stopped = go->transform()->position();
    h.Step(5);
    EXPECT_EQ(go->transform()->position(), stopped);
}

// Power 6 over mass 2 gives speed 3. A mass of 0 cannot be divided by, so the force is logged and
// no entry is added. The lists are filled at the call, so no step is needed.
TEST_F(Translate, MassDividesPowerAndANonPositiveMassIsRefused) {
    mover->m = 2;
    mover->AddContinuesForce(game::Force(Vector3{1, 0, 0}, 6));
    EXPECT_FLOAT_EQ(mover->continuesVelocityList()[0].v, 3);
    mover->m = 0;
    mover->AddMomentaryForce(game::Force(Vector3{1, 0, 0}, 6));
    EXPECT_TRUE(mover->velocityList().empty());
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "mass 0 is not positive"));
}

TEST(VelocityRecord, ConstructorsAndDecay) {
    // With two arguments the direction is normalised, (0, 3, 4) / 5, and originalV stays 0. With
    // three it is kept as given, the starting speed is recorded, and Atten takes the third
    // argument off: 10 - 2.5 = 7.5.
    game::Velocity a(Vector3{0, 3, 4}, 10);
    EXPECT_EQ(a.dir, (Vector3{0, 0.6f, 0.8f}));
    EXPECT_FLOAT_EQ(a.originalV(), 0);
    game::Velocity b(Vector3{0, 3, 4}, 10, 2.5f);
    EXPECT_EQ(b.dir, (Vector3{0, 3, 4}));
    EXPECT_FLOAT_EQ(b.originalV(), 10);
    b.Atten();
    EXPECT_FLOAT_EQ(b.v, 7.5f);
    std::vector<game::Velocity> list{a, b};
    game::ZTranslateAnim::AddVelValueForOneFrame(list, 4);
    EXPECT_FLOAT_EQ(list[0].tempValue, 4);
    EXPECT_FLOAT_EQ(list[1].tempValue, 4);
}

}  // namespace
