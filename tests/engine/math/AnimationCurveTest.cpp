/*
 * Checks that a keyframe curve interpolates, wraps and edits its keys as expected. Curves are
 * built from factories, key lists or AddKey, then sampled with Evaluate and compared with values
 * worked out by hand or with Mathf::SmoothStep. The editing tests follow the key list through
 * adds, moves and removals, so their expected indices depend on the steps before them.
 */
#include <limits>

#include <gtest/gtest.h>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"

using engine::AnimationCurve;
using engine::Keyframe;
using engine::Mathf;
using engine::WrapMode;

TEST(AnimationCurve, EmptyAndSingleKeyCurves) {
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
    EXPECT_EQ(empty.length(), 0);
    AnimationCurve one;
    one.AddKey(2.0f, 7.0f);
    // With one key there is no segment to interpolate, so times before, on and far after the key
    // give its exact value.
    for (float t : {-10.0f, 2.0f, 3.0f, 1e9f}) EXPECT_EQ(one.Evaluate(t), 7.0f);
}

TEST(AnimationCurve, FlatTangentsGiveSmoothstepBetweenKeys) {
    AnimationCurve c = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f}) {
        SCOPED_TRACE(t);
        EXPECT_NEAR(c.Evaluate(t), Mathf::SmoothStep(0.0f, 1.0f, t), 1e-6f);
    }
    // Over a longer span and other values the shape is the same.
    AnimationCurve wide = AnimationCurve::EaseInOut(2.0f, 10.0f, 6.0f, 30.0f);
    // Time 4 is halfway through the span from 2 to 6, hence 20; time 3 is a quarter of the way,
    // where smoothstep gives 0.15625 and the value is 13.125.
    EXPECT_NEAR(wide.Evaluate(4.0f), 20.0f, 1e-5f);
    EXPECT_NEAR(wide.Evaluate(3.0f), Mathf::SmoothStep(10.0f, 30.0f, 0.25f), 1e-5f);
}

TEST(AnimationCurve, TangentsAreScaledByTheSegmentLength) {
    // A slope of 0.5 per second over 4 seconds: Hermite must reproduce the straight line.
    AnimationCurve c = AnimationCurve::Linear(0.0f, 0.0f, 4.0f, 2.0f);
    for (float t : {0.0f, 1.0f, 2.5f, 4.0f}) {
        SCOPED_TRACE(t);
        EXPECT_NEAR(c.Evaluate(t), t * 0.5f, 1e-6f);
    }
    // Three keys on one line through the middle key.
    AnimationCurve three({{0.0f, 1.0f, 2.0f, 2.0f}, {0.5f, 2.0f, 2.0f, 2.0f}, {3.0f, 7.0f, 2.0f, 2.0f}});
    EXPECT_NEAR(three.Evaluate(0.25f), 1.5f, 1e-6f);
    EXPECT_NEAR(three.Evaluate(2.0f), 5.0f, 1e-5f);
    EXPECT_FLOAT_EQ(AnimationCurve::Constant(0.0f, 1.0f, 3.0f).Evaluate(0.4f), 3.0f);
}

TEST(AnimationCurve, WrapModesOutsideTheKeys) {
    // Linear from (1, 0) to (3, 4): slope 2.
    struct Case {
        WrapMode mode;
        float t;
        float value;
    };
    // The keys span 2 seconds starting at time 1. Loop at 0.5 is 0.5 before the start, which wraps
    // to 1.5 into the span and gives 3; PingPong at 3.5 is 0.5 past the end, which reflects to 1.5
    // into the span and also gives 3.
    const Case cases[] = {
        {WrapMode::Clamp, -5.0f, 0.0f},   {WrapMode::Clamp, 10.0f, 4.0f},   {WrapMode::Loop, 3.5f, 1.0f},
        {WrapMode::Loop, 0.5f, 3.0f},     {WrapMode::Loop, -2.0f, 2.0f},    {WrapMode::PingPong, 3.5f, 3.0f},
        {WrapMode::PingPong, 5.0f, 0.0f}, {WrapMode::PingPong, 0.5f, 1.0f}, {WrapMode::PingPong, 6.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " t=" << c.t);
        AnimationCurve curve = AnimationCurve::Linear(1.0f, 0.0f, 3.0f, 4.0f);
        curve.preWrapMode = c.mode;
        curve.postWrapMode = c.mode;
        EXPECT_NEAR(curve.Evaluate(c.t), c.value, 1e-5f);
    }
    AnimationCurve mixed = AnimationCurve::Linear(1.0f, 0.0f, 3.0f, 4.0f);
    mixed.postWrapMode = WrapMode::Loop;
    EXPECT_NEAR(mixed.Evaluate(-5.0f), 0.0f, 1e-6f);  // pre stays clamped
    EXPECT_NEAR(mixed.Evaluate(4.0f), 2.0f, 1e-6f);
}

TEST(AnimationCurve, InfiniteTangentHoldsTheValue) {
    const float inf = std::numeric_limits<float>::infinity();
    // Each key lists time, value, in-tangent and out-tangent. The first segment is a step because
    // of its left key's out-tangent.
    AnimationCurve c({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 5.0f, 0.0f, 0.0f}, {2.0f, 9.0f, inf, 0.0f}});
    EXPECT_EQ(c.Evaluate(0.0f), 1.0f);
    EXPECT_EQ(c.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(c.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(c.Evaluate(1.5f), 5.0f);  // the next key's in-tangent makes this segment a step too
    EXPECT_EQ(c.Evaluate(2.0f), 9.0f);
}

TEST(AnimationCurve, KeysStaySortedAndUnique) {
    AnimationCurve c;
    // AddKey returns the index where the key landed after sorting, so adding time 0 after time 1
    // also returns 0.
    EXPECT_EQ(c.AddKey(1.0f, 10.0f), 0);
    EXPECT_EQ(c.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(c.AddKey(2.0f, 20.0f), 2);
    EXPECT_EQ(c.AddKey(0.5f, 5.0f), 1);
    EXPECT_EQ(c.AddKey(1.0f, 99.0f), -1);  // a key already sits at 1
    EXPECT_EQ(c.AddKey(std::numeric_limits<float>::quiet_NaN(), 1.0f), -1);
    // Stops the test here on a wrong count, since keys[2] is indexed next.
    ASSERT_EQ(c.length(), 4);
    // The value is still 10, so the rejected key at time 1 did not overwrite the existing one.
    EXPECT_EQ(c.keys[2].value, 10.0f);
    EXPECT_FLOAT_EQ(c.duration(), 2.0f);

    // Moving the first key past the last reorders it.
    EXPECT_EQ(c.MoveKey(0, Keyframe{3.0f, 30.0f, 0.0f, 0.0f}), 3);
    // The times are now 0.5, 1, 2 and 3, so the former second key is at the front.
    EXPECT_EQ(c.keys.front().time, 0.5f);
    EXPECT_EQ(c.keys.back().value, 30.0f);
    EXPECT_EQ(c.MoveKey(0, Keyframe{2.0f, 0.0f, 0.0f, 0.0f}), -1);  // would collide
    // A refused move leaves the key where it was, not removed.
    EXPECT_EQ(c.keys.front().time, 0.5f);
    EXPECT_EQ(c.MoveKey(7, Keyframe{}), -1);

    EXPECT_TRUE(c.RemoveKey(0));
    EXPECT_FALSE(c.RemoveKey(-1));
    // Three keys remain after the removal, so index 3 is one past the end.
    EXPECT_FALSE(c.RemoveKey(3));
    EXPECT_EQ(c.length(), 3);

    // Building from a list sorts it, drops the NaN time and keeps the first of two keys at the
    // same time: four entries become two, and time 2 keeps value 2 rather than 7.
    AnimationCurve set(
        {{2.0f, 2.0f}, {std::numeric_limits<float>::quiet_NaN(), 9.0f}, {0.0f, 0.0f}, {2.0f, 7.0f}});
    ASSERT_EQ(set.length(), 2);
    EXPECT_EQ(set.keys[0].time, 0.0f);
    EXPECT_EQ(set.keys[1].value, 2.0f);
}

TEST(AnimationCurve, SmoothTangentsFollowNeighbouringSlopes) {
    AnimationCurve c;
    c.AddKey(0.0f, 0.0f);
    c.AddKey(1.0f, 1.0f);
    c.AddKey(2.0f, 4.0f);
    c.SmoothTangents(1, 0.0f);
    EXPECT_FLOAT_EQ(c.keys[1].inTangent, 2.0f);  // average of slopes 1 and 3
    EXPECT_FLOAT_EQ(c.keys[1].outTangent, 2.0f);
    c.SmoothTangents(0, 0.0f);
    // An end key has one neighbour, so it takes the slope of its single segment, (1 - 0) / (1 - 0)
    // = 1.
    EXPECT_FLOAT_EQ(c.keys[0].outTangent, 1.0f);
    c.SmoothTangents(5, 0.0f);  // ignored
    EXPECT_GT(c.Evaluate(0.5f), 0.0f);
    EXPECT_LT(c.Evaluate(0.5f), 1.0f);
}
