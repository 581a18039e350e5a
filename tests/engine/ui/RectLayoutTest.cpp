/*
 * Checks where rects land on screen for given anchors, pivots and offsets, how screen points map
 * back into them, and how the canvas scale follows the screen size. After a screen change a frame
 * is stepped so that the canvas takes its new size and scale. Changes to a rect below it are read
 * back straight away, without a step. Expected world rects of overlay canvases are in pixels,
 * while the sizes given to MakeRect are in canvas units.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"

using namespace uitest;

namespace {

// Comparing the four edges covers position and size together. They are expectations, not
// assertions, so one failure still reports the other edges.
void ExpectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.xMin(), expected.xMin(), 1e-3f);
    EXPECT_NEAR(actual.yMin(), expected.yMin(), 1e-3f);
    EXPECT_NEAR(actual.xMax(), expected.xMax(), 1e-3f);
    EXPECT_NEAR(actual.yMax(), expected.yMax(), 1e-3f);
}

using RectLayout = UiTest;

TEST_F(RectLayout, AnchorsAndPivotsOnTwoScreens) {
    struct Case {
        const char* name;
        // The size is the span between the anchors plus sizeDelta, and the pivot says which point
        // of the rect anchoredPosition places. For the left column, 1920 - 100 gives a height of
        // 1820, and a pivot at a quarter of the 200 width puts the left edge at 100 - 50 = 50.
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect on1080x1920, on540x960, on1080x2400;
    };
    // The reference is 1080×1920 matched on width: half the pixels halve everything; a taller
    // screen keeps the scale and moves what is anchored to the top.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         Rect::MinMaxRect(440, 910, 640, 1010),
         Rect::MinMaxRect(220, 455, 320, 505),
         Rect::MinMaxRect(440, 1150, 640, 1250)},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -30},
         {100, 50},
         Rect::MinMaxRect(960, 1840, 1060, 1890),
         Rect::MinMaxRect(480, 920, 530, 945),
         Rect::MinMaxRect(960, 2320, 1060, 2370)},
        {"bottom bar stretched",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 10},
         {-40, 200},
         Rect::MinMaxRect(20, 10, 1060, 210),
         Rect::MinMaxRect(10, 5, 530, 105),
         Rect::MinMaxRect(20, 10, 1060, 210)},
        {"left column, pivot off centre",
         {0, 0},
         {0, 1},
         {0.25f, 0.5f},
         {100, 0},
         {200, -100},
         Rect::MinMaxRect(50, 50, 250, 1870),
         Rect::MinMaxRect(25, 25, 125, 935),
         Rect::MinMaxRect(50, 50, 250, 2350)},
    };
    Canvas* canvas = MakeCanvas("Canvas");
    struct Screen3 {
        int w, h;
        // Points to the member of Case that holds this screen's expected rect, so one loop can
        // serve the three columns of results.
        Rect Case::*expected;
    };
    const Screen3 screens[] = {
        {1080, 1920, &Case::on1080x1920}, {540, 960, &Case::on540x960}, {1080, 2400, &Case::on1080x2400}};
    for (const Case& c : cases) {
        RectTransform* rt =
            MakeRect(c.name, canvas, c.anchoredPosition, c.sizeDelta, c.anchorMin, c.anchorMax, c.pivot);
        for (const Screen3& s : screens) {
            SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(s.w) + "x" + std::to_string(s.h));
            Screen::SetSize(s.w, s.h);
            // The canvas picks up the new screen size during a frame. Without the step the rect
            // would be measured at the old scale.
            h.Step(1);
            ExpectRect(WorldRect(rt), c.*(s.expected));
        }
        Screen::SetSize(1080, 1920);
    }
}

TEST_F(RectLayout, OffsetsAndNestedRects) {
    Canvas* canvas = MakeCanvas("Canvas");
    h.Step(1);
    // Stretched over the whole canvas, so the offsets are distances from its edges: the right one
    // is 1080 - 30 = 1050 and the top one 1920 - 40 = 1880.
    RectTransform* panel = MakeRect("Panel", canvas, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    panel->SetOffsetMin({10, 20});
    panel->SetOffsetMax({-30, -40});
    EXPECT_EQ(panel->offsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(panel->offsetMax(), (Vector2{-30, -40}));
    ExpectRect(WorldRect(panel), Rect::MinMaxRect(10, 20, 1050, 1880));
    EXPECT_EQ(panel->rect().size(), (Vector2{1040, 1860}));
    // A child hanging off the panel's top edge follows when the panel changes.
    RectTransform* tab = MakeRect("Tab", panel, {0, 0}, {100, 40}, {0.5f, 1}, {0.5f, 1}, {0.5f, 0});
    // The panel's middle is at x (10 + 1050) / 2 = 530, and the tab's bottom pivot sits on the top
    // edge at 1880.
    ExpectRect(WorldRect(tab), Rect::MinMaxRect(480, 1880, 580, 1920));
    // Lowers the panel's top edge by 100. The tab is not touched, and reading it with no frame in
    // between must already give the new place.
    panel->SetOffsetMax({-30, -140});
    ExpectRect(WorldRect(tab), Rect::MinMaxRect(480, 1780, 580, 1820));
    // Axis 0 is the width. The tab's anchors coincide, so the size asked for does not depend on
    // the panel.
    tab->SetSizeWithCurrentAnchors(0, 300);
    EXPECT_FLOAT_EQ(tab->rect().width, 300);
}

TEST_F(RectLayout, ScreenPointsAgainstRects) {
    Canvas* canvas = MakeCanvas("Canvas");
    Screen::SetSize(540, 960);  // scale 0.5
    h.Step(1);
    RectTransform* box = MakeRect("Box", canvas, {100, 0}, {200, 100});
    // Canvas centre (270, 480) + 100 units * 0.5 → box centre at x 320.
    Vector2 local;
    // The point is 25 and 10 pixels from the box centre, which at scale 0.5 is 50 and 20 units.
    // The assertion stops the test before an unset result is read.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {345, 490}, nullptr, local));
    EXPECT_NEAR(local.x, 50, 1e-3f);
    EXPECT_NEAR(local.y, 20, 1e-3f);
    struct Probe {
        Vector2 screen;
        bool inside;
    };
    // On screen the box covers x 270 to 370 and y 455 to 505. The probes lie at most one pixel
    // from an edge, apart from the centre, so a wrong scale or pivot shows.
    for (Probe p : {Probe{{320, 480}, true}, Probe{{270.5f, 455.5f}, true}, Probe{{369, 504}, true},
                    Probe{{371, 480}, false}, Probe{{320, 506}, false}}) {
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(box, p.screen), p.inside)
            << p.screen.x << ", " << p.screen.y;
    }
    // A rotated rect is tested in its own plane.
    box->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    // Turned by 90 degrees the box covers x 295 to 345 and y 430 to 530. Both answers are the
    // reverse of what the unturned box would give, so a test against the old bounds fails here.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(box, {320, 525}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(box, {365, 480}));
}

TEST_F(RectLayout, CameraCanvasAndWorldToUiPlacement) {
    // Looks along +z from the origin, 10 pixels per world unit on the 1080×1920 screen.
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->SetOrthographic(true);
    // This is half the height of the view: 1920 pixels over 192 units give the 10 pixels per unit.
    cam->SetOrthographicSize(96);
    Canvas* canvas = MakeCanvas("Canvas");
    canvas->renderMode = CanvasRenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 50;
    h.Step(1);
    // The canvas fills the view at the plane distance: 192 world units tall for 1920 pixels.
    EXPECT_NEAR(canvas->transform()->position().z, 50, 1e-4f);
    // One canvas unit is one pixel here, and a pixel is a tenth of a world unit.
    EXPECT_NEAR(canvas->transform()->localScale().x, 0.1f, 1e-6f);
    RectTransform* marker = MakeRect("Marker", canvas, {0, 0}, {50, 50});
    // The marker covers x 515 to 565 and y 935 to 985 around the screen centre, so the two points
    // lie 5 pixels either side of its right edge. The camera is passed because this canvas lies in
    // the world, not in pixels.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(marker, {560, 980}, cam));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(marker, {570, 980}, cam));

    // A health bar over a world point, on an overlay canvas.
    Canvas* hud = MakeCanvas("Hud");
    Screen::SetSize(540, 960);
    h.Step(1);
    RectTransform* bar = MakeRect("Bar", hud, {0, 0}, {80, 10}, {0, 0}, {0, 0});
    // The view is orthographic, so the depth of 20 does not shift the point: 270 + 3 * 5 = 285 and
    // 480 - 2 * 5 = 470.
    ASSERT_TRUE(RectTransformUtility::PlaceOverWorldPoint(bar, {3, -2, 20}, *cam));
    Vector3 c[4];
    bar->GetWorldCorners(c);
    // Corners 0 and 2 are opposite each other, so their mean is the centre whatever the pivot.
    Vector3 centre = (c[0] + c[2]) * 0.5f;
    // The camera now sees 5 pixels per unit on the smaller screen.
    EXPECT_NEAR(centre.x, 285, 1e-3f);
    EXPECT_NEAR(centre.y, 470, 1e-3f);
    // Kept to show that a failed placement leaves the bar where it was.
    Vector2 before = bar->anchoredPosition();
    EXPECT_FALSE(RectTransformUtility::PlaceOverWorldPoint(bar, {0, 0, -5}, *cam));  // behind the camera
    EXPECT_EQ(bar->anchoredPosition(), before);
}

TEST(CanvasScalerMath, MatchesWidthOrHeight) {
    struct Case {
        Vector2 screen;
        float match;
        float expected;
    };
    // The factor goes from the width ratio at match 0 to the height ratio at match 1. On 1080×2400
    // these are 1 and 1.25, and halfway is their geometric mean, about 1.118, not the plain
    // average 1.125.
    const Case cases[] = {
        {{1080, 1920}, 0, 1},
        {{540, 960}, 0, 0.5f},
        {{540, 960}, 1, 0.5f},
        {{1440, 2560}, 0, 4.0f / 3},
        {{1080, 2400}, 0, 1},
        {{1080, 2400}, 1, 1.25f},
        {{1080, 2400}, 0.5f, std::sqrt(1.25f)},
        {{0, 0}, 0, 1},  // no screen yet: no division by zero
    };
    CanvasScaler s;
    for (const Case& c : cases) {
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ComputeScaleFactor(c.screen), c.expected, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    // In this mode the screen size plays no part: a 100 by 100 screen still gives the fixed
    // factor.
    s.uiScaleMode = ScaleMode::ConstantPixelSize;
    s.scaleFactor = 2;
    EXPECT_FLOAT_EQ(s.ComputeScaleFactor({100, 100}), 2);
}

}  // namespace
