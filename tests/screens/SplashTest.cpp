// The splash display: each launch image fades in, stays, fades out, then the next; the end is
// reported once.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "harness/GameHarness.h"
#include "screens/SplashPanel.h"
#include "screens/SplashSceneDisplayController.h"
#include "ui/ViewControllerNav.h"

namespace {

using game::SplashPanel;

// Steps a headless engine through the splash sequence and samples image alphas and the end
// callback along the way. Make builds a bare panel by hand for the timing tests, and Init then
// starts the run. The last test goes through the navigation instead and lets the display supply
// its own images.
class SplashTest : public ::testing::Test {
protected:
    SplashTest() : h(engine::test::GameHarnessOptions()) {}

    // A panel with `count` drawn images of `showTime` seconds each.
    SplashPanel* Make(int count, float showTime) {
        // Call it once per test: images keeps growing, so a second call would hand the first
        // panel's images to the new one too.
        engine::GameObject* root = engine::GameObject::Create("Splash");
        engine::RectTransform::Of(root);
        root->AddComponent<engine::Canvas>();
        for (int i = 0; i < count; ++i) {
            engine::GameObject* go = engine::GameObject::Create("Image" + std::to_string(i));
            engine::RectTransform::Of(go);
            go->transform()->SetParent(root->transform(), false);
            auto* img = go->AddComponent<engine::Image>();
            // Below 1 on purpose, so that a fade to full opacity can be told from a fade to the
            // authored alpha.
            img->color = {1, 1, 1, 0.8f};
            images.push_back(img);
        }
        auto* panel = root->AddComponent<SplashPanel>();
        for (auto* img : images) panel->launchImages.push_back({nullptr, img->gameObject(), showTime});
        h.Step();  // Start
        return panel;
    }
    float Alpha(size_t i) const { return images[i]->color.a; }

    engine::test::Harness h;
    std::vector<engine::Image*> images;
};

TEST_F(SplashTest, WithoutImagesItEndsAtOnce) {
    SplashPanel* panel = Make(0, 1);
    int ends = 0;
    panel->Init([&] { ++ends; });
    // Checked before any step: with nothing to show, Init itself calls back. The second after it
    // shows that no later frame repeats the call.
    EXPECT_EQ(ends, 1);
    h.StepSeconds(1);
    EXPECT_EQ(ends, 1);
}

TEST_F(SplashTest, EachImageFadesInStaysAndFadesOutThenTheEndIsReportedOnce) {
    SplashPanel* panel = Make(3, 1.0f);
    int ends = 0;
    double endedAt = -1;
    const double start = engine::Time::realtimeSinceStartupAsDouble();
    panel->Init([&] {
        ++ends;
        endedAt = engine::Time::realtimeSinceStartupAsDouble() - start;
    });
    EXPECT_FLOAT_EQ(Alpha(0), 0) << "hidden until it begins";
    // Seconds after Init, the image then shown and its alpha (-1: do not care).
    struct Sample {
        double at;
        int index;
        float alpha0, alpha1;
    };
    // Each image takes 1.2 s, so image 0 runs to 1.2, image 1 to 2.4 and image 2 to 3.6. The
    // sample at 1.6 is 0.4 s into image 1, and 3.0 is 0.6 s into image 2.
    const Sample samples[] = {
        {0.6, 0, 0.8f, 0.0f},  // fully shown, at its authored alpha
        {1.1, 0, -1, 0.0f},    // fading out during its last 0.2 s
        {1.6, 1, 0.0f, 0.8f},  // the next one
        {3.0, 2, 0.0f, 0.0f},
    };
    for (const Sample& s : samples) {
        // Steps only what is left until the sample time, measured from Init, so frame rounding
        // does not add up from sample to sample.
        h.StepSeconds(static_cast<float>(s.at - (engine::Time::realtimeSinceStartupAsDouble() - start)));
        EXPECT_EQ(panel->curIndex(), s.index) << "at " << s.at;
        if (s.alpha0 >= 0) {
            EXPECT_NEAR(Alpha(0), s.alpha0, 0.02f) << "at " << s.at;
        }
        if (s.alpha1 >= 0) {
            EXPECT_NEAR(Alpha(1), s.alpha1, 0.02f) << "at " << s.at;
        }
    }
    EXPECT_EQ(ends, 0);
    // From about 3.0 to 4.0 s, past the expected end at 3.6.
    h.StepSeconds(1.0f);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(endedAt, 3 * (1.0 + 0.2), 0.1) << "about 3 x (1 + 0.2) seconds";
    EXPECT_FALSE(panel->inAnim());
    // Slow motion does not hold it up: a new run under a tiny time scale ends as fast.
    engine::Time::SetTimeScale(0.05f);
    // Restarts from image 0 without a new Init. The 3.8 s exceed the 3.6 s needed, but at this
    // scale they are only 0.19 s of game time, so a run on scaled time would still be going.
    panel->ShowLaunchImg(panel->launchImages, 0);
    h.StepSeconds(3.8f);
    // The time scale is global, so it is put back before the checks.
    engine::Time::SetTimeScale(1);
    EXPECT_FALSE(panel->inAnim());
    EXPECT_EQ(ends, 1) << "the end is reported once";
}

TEST_F(SplashTest, TheDisplayPlaysItsLaunchImagesAndReportsTheEnd) {
    engine::GameObject* go = engine::GameObject::Create("Nav");
    auto* nav = go->AddComponent<game::ViewControllerNav>();
    int ends = 0;
    // The callback is attached in the setup function passed to the load, so it is in place before
    // the first step. It captures ends by reference, which must outlive the stepping.
    auto* display = nav->LoadDisplay<game::SplashSceneDisplayController>(
        std::string(), false,
        [&](game::SplashSceneDisplayController* d) { d->onSplashEnd = [&] { ++ends; }; }, false);
    ASSERT_NE(display, nullptr);
    h.StepSeconds(0.5f);
    ASSERT_NE(display->panel(), nullptr);
    EXPECT_TRUE(display->panel()->inAnim());
    EXPECT_EQ(display->panel()->launchImages.size(), 2u) << "the title, then the studio line";
    // With the half second before, 4.5 s in all must cover both images.
    h.StepSeconds(4);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(display->ended());
}

}  // namespace
