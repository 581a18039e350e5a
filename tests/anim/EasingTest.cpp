/*
 * Checks the arithmetic behind the animations against values worked out by hand: easing, colour
 * steps, fallback alphas and Newton interpolation. Nearly everything here is a plain function
 * called without an engine; the component test alone builds a harness, because it needs a game
 * object. Inputs outside the normal range are included on purpose, since callers rely on what is
 * clamped and what is not.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "anim/Easing.h"
#include "anim/InterpolationCalculate.h"
#include "anim/ZUIAnimTools.h"
#include "engine/core/GameObject.h"
#include "harness/Harness.h"

using engine::Color;
using engine::Vector2;
using game::EaseType;

namespace {

TEST(Easing, ValuesAtChosenPointsForEveryKind) {
    // This curve is 3u^2 - 2u^3, so at 0.25 it gives 0.1875 - 0.03125 = 0.15625.
    const auto curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    struct Case {
        EaseType type;
        float u;
        float expected;
    };
    const float s45 = std::sin(3.1415927f / 4);
    // Curve and OutSine hold their end values outside 0 to 1, while Line passes u through
    // unchanged, so 1.5 stays 1.5. OutSine is the sine of u times a quarter turn, which makes 0.5
    // the sine of 45 degrees.
    const Case cases[] = {
        {EaseType::Curve, 0, 0},
        {EaseType::Curve, 0.25f, 0.15625f},
        {EaseType::Curve, 0.5f, 0.5f},
        {EaseType::Curve, 1, 1},
        {EaseType::Curve, 1.5f, 1},
        {EaseType::Curve, -1, 0},
        {EaseType::Line, 0.3f, 0.3f},
        {EaseType::Line, 1.5f, 1.5f},
        {EaseType::Line, -0.5f, -0.5f},
        {EaseType::OutSine, 0, 0},
        {EaseType::OutSine, 0.5f, s45},
        {EaseType::OutSine, 1, 1},
        {EaseType::OutSine, 2, 1},
        {EaseType::OutSine, -1, 0},
        // An unknown mode eases as OutSine.
        {static_cast<EaseType>(7), 0.5f, s45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " at " << c.u);
        EXPECT_NEAR(game::Ease(c.type, c.u, curve), c.expected, 1e-4);
    }
}

TEST(Easing, TheComponentEasesWithItsOwnCurve) {
    engine::test::Harness h;
    auto* tools = engine::GameObject::Create("Panel")->AddComponent<game::ZUIAnimTools>();
    EXPECT_NEAR(tools->Ease(EaseType::Curve, 0.25f), 0.15625f, 1e-4);
    // The new curve is 2u, so 0.25 now gives 0.5. Line ignores the curve and still gives 0.25.
    tools->InitCurve(engine::AnimationCurve::Linear(0, 0, 1, 2));
    EXPECT_NEAR(tools->Ease(EaseType::Curve, 0.25f), 0.5f, 1e-4);
    EXPECT_NEAR(tools->Ease(EaseType::Line, 0.25f), 0.25f, 1e-6);
    // Its private delayed-action service lives on the same object, once.
    game::DoActionDelay* own = tools->doActionDelay();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->gameObject(), tools->gameObject());
    EXPECT_EQ(tools->doActionDelay(), own);
}

TEST(ColourSteps, FadeMovesOnlyAlphaAndClamps) {
    const Color base{0.2f, 0.4f, 0.6f, 0.9f};
    struct Case {
        float from, to, f, alpha;
    };
    // The alpha is from + (to - from) * f with f clamped to 0..1: 1 to 0 at 0.25 gives 0.75, and f
    // = -1 stays at 0.5. The base alpha of 0.9 plays no part.
    const Case cases[] = {
        {1, 0, 0.25f, 0.75f}, {0, 1, 1.4f, 1}, {0.5f, 1, -1, 0.5f}, {0.2f, 0.2f, 0.5f, 0.2f}};
    for (const Case& c : cases) {
        const Color out = game::FadeStep(base, c.from, c.to, c.f);
        EXPECT_FLOAT_EQ(out.a, c.alpha);
        EXPECT_FLOAT_EQ(out.r, base.r);
        EXPECT_FLOAT_EQ(out.g, base.g);
        EXPECT_FLOAT_EQ(out.b, base.b);
    }
}

// Each result is fed back in as the next start, so a step of 0.5 covers half of what is left: 0.5,
// 0.75, 0.875. A fixed factor therefore nears the target without landing on it.
TEST(ColourSteps, TintCompoundsFrameByFrame) {
    Color c = Color::black;
    std::vector<float> reds;
    for (int frame = 0; frame < 3; ++frame) {
        c = game::TintStep(c, Color::red, 0.5f);
        reds.push_back(c.r);
    }
    EXPECT_FLOAT_EQ(reds[0], 0.5f);
    EXPECT_FLOAT_EQ(reds[1], 0.75f);
    EXPECT_FLOAT_EQ(reds[2], 0.875f);
    EXPECT_EQ(game::TintStep(Color::black, Color::red, 3), Color::red);  // clamped
}

TEST(FadeTargetsTest, ShortListsFallBackToTheFirstImageEntry) {
    // The lists are images, texts and raw images, and DefaultAlpha takes the first entry of the
    // first list that has one. At uses the passed default when the index is past the end of its
    // list.
    game::FadeTargets t{{0.3f}, {0.8f}, {}};
    ASSERT_EQ(t.DefaultAlpha(), 0.3f);
    EXPECT_FLOAT_EQ(game::FadeTargets::At(t.images, 0, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(game::FadeTargets::At(t.images, 2, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(game::FadeTargets::At(t.texts, 0, 0.3f), 0.8f);
    EXPECT_FLOAT_EQ(game::FadeTargets::At(t.rawImages, 0, 0.3f), 0.3f);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((game::FadeTargets{{}, {0.6f}, {0.1f}}.DefaultAlpha()), 0.6f);
    EXPECT_EQ((game::FadeTargets{{}, {}, {0.1f}}.DefaultAlpha()), 0.1f);
    EXPECT_FALSE(game::FadeTargets{}.DefaultAlpha().has_value());
}

using game::InterpolationCalculate;

TEST(Newton, ThroughThreePointsIsTheParabola) {
    // The slopes are 1 and 3 and the second quotient is (3 - 1) / (2 - 0) = 1, so the polynomial
    // is x + x(x - 1) = x^2.
    auto f = InterpolationCalculate::NewtonInterpolation({{0, 0}, {1, 1}, {2, 4}});
    for (float x : {-2.0f, 0.0f, 0.5f, 1.0f, 3.0f}) EXPECT_NEAR(f(x), x * x, 1e-4) << x;
    // The order of the points does not change the polynomial.
    auto g = InterpolationCalculate::NewtonInterpolation({{2, 4}, {0, 0}, {1, 1}});
    EXPECT_NEAR(g(3), 9, 1e-4);
}

// Equal x values would mean a division by zero, so they have defined results instead: the first y
// for the interpolation and 0 for the quotient.
TEST(Newton, DegenerateInputs) {
    EXPECT_FLOAT_EQ(InterpolationCalculate::NewtonInterpolation({})(5), 0);
    EXPECT_FLOAT_EQ(InterpolationCalculate::NewtonInterpolation({{1, 7}})(5), 7);
    // Two points with the same x: a constant y_0.
    auto same = InterpolationCalculate::NewtonInterpolation({{1, 2}, {1, 5}});
    EXPECT_FLOAT_EQ(same(0), 2);
    EXPECT_FLOAT_EQ(same(9), 2);
    struct Case {
        std::vector<Vector2> points;
        float q;
    };
    // A single point yields its y. Two points give the slope, (5 - 1) / (2 - 0) = 2.
    const Case cases[] = {
        {{}, 0},
        {{{3, 4}}, 4},
        {{{0, 1}, {2, 5}}, 2},
        {{{0, 0}, {1, 1}, {2, 4}}, 1},
        {{{0, 0}, {1, 1}, {0, 4}}, 0},  // first and last x equal
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(InterpolationCalculate::DifferenceQuotient(c.points), c.q);
    // Many points stay cheap and exact for a polynomial.
    std::vector<Vector2> cubic;
    // Computing the quotients by plain recursion, two calls a level, would take about 2^24 calls
    // for 24 points. The query at 0.55 lies between two samples, so it tests the polynomial and
    // not a stored value.
    for (int i = 0; i < 24; ++i) cubic.push_back({i * 0.1f, std::pow(i * 0.1f, 3.0f)});
    EXPECT_NEAR(InterpolationCalculate::NewtonInterpolation(cubic)(0.55f), std::pow(0.55f, 3.0f), 1e-2);
}

}  // namespace
