/*
 * Tests fades, tints and moves of UI elements under a panel, and a colour tween on a renderer's
 * material. The tools sit on an object of their own and collect the panel's graphics, inactive
 * ones included, in three groups: images, texts and raw images. Fades reach all three groups,
 * tints just the first two. End callbacks run on real time apart from the motion, but when nothing
 * can start they are called at once.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/ZRendererAnim.h"
#include "anim/ZUIAnimTools.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderInstall.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "harness/Harness.h"

using engine::Color;
using engine::GameObject;
using engine::Graphic;
using engine::Vector2;
using game::EaseType;
using game::ZUIAnimTools;

namespace {

// The tests address the graphics by index: 0 and 2 are images, 1 is a text and 3 is the raw one.
// The tools are kept off the panel, so they can be switched off without hiding what they animate.
class UITweens : public ::testing::Test {
protected:
    void SetUp() override {
        tools = GameObject::Create("Tools")->AddComponent<ZUIAnimTools>();
        panel = GameObject::Create("Panel");
        graphics.push_back(Add<engine::Image>("Image"));
        graphics.push_back(Add<engine::Text>("Label"));
        graphics.push_back(Add<engine::Image>("Hidden"));
        graphics.push_back(Add<Graphic>("Raw"));      // neither image nor text: a raw image
        graphics[2]->gameObject()->SetActive(false);  // inactive ones fade too
    }
    template <class G>
    Graphic* Add(const char* name) {
        GameObject* child = GameObject::Create(name);
        child->transform()->SetParent(panel->transform());
        Graphic* g = child->AddComponent<G>();
        // The channels differ from one another, so a change to the wrong one shows up.
        g->color = Color{0.2f, 0.4f, 0.6f, 1};
        return g;
    }
    engine::test::Harness h;
    ZUIAnimTools* tools = nullptr;
    GameObject* panel = nullptr;
    std::vector<Graphic*> graphics;
    int ended = 0;
    std::function<void()> CountEnd() {
        return [this] { ++ended; };
    }
};

TEST_F(UITweens, FadeReachesTheAlphaOnEveryGraphicAndKeepsTheColour) {
    std::vector<std::string> touched;
    // The last argument is called for each graphic whenever its colour is set, so the names repeat
    // frame after frame. The first four entries are one full pass and give the order.
    tools->UIAlpha(panel, 0, 0.3f, CountEnd(), EaseType::Curve, [&](const Color&, engine::RectTransform* r) {
        touched.push_back(r->gameObject()->name());
    });
    h.StepSeconds(0.2);
    EXPECT_GT(graphics[0]->color.a, 0);
    EXPECT_LT(graphics[0]->color.a, 1);
    EXPECT_EQ(ended, 0);
    h.StepSeconds(0.2);
    EXPECT_EQ(ended, 1);
    for (Graphic* g : graphics) {
        EXPECT_FLOAT_EQ(g->color.a, 0);
        EXPECT_FLOAT_EQ(g->color.r, 0.2f);
    }
    // Images first, then texts, then raw images, each in hierarchy order.
    ASSERT_GE(touched.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(touched.begin(), touched.begin() + 4),
              (std::vector<std::string>{"Image", "Hidden", "Label", "Raw"}));
}

TEST_F(UITweens, PerElementTargetsFallBackToTheFirstImageEntry) {
    tools->UIAlpha(panel, {0.5f}, {0.25f}, {}, 0.2f, CountEnd());
    h.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(graphics[0]->color.a, 0.5f);   // image 0: its entry
    EXPECT_FLOAT_EQ(graphics[2]->color.a, 0.5f);   // image 1: past its list, the first image entry
    EXPECT_FLOAT_EQ(graphics[1]->color.a, 0.25f);  // text 0
    EXPECT_FLOAT_EQ(graphics[3]->color.a, 0.5f);   // raw 0: empty list, the first image entry
    std::vector<float> img, txt, raw;
    // Reads the alphas back in the same three groups. The images give two values because the
    // inactive one is counted.
    ZUIAnimTools::GetImgTxtAlpha(panel, img, txt, raw);
    EXPECT_EQ(img, (std::vector<float>{0.5f, 0.5f}));
    EXPECT_EQ(txt, std::vector<float>{0.25f});
    EXPECT_EQ(raw, std::vector<float>{0.5f});
    std::vector<Color> imgC, txtC, rawC;
    ZUIAnimTools::GetImgTxtOringinalColor(panel, imgC, txtC, rawC);
    ASSERT_EQ(imgC.size(), 2u);
    EXPECT_FLOAT_EQ(imgC[0].b, 0.6f);
    // No targets at all: nothing moves, the callback still comes.
    tools->UIAlpha(panel, {}, {}, {}, 0.1f, CountEnd());
    h.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(graphics[0]->color.a, 0.5f);
    EXPECT_EQ(ended, 2);
}

TEST_F(UITweens, StoppingAFadeLeavesTheMiddleAlphaAndTheCallbackStillRuns) {
    tools->UIAlpha(panel, 0, 1, CountEnd(), EaseType::Line);
    h.StepSeconds(0.5);
    tools->StopAllAnim();
    const float middle = graphics[0]->color.a;
    // A straight ease from 1 to 0 over one second is near 0.5 after half a second.
    EXPECT_NEAR(middle, 0.5f, 0.05f);
    // Goes on to 1.2 seconds, past the moment when the callback was due.
    h.StepSeconds(0.7);
    EXPECT_FLOAT_EQ(graphics[0]->color.a, middle);
    EXPECT_EQ(ended, 1);
}

// Both calls return an empty handle and run the callback before they return, with no frame in
// between. Code that waits for the end of a fade therefore does not hang when there is nothing to
// fade.
TEST_F(UITweens, MissingTargetsCompleteTheCallbackAtOnce) {
    struct Case {
        const char* what;
        bool noTarget;
        bool inactiveTools;
        const char* line;
    };
    for (Case c : {Case{"no target", true, false, "imgTxt == null!"},
                   Case{"inactive tools", false, true, "!gameObject.activeInHierarchy"}}) {
        SCOPED_TRACE(c.what);
        ended = 0;
        // Cleared for each case, so the line found below was written by this one.
        h.log().Clear();
        tools->gameObject()->SetActive(!c.inactiveTools);
        GameObject* target = c.noTarget ? nullptr : panel;
        EXPECT_FALSE(tools->UIAlpha(target, 0, 1, CountEnd()));
        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(tools->UIColor(target, Color::red, 1, CountEnd()));
        EXPECT_EQ(ended, 2);
        EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, c.line));
        EXPECT_FLOAT_EQ(graphics[0]->color.a, 1);
    }
}

TEST_F(UITweens, TintEndsOnTheColourThenCallsBack) {
    struct Case {
        bool includeChild;
        bool childTinted;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.includeChild);
        ended = 0;
        // The panel gets its own image in the first round and keeps it for the second.
        Graphic* own = panel->GetComponent<Graphic>() ? panel->GetComponent<Graphic>()
                                                      : panel->AddComponent<engine::Image>();
        // Both colours go back to white, or the red from the first round would hide whether the
        // child was tinted in the second.
        own->color = Color::white;
        graphics[0]->color = Color::white;
        tools->UIColor(panel, Color::red, 0.2f, CountEnd(), EaseType::Line, c.includeChild);
        h.Step(3);
        EXPECT_EQ(ended, 0);
        h.StepSeconds(0.3);
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(own->color, Color::red);
        EXPECT_EQ(graphics[0]->color == Color::red, c.childTinted);
        EXPECT_NE(graphics[3]->color, Color::red);  // raw images are not tinted
    }
}

TEST_F(UITweens, SetAlphaAndColourAtOnce) {
    // A static call that takes effect at once, so no frame is stepped before the checks. The alpha
    // reaches all four graphics and leaves the other channels as they were.
    ZUIAnimTools::SetImgTxtAlpha(panel, 0.25f);
    for (Graphic* g : graphics) {
        EXPECT_FLOAT_EQ(g->color.a, 0.25f);
        EXPECT_FLOAT_EQ(g->color.g, 0.4f);
    }
    ZUIAnimTools::SetImgTxtColor(panel, Color::green);
    // Index 2 is the inactive image, so a hidden element is coloured too.
    for (int i : {0, 1, 2}) EXPECT_EQ(graphics[i]->color, Color::green);
    EXPECT_NE(graphics[3]->color, Color::green);
}

TEST_F(UITweens, RectMoveLandsOnTheTargetAndCallsBackInRealTime) {
    engine::RectTransform* rect = engine::RectTransform::Of(graphics[0]->gameObject());
    engine::Time::SetTimeScale(0.5f);
    tools->RectMove(rect, Vector2{100, -40}, 0.4f, CountEnd(), EaseType::OutSine);
    h.StepSeconds(0.45);
    EXPECT_EQ(ended, 1);  // real time
    // At 0.45 real seconds the motion has had 0.225 of its 0.4 scaled seconds. OutSine is then at
    // about 0.77, so x is near 77.
    EXPECT_LT(rect->anchoredPosition().x, 100);
    h.StepSeconds(0.5);
    EXPECT_EQ(rect->anchoredPosition(), (Vector2{100, -40}));
    // This fixture has no TearDown to restore the global scale, so the test does it itself.
    engine::Time::SetTimeScale(1);
}

TEST(RendererColour, TweensTheOwnMaterialInstance) {
    engine::test::HarnessOptions o;
    // The install hook registers the render types before the test adds a MeshRenderer and loads a
    // Material.
    o.install = [](engine::Engine&) { engine::RegisterRenderTypes(); };
    engine::test::Harness h(o);
    GameObject* go = GameObject::Create("Box");
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    auto* shared = engine::Resources::Load<engine::Material>("RenderTest/Box");
    ASSERT_NE(shared, nullptr);
    renderer->SetSharedMaterial(shared);
    // Copied before the tween, to compare with later. The tween must work on the renderer's own
    // instance, or anything else drawn with the shared material would turn blue too.
    const Color sharedColour = shared->color();
    auto* anim = go->AddComponent<game::ZRendererAnim>();
    int ended = 0;
    anim->ColorAnim(renderer, "_Color", Color::blue, 0.2f, [&] { ++ended; });
    h.StepSeconds(0.3);
    EXPECT_EQ(renderer->material()->color(), Color::blue);
    EXPECT_EQ(shared->color(), sharedColour);  // other users of the material keep theirs
    EXPECT_EQ(ended, 1);

    anim->ColorAnim(renderer, "_NoSuchColour", Color::red, 0.1f, nullptr);
    // Checked without stepping: an unknown property is reported during the call itself.
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "hasProperty:_NoSuchColour"));
    h.StepSeconds(0.2);
}

}  // namespace
