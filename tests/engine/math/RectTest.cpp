/*
 * Checks a rectangle stored as x, y, width and height, with its edges, centre and size derived
 * from those four. The tests fix which edges belong to it: the minimum ones do, the maximum ones
 * do not, and touching rectangles share no area. They end with the mapping between points and 0 to
 * 1 coordinates, which clamps in both directions.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Rect.h"

using engine::Rect;
using engine::Vector2;
using mathtest::Near;

TEST(Rect, EdgesAndDerivedValues) {
    Rect r{1.0f, 2.0f, 4.0f, 6.0f};
    EXPECT_EQ(r.xMin(), 1.0f);
    EXPECT_EQ(r.xMax(), 5.0f);
    EXPECT_EQ(r.yMin(), 2.0f);
    EXPECT_EQ(r.yMax(), 8.0f);
    EXPECT_EQ(r.center(), (Vector2{3.0f, 5.0f}));
    EXPECT_EQ(r.size(), (Vector2{4.0f, 6.0f}));
    EXPECT_EQ(r.position(), (Vector2{1.0f, 2.0f}));
    // MinMaxRect takes edges, not sizes: the width is 5 - 1 = 4 and the height 8 - 2 = 6.
    EXPECT_EQ(Rect::MinMaxRect(1.0f, 2.0f, 5.0f, 8.0f), r);
    Rect moved = r;
    // Moving the left edge keeps the right one at 5, so the width grows from 4 to 5.
    moved.SetXMin(0.0f);
    EXPECT_EQ(moved, (Rect{0.0f, 2.0f, 5.0f, 6.0f}));
    // Setting the centre shifts the position and leaves the size alone.
    moved.SetCenter(Vector2::zero);
    EXPECT_EQ(moved.center(), Vector2::zero);
    EXPECT_EQ(moved.size(), (Vector2{5.0f, 6.0f}));
}

TEST(Rect, ContainsIncludesMinEdgesOnly) {
    Rect r{0.0f, 0.0f, 2.0f, 1.0f};
    struct Case {
        Vector2 p;
        bool inside;
    };
    // Leaving out the maximum edges means that a point on the border between two adjacent
    // rectangles belongs to one of them, not both.
    const Case cases[] = {{{1.0f, 0.5f}, true},
                          {{0.0f, 0.0f}, true},
                          {{2.0f, 0.5f}, false},
                          {{1.0f, 1.0f}, false},
                          {{-0.1f, 0.5f}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        EXPECT_EQ(r.Contains(c.p), c.inside);
    }
    // A rectangle with a negative width covers the mirrored area.
    EXPECT_TRUE((Rect{2.0f, 0.0f, -2.0f, 1.0f}).Contains({1.0f, 0.5f}));
}

TEST(Rect, OverlapsNeedsSharedArea) {
    Rect r{0.0f, 0.0f, 2.0f, 2.0f};
    EXPECT_TRUE(r.Overlaps({1.0f, 1.0f, 2.0f, 2.0f}));
    EXPECT_FALSE(r.Overlaps({2.0f, 0.0f, 2.0f, 2.0f}));  // edges touch only
    EXPECT_TRUE(r.Overlaps({0.5f, 0.5f, 0.1f, 0.1f}));
    EXPECT_FALSE(r.Overlaps({0.0f, 3.0f, 2.0f, 2.0f}));
}

TEST(Rect, NormalizedCoordinatesClamp) {
    Rect r{10.0f, 20.0f, 100.0f, 50.0f};
    EXPECT_TRUE(Near(Rect::NormalizedToPoint(r, {0.5f, 0.2f}), Vector2{60.0f, 30.0f}));
    // The inputs are clamped to (1, 0) first, giving x = 10 + 100 = 110 and y = 20.
    EXPECT_TRUE(Near(Rect::NormalizedToPoint(r, {2.0f, -1.0f}), Vector2{110.0f, 20.0f}));
    EXPECT_TRUE(Near(Rect::PointToNormalized(r, {60.0f, 30.0f}), Vector2{0.5f, 0.2f}));
    EXPECT_TRUE(Near(Rect::PointToNormalized(r, {0.0f, 500.0f}), Vector2{0.0f, 1.0f}));
    // An empty rectangle would mean dividing by a zero size, so both coordinates come back as 0.
    EXPECT_EQ(Rect::PointToNormalized(Rect{}, {3.0f, 3.0f}), Vector2::zero);
}
