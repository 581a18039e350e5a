// The moving-arrow multiplier chooser: the multiplier at the arrow's place, the swing of the
// arrow, and a claim reported once.
#include <vector>

#include <gtest/gtest.h>

#include "blade/TapTimingView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "harness/GameHarness.h"

namespace {

using game::TapTimingView;

// Builds the chooser by hand: a canvas root carries the view, and bare child objects fill the
// fields it works through. Each test gets its own harness and view, so a claim or a changed Steps
// does not reach the next test.
class TapTimingTest : public ::testing::Test {
protected:
    TapTimingTest() : h(engine::test::GameHarnessOptions()) {
        // On a canvas, as in the result panel: the layout places rects by their anchors.
        engine::GameObject* root = engine::GameObject::Create("Bar");
        engine::RectTransform::Of(root);
        root->AddComponent<engine::Canvas>();
        view = root->AddComponent<TapTimingView>();
        auto child = [&](const char* name) {
            engine::GameObject* go = engine::GameObject::Create(name);
            engine::RectTransform::Of(go);
            go->transform()->SetParent(root->transform(), false);
            return go;
        };
        view->TapTimingButtonDock = child("TapDock");
        view->DefaultButtonDock = child("DefaultDock");
        engine::GameObject* claim = child("Claim");
        view->ClaimButton = claim->AddComponent<engine::Button>();
        view->Text = claim->AddComponent<engine::Text>();
        view->defaultMultiText = child("Default")->AddComponent<engine::Text>();
        view->Arrow = child("Arrow")->transform();
        // These ends put the arrow's x at -400 + 800 x pos: pos 0.3 gives -160, pos 0.5 gives 0.
        view->MinPos = -400;
        view->MaxPos = 400;
        view->Steps = 3;
    }
    // Built in the initializer list, so the harness is up before the constructor body creates
    // objects.
    engine::test::Harness h;
    TapTimingView* view = nullptr;
};

// The place and Steps alone decide the multiplier, so no Show is needed here. The rows fit floor(d
// x Steps) + 2, with d twice the distance to the nearer end: at 0.34 with 3 steps, 0.68 x 3 =
// 2.04, which gives 4.
TEST_F(TapTimingTest, TheMultiplierGrowsTowardsTheMiddle) {
    struct Case {
        int steps;
        float pos;
        int multi;
    };
    const Case cases[] = {
        {3, 0.0f, 2},
        {3, 0.1f, 2},
        {3, 0.2f, 3},
        {3, 0.34f, 4},
        {3, 0.5f, 4},
        {3, 0.6f, 4},
        {3, 0.8f, 3},
        {3, 0.95f, 2},
        {3, 1.0f, 2},
        // Exactly in the middle counts as just below it: floor(0.98 x Steps) + 2.
        {5, 0.5f, 6},
        {1, 0.5f, 2},
        {10, 0.5f, 11},
    };
    for (const Case& c : cases) {
        view->Steps = c.steps;
        view->SetPos(c.pos);
        EXPECT_EQ(view->GetMultiply(), c.multi) << "steps " << c.steps << ", pos " << c.pos;
    }
}

TEST_F(TapTimingTest, TheArrowSwingsDownFromTheMiddleAndBouncesAtTheEnds) {
    bool called = false;
    view->Show(2, [&](int) { called = true; });
    EXPECT_TRUE(view->TapTimingButtonDock->activeSelf());
    EXPECT_FALSE(view->DefaultButtonDock->activeSelf());
    EXPECT_EQ(view->defaultMultiText->text, "Claim x2");
    // Scaled seconds after Show, and the arrow's place then.
    struct Sample {
        float at, pos;
    };
    // The arrow starts at 0.5 and covers 1 unit of pos a second: down to 0 at 0.5 s, up to 1 at
    // 1.5 s, then back, which gives 0.7 at 1.8 s.
    const Sample samples[] = {{0.2f, 0.3f}, {0.5f, 0.0f}, {0.7f, 0.2f}, {1.4f, 0.9f}, {1.8f, 0.7f}};
    float now = 0;
    for (const Sample& s : samples) {
        h.StepSeconds(s.at - now);
        now = s.at;
        EXPECT_NEAR(view->pos(), s.pos, 0.05f) << "at " << s.at << " s";
        EXPECT_NEAR(view->Arrow->localPosition().x, -400 + 800 * view->pos(), 1e-3f);
        EXPECT_NEAR(view->Arrow->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().x,
                    -400 + 800 * view->pos(), 1e-3f);
    }
    // Compared with GetMultiply and not with a fixed number: the tolerance of 0.05 around 0.7
    // spans the border at 2/3, where 3 steps change from x4 to x3.
    EXPECT_EQ(view->Text->text, "Claim x" + std::to_string(view->GetMultiply()));
    EXPECT_FALSE(called);
}

TEST_F(TapTimingTest, AClaimReportsTheMultiplierAtTheTapOnceAndFreezesTheArrow) {
    std::vector<int> reported;
    view->Show(2, [&](int m) { reported.push_back(m); });
    h.StepSeconds(0.3f);
    // A known place for the tap: 0.9 x 3 = 2.7, rounded down to 2, plus 2 makes the 4 expected
    // below.
    view->SetPos(0.45f);
    view->ClaimButton->onClick.Invoke();
    view->ClaimButton->onClick.Invoke();
    // Stop makes the claim itself when no tap came first, as the second Show below relies on. Here
    // the tap has used it up.
    view->Stop();
    ASSERT_EQ(reported, std::vector<int>{4});
    EXPECT_FALSE(view->ClaimButton->interactable);
    EXPECT_FALSE(view->TapTimingButtonDock->activeSelf());
    h.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(view->pos(), 0.45f);
    // A new Show starts over and reports again.
    view->Show(2, [&](int m) { reported.push_back(m); });
    EXPECT_TRUE(view->ClaimButton->interactable);
    view->Stop();
    EXPECT_EQ(reported.size(), 2u);
}

}  // namespace
