// Where the bot draws: across its target, clear of hostages, on the screen, the same for a seed.
#include <gtest/gtest.h>

#include "bot/StrokePlanner.h"

namespace game {
namespace {

using engine::Vector2;

// Whether a segment crosses a box, and how far it passes from it when it does not.
TEST(StrokePlanner, SegmentsAgainstBoxes) {
    const ScreenBox box{{10, 10}, {20, 20}};
    struct Case {
        Vector2 a, b;
        bool crosses;
        float distance;
    };
    const Case cases[] = {
        {{0, 15}, {30, 15}, true, 0},            // straight through
        {{0, 0}, {30, 30}, true, 0},             // through the corners
        {{12, 12}, {14, 14}, true, 0},           // inside
        {{20, 0}, {20, 30}, true, 0},            // along a side
        {{0, 25}, {30, 25}, false, 5},           // above
        {{25, 0}, {25, 30}, false, 5},           // beside
        {{0, 0}, {5, 30}, false, 6.575959f},     // beside, slanting
        {{0, 30}, {30, 21}, false, 3.831305f},   // towards the box but ends short
        {{20, 0}, {20, 5}, false, 5},            // on the side's line, below the box
        {{23, 24}, {40, 40}, false, 5},          // from off a corner, away from it
        {{0, 30}, {30, 60}, false, 14.142136f},  // slanting past the corner (10, 20)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y);
        EXPECT_EQ(SegmentCrossesBox(c.a, c.b, box), c.crosses);
        EXPECT_NEAR(SegmentBoxDistance(c.a, c.b, box), c.distance, 1e-3f);
    }
}

// With several things to cut, the stroke takes in as many as it can clear of the hostage, and
// keeps its distance from the hostage where it can.
TEST(StrokePlanner, TheBestStrokeCutsMostAndKeepsAwayFromTheHostage) {
    const Vector2 screen{540, 960};
    // A hung hostage with a chain at each hand, going up to the frame's corners.
    const ScreenBox hostage{{250, 500}, {290, 620}};
    const std::vector<StrokeTarget> hands{{{{215, 600}, {250, 680}}, 1}, {{{290, 600}, {325, 680}}, 1}};
    for (uint32_t seed = 0; seed < 20; ++seed) {
        engine::RandomStream random(seed);
        const auto stroke = StrokePlanner::PlanBest(hands, {hostage}, screen, random);
        ASSERT_TRUE(stroke) << "seed " << seed;
        for (const StrokeTarget& t : hands)
            EXPECT_TRUE(SegmentCrossesBox(stroke->from, stroke->to, t.box)) << "seed " << seed;
        EXPECT_GE(SegmentBoxDistance(stroke->from, stroke->to, hostage), StrokePlanner::AvoidMargin);
    }
    // One rope reaches down beside the hostage: it is cut at its far end, not next to the body.
    const std::vector<StrokeTarget> rope{{{{292, 400}, {300, 640}}, 1}};
    for (uint32_t seed = 0; seed < 20; ++seed) {
        engine::RandomStream random(seed);
        const auto stroke = StrokePlanner::PlanBest(rope, {hostage}, screen, random);
        ASSERT_TRUE(stroke);
        EXPECT_GE(SegmentBoxDistance(stroke->from, stroke->to, hostage), StrokePlanner::WideMargin * 0.7f)
            << "seed " << seed;
    }
}

// A hung hostage falls when too many holds go before the last: the last ones go in one stroke
// or not at all.
TEST(StrokePlanner, AGroupThatMustGoAtOnceIsCutWholeOrNotAtAll) {
    const Vector2 screen{540, 960};
    const ScreenBox hostage{{250, 500}, {290, 620}};
    // Two foot chains below the body, reachable together under it.
    const std::vector<StrokeTarget> feet{{{{200, 440}, {240, 500}}, 1, 0}, {{{300, 440}, {340, 500}}, 1, 0}};
    // The same chains beside the body, where no straight stroke takes both.
    const std::vector<StrokeTarget> sides{{{{200, 520}, {240, 600}}, 1, 0}, {{{300, 520}, {340, 600}}, 1, 0}};
    struct Case {
        const char* what;
        const std::vector<StrokeTarget>* targets;
        int mayCut;
        int crossed;  // -1: no stroke
    };
    const Case cases[] = {
        {"both at once", &feet, 0, 2},
        {"either may go alone", &sides, 1, 1},
        {"none alone, never both", &sides, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint32_t seed = 0; seed < 10; ++seed) {
            engine::RandomStream random(seed);
            const auto stroke = StrokePlanner::PlanBest(*c.targets, {hostage}, screen, random, {{c.mayCut}});
            ASSERT_EQ(stroke.has_value(), c.crossed >= 0) << "seed " << seed;
            if (!stroke) continue;
            int crossed = 0;
            for (const StrokeTarget& t : *c.targets)
                crossed += SegmentCrossesBox(stroke->from, stroke->to, t.box);
            EXPECT_EQ(crossed, c.crossed) << "seed " << seed;
        }
    }
}

TEST(StrokePlanner, StrokesCrossTheTargetAndNothingToAvoidOnTheScreen) {
    const Vector2 screen{540, 960};
    struct Case {
        const char* what;
        ScreenBox target;
        std::vector<ScreenBox> avoid;
    };
    const Case cases[] = {
        {"a soldier alone", {{250, 400}, {290, 520}}, {}},
        // A rope above a hostage: the stroke has to stay above the hostage's head.
        {"a rope over a hostage", {{266, 560}, {274, 640}}, {{{245, 420}, {295, 550}}}},
        // A lock with hostages to both sides.
        {"a chain between two hostages",
         {{260, 500}, {280, 600}},
         {{{180, 480}, {240, 620}}, {{300, 480}, {360, 620}}}},
        {"a wall at the screen's edge", {{0, 300}, {120, 420}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint32_t seed = 0; seed < 20; ++seed) {
            engine::RandomStream random(seed);
            const auto stroke = StrokePlanner::Plan(c.target, c.avoid, screen, random);
            ASSERT_TRUE(stroke) << "seed " << seed;
            EXPECT_TRUE(SegmentCrossesBox(stroke->from, stroke->to, c.target));
            for (const ScreenBox& a : c.avoid) EXPECT_FALSE(SegmentCrossesBox(stroke->from, stroke->to, a));
            for (Vector2 p : {stroke->from, stroke->to}) {
                EXPECT_GE(p.x, 0);
                EXPECT_GE(p.y, 0);
                EXPECT_LE(p.x, screen.x);
                EXPECT_LE(p.y, screen.y);
            }
        }
    }
}

TEST(StrokePlanner, NoStrokeWhenEveryWayCrossesAHostageAndTheSameSeedPlansTheSame) {
    const ScreenBox target{{260, 500}, {280, 520}};
    // The target sits inside a hostage's box: no stroke can reach it without touching them.
    EXPECT_FALSE(StrokePlanner::Plan(target, {{{200, 450}, {340, 570}}}, {540, 960},
                                     *std::make_unique<engine::RandomStream>(3)));

    engine::RandomStream a(42), b(42);
    const auto first = StrokePlanner::Plan(target, {}, {540, 960}, a);
    const auto second = StrokePlanner::Plan(target, {}, {540, 960}, b);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->from, second->from);
    EXPECT_EQ(first->to, second->to);
}

}  // namespace
}  // namespace game
