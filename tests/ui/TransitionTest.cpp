/*
 * Drives two full-screen transitions through their show, in-loading and hide phases and checks
 * what each leaves behind. Every phase takes a callback for its end, so the tests count callbacks
 * while stepping the engine, and compare image alpha and touch blocking between steps. The main
 * scene's cover is instantiated from its view path and shows at once, while the loading animation
 * is assembled by hand and fades both ways. The remaining tests follow the loading label, whose
 * points move only during the in-loading phase.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/MainSceneUIChangeAnim.h"
#include "ui/NormalSceneLoadingAnim.h"
#include "ui/UITemplate.h"
#include "ui/ViewPath.h"

namespace {

class Cover : public uitest::UiTest {
protected:
    // A failed assertion here keeps the test body from running, so the tests use these pointers
    // without checking them.
    void SetUp() override {
        go = game::InstantiateUI(game::ViewPath::MainSceneUIChangeAnim, nullptr);
        ASSERT_TRUE(go);
        cover = go->GetComponent<game::MainSceneUIChangeAnim>();
        raycaster = go->GetComponent<engine::GraphicRaycaster>();
        image = go->GetComponentInChildren<engine::Image>();
        ASSERT_TRUE(cover && raycaster && image);
    }
    engine::GameObject* go = nullptr;
    game::MainSceneUIChangeAnim* cover = nullptr;
    engine::GraphicRaycaster* raycaster = nullptr;
    engine::Image* image = nullptr;
};

TEST_F(Cover, ShowsAtOnceAndOnlyItsHideFades) {
    EXPECT_EQ(image->color.a, 0) << "uncovered until the first transition";
    EXPECT_FALSE(raycaster->enabled());
    int shown = 0, loaded = 0, hidden = 0;
    // No step separates the call from the checks: the callback runs inside PlayShowAnimation, and
    // the cover is already opaque and blocking when it returns.
    cover->PlayShowAnimation(nullptr, [&] { ++shown; });
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(cover->inShowAnim);
    EXPECT_EQ(image->color.a, 1);
    EXPECT_TRUE(raycaster->enabled());
    EXPECT_TRUE(image->raycastTarget);
    cover->PlayInLoadingAnimation([&] { ++loaded; });
    EXPECT_EQ(loaded, 1);
    cover->PlayHideAnimation([&] { ++hidden; });
    EXPECT_TRUE(cover->inHideAnim);
    // Samples the fade at 0.2 seconds, where the alpha is strictly between 0 and 1, and again at
    // 0.5 seconds in total, when it has ended.
    h.StepSeconds(0.2);
    EXPECT_GT(image->color.a, 0);
    EXPECT_LT(image->color.a, 1);
    EXPECT_EQ(hidden, 0);
    h.StepSeconds(0.3);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(cover->inHideAnim);
    EXPECT_EQ(image->color.a, 0);
    EXPECT_FALSE(raycaster->enabled());
    EXPECT_FALSE(image->raycastTarget);
    EXPECT_EQ(go->GetComponent<engine::Canvas>()->sortingOrder, 100);
}

TEST_F(Cover, BlocksTouchesAgainOnEveryLaterShow) {
    // The second round matters: the first hide leaves the alpha at 0 and both the raycaster and
    // the image's raycast target off, so a show has to restore all three.
    for (int round = 0; round < 2; ++round) {
        cover->PlayShowAnimation(nullptr, [] {});
        EXPECT_TRUE(raycaster->enabled());
        EXPECT_TRUE(image->raycastTarget) << "round " << round;
        EXPECT_EQ(image->color.a, 1) << "round " << round;
        cover->PlayHideAnimation([] {});
        h.StepSeconds(0.5);
    }
}

class LoadingAnim : public uitest::UiTest {
protected:
    void SetUp() override {
        root = engine::GameObject::Create("Loading");
        engine::RectTransform::Of(root);
        root->AddComponent<engine::Canvas>();
        raycaster = root->AddComponent<engine::GraphicRaycaster>();
        // The picture and label sit on a child, so they can be switched off while the root, which
        // carries the animation component, stays active.
        content = engine::GameObject::Create("Content");
        content->transform()->SetParent(root->transform(), false);
        image = content->AddComponent<engine::Image>();
        engine::GameObject* labelGo = engine::GameObject::Create("Label");
        labelGo->transform()->SetParent(content->transform(), false);
        label = labelGo->AddComponent<engine::Text>();
        label->text = "Loading";
        // Fields as a scene file sets them: before the component wakes.
        root->SetActive(false);
        anim = root->AddComponent<game::NormalSceneLoadingAnim>();
        anim->trans = content;
        anim->inloadingText = label;
        root->SetActive(true);
    }
    engine::GameObject* root = nullptr;
    engine::GameObject* content = nullptr;
    engine::Image* image = nullptr;
    engine::Text* label = nullptr;
    engine::GraphicRaycaster* raycaster = nullptr;
    game::NormalSceneLoadingAnim* anim = nullptr;
};

TEST_F(LoadingAnim, FadesInOverTheOldSceneAndOutOverTheNewOne) {
    EXPECT_FALSE(content->activeSelf());
    // Calls through the base type, so the phases are exercised by way of the interface and not the
    // concrete class.
    game::SceneLoadingAnimation* flow = anim;  // as the loading-scene controller sees it
    int shown = 0, hidden = 0;
    flow->PlayShowAnimation([&] { ++shown; });
    EXPECT_TRUE(content->activeSelf());
    EXPECT_TRUE(raycaster->enabled());
    EXPECT_EQ(image->color.a, 0);
    h.StepSeconds(0.3);
    EXPECT_EQ(shown, 1);
    EXPECT_NEAR(image->color.a, 1, 1e-4);
    flow->PlayHideAnimation([&] { ++hidden; });
    // Touches pass again as soon as the hide starts, before the fade has run; the content itself
    // is switched off only by the end.
    EXPECT_FALSE(raycaster->enabled());
    h.StepSeconds(0.5);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(image->color.a, 0);
    EXPECT_FALSE(content->activeSelf());
    EXPECT_EQ(root->GetComponent<engine::Canvas>()->sortingOrder, 100);
}

TEST_F(LoadingAnim, TheInLoadingPhaseEndsOnceAfterItsTime) {
    int ended = 0;
    anim->PlayInLoadingAnimation([&] { ++ended; });
    EXPECT_TRUE(anim->inLoadingAnim);
    h.StepSeconds(0.1);
    EXPECT_EQ(ended, 0);
    // Progress arrives while the timed phase is still running, the second time above 1. Neither
    // report may add a second callback to the one counted after 0.6 seconds.
    anim->OnDataProgress(1);  // a loader reporting as well: still one end
    anim->OnDataProgress(1.5f);
    h.StepSeconds(0.5);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(anim->inLoadingAnim);
}

struct LabelCase {
    const char* name;
    int fps;
    double seconds;
    std::vector<std::string> texts;
};

// Reuses the hand-built loading screen and adds the case as a parameter.
class LoadingLabel : public LoadingAnim, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LoadingLabel, CyclesItsPoints) {
    anim->LoadingTextAnimFPS = GetParam().fps;
    // Far longer than the 0.75 and 2 seconds of the cases, so the end of the phase cannot disturb
    // the label.
    anim->loadingAnimTime = 100;  // keep the phase running
    anim->PlayInLoadingAnimation([] {});
    // Starts with the current text and records only changes, so the list holds the order of the
    // texts and not one entry per frame.
    std::vector<std::string> seen{label->text};
    // Frames at 60 per second: 0.75 seconds is 45 frames. At 6 texts per second each lasts about
    // 10 frames, giving four changes and the five texts expected.
    const int frames = static_cast<int>(GetParam().seconds * 60);
    for (int i = 0; i < frames; ++i) {
        h.Step();
        if (label->text != seen.back()) seen.push_back(label->text);
    }
    EXPECT_EQ(seen, GetParam().texts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadingLabel,
    ::testing::Values(
        LabelCase{"SixPerSecond", 6, 0.75, {"Loading", "Loading.", "Loading..", "Loading...", "Loading"}},
        LabelCase{"ZeroStays", 0, 2.0, {"Loading"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingAnim, TheLabelRestsOutsideTheInLoadingPhase) {
    h.StepSeconds(1);
    EXPECT_EQ(label->text, "Loading");
    EXPECT_EQ(anim->LoadingTextAnimTimePerFrame(), 1.0f / 6);
    // A rate of zero gives a very long frame time instead of a division by zero, which is why the
    // ZeroStays case never sees a change.
    anim->LoadingTextAnimFPS = 0;
    EXPECT_EQ(anim->LoadingTextAnimTimePerFrame(), 10000.0f);
}

}  // namespace
