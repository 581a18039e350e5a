// The test network's overlay, driven as a player would: it follows the show on screen and its
// buttons answer the ad manager's caller through the usual events.
#include <vector>

#include "AdFixture.h"
#include "engine/core/FindObjects.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "packages/adsdk/TestAdOverlay.h"

namespace {

using adsdk::AdKind;
using adsdk::TestAdOverlay;
using adtest::Answers;
using engine::Input;
using engine::InputEvent;

class Overlay : public adtest::AdTest {
protected:
    void SetUp() override { Boot(adtest::FastNetwork()); }
    // Input is static and outlives the harness, so it is reset to keep one test's taps out of the
    // next.
    void TearDown() override {
        AdTest::TearDown();
        Input::Reset();
    }
    // Searched anew on each call, because an overlay goes away with its show and an older pointer
    // must not be used after that.
    static std::vector<TestAdOverlay*> Overlays() { return engine::FindObjectsOfType<TestAdOverlay>(); }
    // Corners 0 and 2 are opposite each other, so their average is the centre. Press and release
    // fall in separate frames, and the frames after the release let the tap take effect before the
    // test looks.
    void Tap(engine::GameObject* go) {
        engine::Vector3 c[4];
        engine::RectTransform::Of(go)->GetWorldCorners(c);
        const engine::Vector2 centre{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
        Input::QueueEvent(InputEvent::MouseDown(0, centre));
        harness->Step(1);
        Input::QueueEvent(InputEvent::MouseUp(0, centre));
        harness->Step(2);
    }
    static std::string Countdown(const TestAdOverlay* o) {
        return o->countdown() ? o->countdown()->text : "";
    }
};

TEST_F(Overlay, SplashCardCountsDownAboveEverythingAndGoesWithTheShow) {
    Init();  // requests the splash: 0.2 s to load, 2 s on screen
    // At 0.5 s the splash has loaded (0.2 s) and is on screen until about 2.2 s. The next step
    // goes on to 3 s, well past its end.
    harness->StepSeconds(0.5);
    auto overlays = Overlays();
    ASSERT_EQ(overlays.size(), 1u);
    TestAdOverlay* o = overlays[0];
    EXPECT_EQ(o->GetComponent<engine::Canvas>()->sortingOrder, TestAdOverlay::SortingOrder);
    ASSERT_TRUE(o->skipButton());
    EXPECT_TRUE(o->skipButton()->activeInHierarchy()) << "a splash can be skipped at once";
    harness->StepSeconds(2.5);
    EXPECT_TRUE(Overlays().empty());
    EXPECT_EQ(splashEnds, 2) << "time over, then closed";
}

TEST_F(Overlay, SkippingTheSplashEndsItAtOnce) {
    Init();
    harness->StepSeconds(0.5);
    ASSERT_EQ(Overlays().size(), 1u);
    Tap(Overlays()[0]->skipButton());
    // Only about half a second has passed, so the overlay is gone because of the tap and not
    // because its 2 s ran out.
    EXPECT_TRUE(Overlays().empty());
    EXPECT_EQ(splashEnds, 2) << "skipped, then closed";
}

TEST_F(Overlay, RewardedVideoSkipButtonComesAfterItsTimeAndForfeitsTheReward) {
    StartAndLoad();
    Answers a;
    manager->PlayVideoAd(a.OnSuc(), a.OnSkip(), a.OnFail());
    harness->StepSeconds(0.2);
    auto overlays = Overlays();
    ASSERT_EQ(overlays.size(), 1u);
    TestAdOverlay* o = overlays[0];
    // After 0.2 s about 9.8 s remain and the text reads 10. After the tap's frames and one more
    // second a little under 8.8 s remain and it reads 9, so the seconds are not cut off downwards.
    EXPECT_EQ(Countdown(o), "10");
    EXPECT_FALSE(o->skipButton()->activeInHierarchy());
    EXPECT_FALSE(o->closeButton()->activeInHierarchy());
    Tap(o->skipButton());  // hidden: the tap reaches nothing
    harness->StepSeconds(1.0);
    EXPECT_EQ(Countdown(o), "9");
    ASSERT_TRUE(o->skipButton()->activeInHierarchy());
    Tap(o->skipButton());
    EXPECT_TRUE(Overlays().empty());
    // The tap gives a skip and no success, although the unit is scripted to be watched to the end.
    EXPECT_EQ(a.skip, 1);
    EXPECT_EQ(a.total(), 1);
    EXPECT_TRUE(AllOnMainThread(a));
}

TEST_F(Overlay, RewardedVideoWatchedToTheEndClosesFromTheEndCard) {
    StartAndLoad();
    Answers a;
    manager->PlayVideoAd(a.OnSuc(), a.OnSkip(), a.OnFail());
    // The video ends at 10 s and its end card stays until about 10.5 s, so 10.2 s falls inside
    // that half second.
    harness->StepSeconds(10.2);
    auto overlays = Overlays();
    ASSERT_EQ(overlays.size(), 1u) << "the end card stays for half a second";
    TestAdOverlay* o = overlays[0];
    EXPECT_TRUE(o->closeButton()->activeInHierarchy());
    EXPECT_FALSE(o->skipButton()->activeInHierarchy());
    Tap(o->closeButton());
    EXPECT_TRUE(Overlays().empty());
    // Closing from the end card pays the reward, unlike the skip button during the video.
    EXPECT_EQ(a.suc, 1);
    EXPECT_EQ(a.total(), 1);
}

TEST_F(Overlay, TheCallToActionDoesNotEndTheAd) {
    StartAndLoad();
    Answers a;
    manager->PlayVideoAd(a.OnSuc(), a.OnSkip(), a.OnFail());
    harness->StepSeconds(0.5);
    ASSERT_EQ(Overlays().size(), 1u);
    Tap(Overlays()[0]->callToAction());
    // The tap must neither close the overlay nor send an answer.
    EXPECT_EQ(Overlays().size(), 1u);
    EXPECT_EQ(a.total(), 0);
    // Brings the show to about 11.5 s, past the 10 s video and its end card, so the ad ends by
    // itself and still earns the success.
    harness->StepSeconds(11);
    EXPECT_EQ(a.suc, 1);
    EXPECT_TRUE(Overlays().empty());
}

}  // namespace
