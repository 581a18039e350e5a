/*
 * Checks how panels set up their canvas, shared cameras, fade and background, how their draw order
 * follows the display stack, and how a widget cache and a show/hide fade behave. Panels are built
 * in code on inactive objects and then switched on, so that their fields are in place for the
 * setup. The cameras and the screen size are static state that outlives a single panel, while the
 * draw order comes from the stack that the panel's display sits in.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/PanelCommon.h"
#include "ui/ShowHideObject.h"
#include "ui/ViewControllerNav.h"
#include "ui/WidgetCache.h"

using game::PanelCommon;
using uitest::JournalView;

namespace {

class Panel : public uitest::UiTest {
protected:
    // A panel with an image at half alpha, its fields set before it wakes.
    PanelCommon* MakePanel(bool fadeIn, engine::Transform* parent = nullptr, bool background = false) {
        engine::GameObject* go = engine::GameObject::Create("Panel");
        go->SetActive(false);
        if (parent) go->transform()->SetParent(parent, false);
        engine::RectTransform::Of(go);
        engine::GameObject* child = engine::GameObject::Create("Image");
        child->transform()->SetParent(go->transform(), false);
        // Half alpha rather than 1, so a fade that ends at full alpha instead of the image's own
        // would show.
        child->AddComponent<engine::Image>()->color.a = 0.5f;
        auto* p = go->AddComponent<PanelCommon>();
        p->showDefaultFadeIn = fadeIn;
        p->showBackground = background;
        go->SetActive(true);
        return p;
    }
    engine::Image* ImageOf(PanelCommon* p) {
        return p->transform()->Find("Image")->gameObject()->GetComponent<engine::Image>();
    }
};

TEST_F(Panel, SetsUpItsCanvasForThePortraitLayoutOnTheSharedCamera) {
    PanelCommon* p = MakePanel(false);
    engine::Canvas* c = p->uiCanvas();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->renderMode, engine::CanvasRenderMode::ScreenSpaceCamera);
    EXPECT_EQ(c->worldCamera.get(), PanelCommon::uiCamera());
    EXPECT_EQ(p->gameObject()->layer(), engine::LayerMask::NameToLayer("UI"));
    auto* scaler = p->GetComponent<engine::CanvasScaler>();
    ASSERT_TRUE(scaler);
    EXPECT_EQ(scaler->referenceResolution.x, 1080);
    EXPECT_EQ(scaler->referenceResolution.y, 1920);
    EXPECT_EQ(scaler->matchWidthOrHeight, 0) << "a portrait screen follows the width";
    engine::Camera* cam = PanelCommon::uiCamera();
    EXPECT_TRUE(cam->orthographic());
    // An orthographic size is half the height shown: 960 covers the 1920 units of the layout, and
    // x 540 centres the camera on its 1080 width.
    EXPECT_EQ(cam->orthographicSize(), 960);
    EXPECT_EQ(cam->depth(), 5);
    EXPECT_EQ(cam->cullingMask(), engine::LayerMask::GetMask({"UI"}));
    EXPECT_EQ(cam->transform()->position().x, 540);
    EXPECT_EQ(PanelCommon::uiCamera(), cam) << "shared";
    EXPECT_EQ(engine::Camera::allCamerasCount(), 1) << "no second-layer camera without a second layer";
}

TEST_F(Panel, ADestroyedSharedCameraIsMadeAgain) {
    engine::Camera* cam = PanelCommon::uiCamera();
    engine::Object::Destroy(cam->gameObject());
    h.Step();
    // The static accessor has to notice that its camera is gone, or later panels would draw
    // through a dead object.
    EXPECT_TRUE(PanelCommon::uiCamera());
    EXPECT_EQ(PanelCommon::uiFXCamera()->depth(), 6);
}

TEST_F(Panel, ScalerMatchFollowsTheAspect) {
    struct Case {
        int w, h;
        float match;
    };
    // 540x960 and 1080x1920 have the same shape and follow the width (0); the two landscape sizes
    // follow the height (1).
    for (Case c : {Case{540, 960, 0}, Case{1080, 1920, 0}, Case{1920, 1080, 1}, Case{2400, 1080, 1}}) {
        engine::Screen::SetSize(c.w, c.h);
        EXPECT_EQ(PanelCommon::GetScalerMatch(), c.match) << c.w << "x" << c.h;
    }
    // The size is shared state, so it is put back for tests that expect a portrait screen.
    engine::Screen::SetSize(540, 960);
}

TEST_F(Panel, FadesInToTheAuthoredAlphasOrShowsAtOnce) {
    PanelCommon* fading = MakePanel(true);
    PanelCommon* plain = MakePanel(false);
    h.Step();
    EXPECT_LT(ImageOf(fading)->color.a, 0.5f);
    EXPECT_EQ(ImageOf(plain)->color.a, 0.5f);
    h.StepSeconds(0.4);
    EXPECT_NEAR(ImageOf(fading)->color.a, 0.5f, 1e-4);
    fading->PlayHideAnim();
    h.StepSeconds(0.5);
    EXPECT_EQ(ImageOf(fading)->color.a, 0);
    EXPECT_TRUE(fading->gameObject()->activeSelf()) << "hiding destroys nothing";
}

TEST_F(Panel, TheBackgroundLiesBehindTheContentAtItsAlpha) {
    PanelCommon* p = MakePanel(false, nullptr, true);
    engine::GameObject* black = p->blackBackground();
    ASSERT_TRUE(black);
    EXPECT_EQ(black->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(black->layer(), engine::LayerMask::NameToLayer("UI"));
    EXPECT_EQ(black->GetComponent<engine::Image>()->color.a, 0.75f);
    // The first sibling is drawn first and so lies under the content; z 10 moves it further back
    // as well.
    EXPECT_EQ(black->transform()->localPosition().z, 10);
    auto* rt = black->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rt->anchorMin().x, 0);
    EXPECT_EQ(rt->anchorMax().y, 1);
}

TEST_F(Panel, APanelDrawsAtItsDisplaysStackPlace) {
    auto* nav = engine::GameObject::Create("Nav")->AddComponent<game::ViewControllerNav>();
    auto* a = nav->LoadDisplay<JournalView>("A", false, {}, false);
    // Deletion is off, so both displays keep their place on the stack, A at 0 and B at 1.
    auto* b = nav->LoadDisplay<JournalView>("B", false, {}, false);
    h.StepSeconds(0.2);
    PanelCommon* pa = MakePanel(false, a->transform());
    PanelCommon* pb = MakePanel(false, b->transform());
    pa->SetViewController(a);
    pb->SetViewController(b);
    EXPECT_EQ(pa->uiCanvas()->sortingOrder, 0);
    EXPECT_EQ(pb->uiCanvas()->sortingOrder, 1);
    // A loaded again goes to the top: its panel follows, so the two never share an order.
    nav->LoadDisplay<JournalView>("A", false, {}, false);
    h.StepSeconds(0.2);
    // The test does not tell the panels of the reorder: the stack becomes B, A and the canvases
    // swap 0 and 1.
    EXPECT_EQ(pa->uiCanvas()->sortingOrder, 1);
    EXPECT_EQ(pb->uiCanvas()->sortingOrder, 0);
    PanelCommon* unbound = MakePanel(false);
    unbound->SetLayer(5);
    h.Step();
    EXPECT_EQ(unbound->uiCanvas()->sortingOrder, 5) << "an unbound panel keeps its order";
}

// Empty types that serve just as the class half of a cache key.
struct TypeA {};
struct TypeB {};

TEST_F(Panel, WidgetCacheAnswersOneObjectPerKeyAndClass) {
    auto* cache = engine::GameObject::Create("Cache")->AddComponent<game::WidgetCache>();
    int made = 0;
    // Counts the objects really made, and makes them inactive so that the cache has to switch them
    // on.
    auto make = [&] {
        ++made;
        engine::GameObject* go = engine::GameObject::Create("Widget");
        go->SetActive(false);
        return go;
    };
    bool isNew = false;
    engine::GameObject* first = cache->GetCache<TypeA>(make, "k", isNew);
    EXPECT_TRUE(isNew);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(cache->GetCache<TypeA>(make, "k", isNew), first);
    EXPECT_FALSE(isNew);
    engine::GameObject* other = cache->GetCache<TypeB>(make, "k", isNew);
    EXPECT_NE(other, first) << "keys are separate per class";
    EXPECT_TRUE(isNew);
    engine::Object::Destroy(first);
    // Destroy has been called but no frame has passed; the cache must already treat the object as
    // gone and not hand it out.
    EXPECT_NE(cache->GetCache<TypeA>(make, "k", isNew), first) << "a destroyed object is replaced at once";
    EXPECT_TRUE(isNew);
    // One for TypeA, one for TypeB and the replacement; the repeated lookup made none. The
    // replacement took over the same key, so the dictionary still has one entry.
    EXPECT_EQ(made, 3);
    EXPECT_EQ(cache->GetDict<TypeA>().size(), 1u);
    engine::GameObject* pref = engine::GameObject::Create("Pref");
    // Given an object instead of a function, the cache clones it and returns the clone, which is
    // placed at the root.
    engine::GameObject* clone = cache->GetCache<TypeA>(pref, "p", isNew);
    EXPECT_TRUE(isNew);
    EXPECT_NE(clone, pref);
    EXPECT_EQ(clone->transform()->parent(), nullptr);
}

}  // namespace

namespace {

class ShowHide : public uitest::UiTest {
protected:
    game::AlphaShowHideUI* Make(engine::GameObject*& imageGo) {
        engine::GameObject* go = engine::GameObject::Create("Tip");
        imageGo = engine::GameObject::Create("Image");
        imageGo->transform()->SetParent(go->transform(), false);
        imageGo->AddComponent<engine::Image>()->color.a = 0.8f;
        // Added last, so the image and its 0.8 are there when the component is created and can be
        // remembered.
        return go->AddComponent<game::AlphaShowHideUI>();
    }
};

TEST_F(ShowHide, FadesBackToTheAlphasItWasCreatedWith) {
    engine::GameObject* imageGo = nullptr;
    game::AlphaShowHideUI* tip = Make(imageGo);
    auto* image = imageGo->GetComponent<engine::Image>();
    int shown = 0, hidden = 0;
    // Hiding first brings the alpha to 0, so the later show can reach 0.8 only from a remembered
    // value.
    tip->Hide([&] { ++hidden; });
    EXPECT_FALSE(tip->isShowing());
    h.StepSeconds(0.4);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(image->color.a, 0);
    tip->Show([&] { ++shown; });
    EXPECT_TRUE(tip->isShowing());
    h.StepSeconds(0.4);
    EXPECT_EQ(shown, 1);
    EXPECT_NEAR(image->color.a, 0.8f, 1e-4);
}

TEST_F(ShowHide, AnInactiveObjectRunsNoFadeAndNoCallback) {
    engine::GameObject* imageGo = nullptr;
    game::AlphaShowHideUI* tip = Make(imageGo);
    tip->gameObject()->SetActive(false);
    int ended = 0;
    tip->Show([&] { ++ended; });
    tip->Hide([&] { ++ended; });
    h.StepSeconds(0.5);
    EXPECT_EQ(ended, 0);
    // Show puts the alpha at 0 as the start of its fade; no fade follows on an inactive object, so
    // it stays there.
    EXPECT_EQ(imageGo->GetComponent<engine::Image>()->color.a, 0) << "show still sets the alphas to 0";
}

}  // namespace
