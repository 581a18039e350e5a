/*
 * Drives a vertical scroll view with simulated presses, moves and releases, and checks where its
 * content ends up. Drag sends a whole gesture and Y reads the result: 0 with the list at its top,
 * 800 at its end. The tests set the movement type, and inertia where it would blur the numbers,
 * before the first touch.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"

using namespace uitest;

namespace {

// A 400×400 view at the centre of the screen (y 760..1160) over a 400×1200 list whose top
// starts at the view's top.
class ScrollView : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas("Canvas");
        view = MakeRect("View", canvas, {0, 0}, {400, 400});
        // The content has no graphic of its own, so this one gives the presses something to hit.
        view->gameObject()->AddComponent<Graphic>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        // Anchor and pivot are both at the top, so the anchored y is the distance scrolled.
        content = MakeRect("Content", view, {0, 0}, {400, 1200}, {0.5f, 1}, {0.5f, 1}, {0.5f, 1});
        scroll->content = content;
        scroll->horizontal = false;
        h.Step(1);
    }
    // The last move already lands on the end point, so the release adds no distance. Steps must be
    // above zero, or nothing moves between press and release.
    void Drag(Vector2 from, Vector2 to, int steps) {
        Press(from);
        for (int i = 1; i <= steps; ++i) Move(Vector2::Lerp(from, to, static_cast<float>(i) / steps));
        Release(to);
    }
    float Y() const { return content->anchoredPosition().y; }

    RectTransform* view = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollView, ClampedDragStopsAtTheEnds) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    std::vector<float> positions;
    scroll->onValueChanged.AddListener([&](Vector2 p) { positions.push_back(p.y); });
    h.Step(2);
    EXPECT_TRUE(positions.empty());  // nothing moved yet
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-5f);
    Drag({540, 800}, {540, 1100}, 6);
    EXPECT_NEAR(Y(), 300, 1e-3f);
    // Position 1 is the top and 0 the end: (800 - 300) / 800 = 0.625.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.625f, 1e-5f);
    ASSERT_FALSE(positions.empty());
    EXPECT_NEAR(positions.back(), 0.625f, 1e-5f);
    // Two pulls of 350 from 300 would reach 1000, so the end has to stop them.
    Drag({540, 800}, {540, 1150}, 10);
    Drag({540, 800}, {540, 1150}, 10);
    EXPECT_NEAR(Y(), 800, 1e-3f);  // 1200 of content in a 400 view
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-5f);
    Drag({540, 1100}, {540, 700}, 5);
    // With inertia off, further frames must not move the list.
    h.Step(5);
    EXPECT_NEAR(Y(), 400, 1e-3f);
    // Past the top it stops too.
    Drag({540, 800}, {540, 1150}, 5);
    // The list stands at 750 here. Two pulls of 450 back would end at -150, so the top has to stop
    // them.
    Drag({540, 1150}, {540, 700}, 5);
    Drag({540, 1150}, {540, 700}, 5);
    EXPECT_NEAR(Y(), 0, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(Y(), 400, 1e-3f);
}

TEST_F(ScrollView, ElasticOverscrollSpringsBack) {
    scroll->movementType = ScrollRect::MovementType::Elastic;
    scroll->inertia = false;
    Press({540, 1100});
    Move({540, 1000});
    Move({540, 900});  // pulling the top 200 down: it follows, but less than the finger
    EXPECT_LT(Y(), 0);
    EXPECT_GT(Y(), -200);
    Release({540, 900});
    // Inertia is off, so the spring alone has to bring the list back.
    h.StepSeconds(1.0);
    EXPECT_NEAR(Y(), 0, 0.5f);
}

TEST_F(ScrollView, InertiaCarriesAFlingAndStops) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Drag({540, 800}, {540, 1000}, 4);
    float atRelease = Y();
    EXPECT_GT(scroll->velocity().y, 0);
    h.Step(10);
    EXPECT_GT(Y(), atRelease);
    // The speed has to reach zero itself, not just a small value that keeps fading.
    h.StepSeconds(6.0);
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0);
    EXPECT_LE(Y(), 800.001f);
}

TEST_F(ScrollView, DraggingOverAButtonScrollsInsteadOfClicking) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    RectTransform* item = MakeRect("Item", content, {0, -100}, {300, 100}, {0.5f, 1}, {0.5f, 1});
    item->gameObject()->AddComponent<Graphic>();
    auto* button = item->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Tap({540, 1060});
    EXPECT_EQ(clicks, 1);
    // The list moves 60 with the finger, so the release is still over the button, now centred at
    // 1120. It is the drag that withholds the click, not a release elsewhere.
    Drag({540, 1060}, {540, 1120}, 3);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(Y(), 60, 1e-3f);
    // Scrolled out of the view (centre now at y 1860), only a mask stops it taking taps.
    scroll->SetVerticalNormalizedPosition(0);
    Tap({540, 1860});
    EXPECT_EQ(clicks, 2);
    // The view covers y 760 to 1160, so the same tap now falls outside the mask and the count
    // stays at 2.
    view->gameObject()->AddComponent<RectMask2D>();
    Tap({540, 1860});
    EXPECT_EQ(clicks, 2);
}

}  // namespace
