/*
 * Tests tweens of position, scale, rotation and colour, and above all how a tween relates to its
 * end callback. The two run separately: the motion follows scaled time and the target's life,
 * while the callback waits on real time in a service outside the component. That is why a callback
 * can come after the motion was stopped, the target destroyed or the component removed. Stopping
 * one tween by its handle cancels both.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/ZRendererAnim.h"
#include "anim/ZTransformAnim.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "harness/Harness.h"

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Time;
using engine::Vector3;
using game::TweenHandle;
using game::ZTransformAnim;

namespace {

class Tweens : public ::testing::Test {
protected:
    void SetUp() override {
        go = GameObject::Create("Mover");
        anim = ZTransformAnim::Of(go);
    }
    // The time scale is global, so a value left behind would slow down the tests that follow.
    void TearDown() override { Time::SetTimeScale(1); }
    engine::test::Harness h;
    GameObject* go = nullptr;
    ZTransformAnim* anim = nullptr;
    int ended = 0;
    std::function<void()> CountEnd() {
        return [this] { ++ended; };
    }
};

TEST_F(Tweens, OfAddsTheComponentOnce) {
    EXPECT_EQ(ZTransformAnim::Of(go), anim);
    EXPECT_EQ(ZTransformAnim::Of(nullptr), nullptr);
}

TEST_F(Tweens, ZeroTimePlacesAtOnceAndCallsBackAtTheNextServiceCheck) {
    // A zero duration sets the position inside the call, yet the callback is held until the next
    // frame. Callers can therefore rely on it not running before MoveTo returns.
    ASSERT_TRUE(anim->MoveTo(go->transform(), Vector3{3, 0, 0}, 0, CountEnd()));
    EXPECT_EQ(go->transform()->position(), (Vector3{3, 0, 0}));
    EXPECT_EQ(ended, 0);
    h.Step();
    EXPECT_EQ(ended, 1);
    h.StepSeconds(1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(go->transform()->position(), (Vector3{3, 0, 0}));
}

TEST_F(Tweens, ReachesTheTargetExactlyAndCallsBackAfterTheDuration) {
    anim->ScaleTo(go->transform(), Vector3{2, 2, 2}, 0.5f, CountEnd());
    // The checks at 0.45 and 0.55 seconds enclose the 0.5-second duration.
    h.StepSeconds(0.45);
    EXPECT_EQ(ended, 0);
    EXPECT_LT(go->transform()->localScale().x, 2);
    h.StepSeconds(0.1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(go->transform()->localScale(), (Vector3{2, 2, 2}));
}

// StopAnim takes the handle and removes the pending callback with the motion. StopAllAnim ends the
// motions alone, so code waiting for the callback still goes on.
TEST_F(Tweens, StoppingOneTweenCancelsItsCallbackStoppingAllDoesNot) {
    struct Case {
        const char* what;
        bool stopOne;
        int expectedEnds;
    };
    for (Case c : {Case{"StopAnim", true, 0}, Case{"StopAllAnim", false, 1}}) {
        SCOPED_TRACE(c.what);
        ended = 0;
        go->transform()->SetPosition(Vector3{0, 0, 0});
        TweenHandle t = anim->MoveTo(go->transform(), Vector3{10, 0, 0}, 1, CountEnd());
        h.StepSeconds(0.3);
        if (c.stopOne)
            anim->StopAnim(t);
        else
            anim->StopAllAnim();
        const Vector3 stoppedAt = go->transform()->position();
        h.StepSeconds(1);
        EXPECT_EQ(ended, c.expectedEnds);
        EXPECT_EQ(go->transform()->position(), stoppedAt);  // the motion stopped either way
        EXPECT_GT(stoppedAt.x, 0);
    }
}

TEST_F(Tweens, AnInactiveObjectStartsNothingAndNeverCallsBack) {
    go->SetActive(false);
    // The empty handle tells the caller that nothing started. This is the one case here besides
    // StopAnim where a given callback does not run.
    EXPECT_FALSE(anim->MoveTo(go->transform(), Vector3{1, 1, 1}, 0.1f, CountEnd()));
    h.StepSeconds(0.5);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(go->transform()->position(), (Vector3{0, 0, 0}));
}

TEST_F(Tweens, UnderHalfTimeScaleTheCallbackComesInRealTimeHalfWayAlongTheEase) {
    Time::SetTimeScale(0.5f);
    // Stays at -1 until the callback has run, which lets the check below tell "not yet" from a
    // real position.
    float xAtEnd = -1;
    anim->MoveTo(go->transform(), Vector3{1, 0, 0}, 1, [&] { xAtEnd = go->transform()->position().x; });
    h.StepSeconds(0.98);
    EXPECT_LT(xAtEnd, 0);
    h.StepSeconds(0.04);
    // About 0.5 s of scaled time: the ease-in-out is near its middle.
    EXPECT_NEAR(xAtEnd, 0.5f, 0.06f);
    // By now 2.2 real seconds have passed, which is 1.1 scaled ones, enough for the 1-second
    // motion to finish after its callback.
    h.StepSeconds(1.2);
    EXPECT_EQ(go->transform()->position(), (Vector3{1, 0, 0}));
}

TEST_F(Tweens, LocalAndWorldSpace) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition(Vector3{10, 0, 0});
    go->transform()->SetParent(parent->transform(), false);
    struct Case {
        bool local;
        Vector3 world;
    };
    // The parent stands at x = 10, so a local target of 1 ends at world 11, while a world target
    // of 1 ends at 1.
    for (Case c : {Case{true, {11, 0, 0}}, Case{false, {1, 0, 0}}}) {
        SCOPED_TRACE(c.local);
        anim->MoveTo(go->transform(), Vector3{1, 0, 0}, 0.2f, nullptr, c.local);
        h.StepSeconds(0.3);
        EXPECT_EQ(go->transform()->position(), c.world);
    }
    GameObject* other = GameObject::Create("Other");
    other->transform()->SetParent(parent->transform(), false);
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    anim->RotateTo(other->transform(), Quaternion::Euler(0, 30, 0), 0.2f, nullptr, true);
    h.StepSeconds(0.3);
    EXPECT_NEAR(other->transform()->localEulerAngles().y, 30, 1e-3);
    // The parent's 90 degrees and the local 30 add up, since both turn about y.
    EXPECT_NEAR(other->transform()->eulerAngles().y, 120, 1e-3);
}

// Returns the y angle half-way through a one-second turn from 350 to 10, then lets the turn finish
// and checks its end. It sets the start rotation itself, so it can be called twice on the same
// object.
float MidTurnY(engine::test::Harness& h, ZTransformAnim* anim, GameObject* go, bool euler) {
    go->transform()->SetRotation(Quaternion::Euler(0, 350, 0));
    if (euler)
        anim->RotateTo(go->transform(), Vector3{0, 10, 0}, 1, nullptr);
    else
        anim->RotateTo(go->transform(), Quaternion::Euler(0, 10, 0), 1, nullptr);
    h.StepSeconds(0.5);
    const float mid = go->transform()->eulerAngles().y;
    h.StepSeconds(0.6);
    EXPECT_NEAR(Quaternion::Angle(go->transform()->rotation(), Quaternion::Euler(0, 10, 0)), 0, 1e-2);
    return mid;
}

TEST_F(Tweens, EulerRotationFollowsTheNumbersQuaternionTakesTheShortWay) {
    // 350 -> 10 by the numbers passes 180 half-way; the short way passes 0.
    EXPECT_NEAR(MidTurnY(h, anim, go, true), 180, 8);
    const float shortMid = MidTurnY(h, anim, go, false);
    // The middle may read as 1 or as 359, both next to 0. Taking the smaller of the angle and 360
    // minus it treats them alike.
    EXPECT_LT(std::min(shortMid, 360 - shortMid), 3);
}

TEST_F(Tweens, AVanishedTargetIsLeftAloneAndTheCallbackStillFires) {
    GameObject* target = GameObject::Create("Target");
    anim->MoveTo(target->transform(), Vector3{5, 0, 0}, 0.3f, CountEnd());
    h.Step(2);
    // The target goes in mid-flight. The tween has to notice this and end without logging an
    // error.
    engine::Object::Destroy(target);
    h.StepSeconds(0.5);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(h.log().Errors().empty());
}

TEST_F(Tweens, CallbacksOfADestroyedComponentStillFire) {
    anim->MoveTo(go->transform(), Vector3{5, 0, 0}, 0.3f, CountEnd());
    h.Step();
    // Removes the component while its tween is running; the callback survives because it is not
    // kept by the component.
    engine::Object::Destroy(anim);
    h.StepSeconds(0.5);
    EXPECT_EQ(ended, 1);
}

TEST_F(Tweens, NaNPositionsAreSkipped) {
    go->transform()->SetPosition(Vector3{1, 2, 3});
    // A NaN target makes the interpolated positions NaN as well. They are not written, so the
    // object keeps its place.
    anim->MoveTo(go->transform(), Vector3{std::nanf(""), 0, 0}, 0.2f, CountEnd());
    h.StepSeconds(0.3);
    EXPECT_EQ(go->transform()->position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(ended, 1);
}

TEST_F(Tweens, ANewCurveChangesARunningTween) {
    // A constant 0.25 holds the object at 4 * 0.25 = 1. Moving on after the change shows that the
    // curve is looked up while the tween runs, not copied at its start.
    anim->SetCurve(engine::AnimationCurve::Constant(0, 1, 0.25f));
    anim->MoveTo(go->transform(), Vector3{4, 0, 0}, 0.5f, nullptr);
    h.Step(3);
    EXPECT_FLOAT_EQ(go->transform()->position().x, 1);
    anim->SetCurve(engine::AnimationCurve::Linear(0, 0, 1, 1));
    h.StepSeconds(1);
    EXPECT_FLOAT_EQ(go->transform()->position().x, 4);
}

TEST_F(Tweens, RendererColourOverAccessors) {
    auto* colours = go->AddComponent<game::ZRendererAnim>();
    Color c = Color::black;
    colours->ColorAnim([&](const Color& v) { c = v; }, [&] { return c; }, Color::red, 0.3f, CountEnd());
    h.StepSeconds(0.4);
    EXPECT_EQ(c, Color::red);
    EXPECT_EQ(ended, 1);

    // No getter: the tween starts from white. No setter: nothing is applied, the callback comes.
    Color seen = Color::black;
    // The start is white and the target black, so after one frame red is still near 1. As seen
    // begins black, a high value proves that the setter ran.
    colours->ColorAnim([&](const Color& v) { seen = v; }, nullptr, Color::black, 1, nullptr);
    h.Step();
    EXPECT_GT(seen.r, 0.9f);
    colours->StopAnim();
    // The types are spelled out so that the call picks the overload with accessors and not the one
    // that takes a renderer and a property name.
    colours->ColorAnim(std::function<void(const Color&)>{}, std::function<Color()>{}, Color::blue, 0.1f,
                       CountEnd());
    h.StepSeconds(0.2);
    EXPECT_EQ(ended, 2);
}

}  // namespace
