/*
 * Places a UI element at a world point under a scaled canvas, then runs layout and checks that the
 * element is still there.
 */
#include <gtest/gtest.h>

#include "base/Extensions.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "harness/Harness.h"

using engine::Vector2;
using engine::Vector3;

namespace {

TEST(UIPosition, TheElementStaysAtTheWorldPointThroughLayout) {
    engine::test::Harness h;
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    engine::RectTransform* root = engine::RectTransform::Of(canvas);
    root->SetSizeDelta(Vector2{540, 960});
    canvas->transform()->SetPosition(Vector3{270, 480, 0});
    canvas->transform()->SetLocalScale(Vector3{0.5f, 0.5f, 1});
    engine::GameObject* label = engine::GameObject::Create("Label");
    label->transform()->SetParent(canvas->transform(), false);
    engine::RectTransform* rect = engine::RectTransform::Of(label);
    rect->SetAnchors(Vector2{0, 1}, Vector2{0, 1});
    rect->SetAnchoredPosition(Vector2{30, -30});

    // Traced for y: (500 - 480) / 0.5 = 40 above the canvas centre, while the top anchor sits at
    // 480, so the anchored y becomes -440.
    game::Extensions::SetUIPosition(rect, Vector3{300, 500, 0});
    // Layout works the position out again from the anchors, so a call that moved just the
    // transform would be undone here.
    rect->ApplyLayout();
    EXPECT_NEAR(label->transform()->position().x, 300, 1e-3);
    EXPECT_NEAR(label->transform()->position().y, 500, 1e-3);
    // The local z is 10 although the world point has z 0, so depth isn't taken from the point.
    EXPECT_FLOAT_EQ(label->transform()->localPosition().z, 10);
    // (300 - 270) / 0.5 = 60 from the canvas centre, whose top-left anchor sits at -270.
    EXPECT_NEAR(rect->anchoredPosition().x, 60 + 270, 1e-3);

    game::Extensions::SetUIPosition(nullptr, Vector3{});  // ignored
}

}  // namespace
