/*
 * Checks the order in which a stack of displays calls the hooks of its views and its cover, and
 * when it deletes a view's panel. The views and the cover write their calls to a shared journal; a
 * test acts on the stack, steps time forward and compares the journal with the full expected list,
 * so an extra or missing call fails as well as a wrong order. Much of a transition and the delayed
 * deletion run over later frames, so what a test sees depends on how long it steps.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Transform.h"
#include "ui/ViewControllerNav.h"

using game::ViewControllerNav;
using ::testing::ElementsAreArray;
using uitest::Journal;
using uitest::JournalView;
using uitest::OtherView;
using uitest::TestCover;

namespace {

class Navigation : public uitest::UiTest {
protected:
    void SetUp() override {
        nav = engine::GameObject::Create("BattleSceneNav")->AddComponent<ViewControllerNav>();
    }
    void AddCover() {
        cover = engine::GameObject::Create("Cover")->AddComponent<TestCover>();
        nav->UIChangeAnimation = cover;
    }
    // Loads and lets the transition and any deferred deletion finish.
    JournalView* Show(const std::string& id, bool showAnim = true, bool deletePreUI = true) {
        JournalView* v = nav->LoadDisplay<JournalView>(id, showAnim, {}, deletePreUI);
        // The deletion comes between 0.75 and 0.85 s after the transition, so 1.5 s covers both
        // and the next action starts from a settled stack.
        h.StepSeconds(1.5);
        return v;
    }
    // Hands over the entries and leaves the journal empty, so the next check sees just what
    // happened since. Reading Journal() directly keeps them, and they appear again in the next
    // Take.
    std::vector<std::string> Take() { return std::exchange(Journal(), {}); }

    ViewControllerNav* nav = nullptr;
    TestCover* cover = nullptr;
};

struct OrderCase {
    const char* name;
    bool cover;
    bool showAnim;
    std::vector<std::string> expected;
};

class HookOrder : public Navigation, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(HookOrder, OfALoadOverAnotherDisplay) {
    const OrderCase& c = GetParam();
    if (c.cover) AddCover();
    nav->OnDisplayClose = [](game::ViewController* dc) { uitest::Note("close:" + dc->viewId()); };
    Show("A", c.showAnim);
    Take();
    nav->LoadDisplay<JournalView>("B", c.showAnim, {}, true);
    h.StepSeconds(1.5);
    EXPECT_THAT(Take(), ElementsAreArray(c.expected));
}

// In each case the close callback runs between the outgoing WillHideView and the incoming
// WillLoadView, and A is deleted last, after B has fully loaded. With showAnim false the cover is
// present but stays out of the journal, so the list equals the one without a cover.
INSTANTIATE_TEST_SUITE_P(
    Cases, HookOrder,
    ::testing::Values(OrderCase{"WithCover",
                                true,
                                true,
                                {"cover.show", "cover.loading", "A.WillHideView", "close:A", "B.WillLoadView",
                                 "A.DidHideView", "B.DidLoadView", "cover.hide", "B.OnLoadedViewEnd",
                                 "A.OnViewDelete"}},
                      OrderCase{"WithoutCover",
                                false,
                                true,
                                {"A.WillHideView", "close:A", "B.WillLoadView", "A.DidHideView",
                                 "B.DidLoadView", "B.OnLoadedViewEnd", "A.OnViewDelete"}},
                      OrderCase{"ShowAnimFalse",
                                true,
                                false,
                                {"A.WillHideView", "close:A", "B.WillLoadView", "A.DidHideView",
                                 "B.DidLoadView", "B.OnLoadedViewEnd", "A.OnViewDelete"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Navigation, FirstLoadOnAnEmptyStackRunsNoHideHooks) {
    AddCover();
    // The cover's two calls happen inside LoadDisplay itself; the view's own hooks wait for later
    // frames.
    JournalView* a = nav->LoadDisplay<JournalView>("A", true, {}, true);
    EXPECT_THAT(Journal(), ElementsAreArray({"cover.show", "cover.loading"}))
        << "the rest of the transition runs over the next frames";
    h.StepSeconds(0.5);
    EXPECT_THAT(Take(), ElementsAreArray({"cover.show", "cover.loading", "A.WillLoadView", "A.DidLoadView",
                                          "cover.hide", "A.OnLoadedViewEnd"}));
    EXPECT_EQ(a->transform()->parent(), nav->transform());
    EXPECT_EQ(a->gameObject()->name(), "JournalView");
    EXPECT_EQ(nav->GetPeek(), a);
}

TEST_F(Navigation, TheDeletionWaitsStrictlyLongerThanTheDelay) {
    Show("A");
    nav->LoadDisplay<JournalView>("B", false, {}, true);
    h.Step(2);  // the transition (0.01 s steps) is done; A is marked
    JournalView* a = nav->FindDisplay<JournalView>("A");
    ASSERT_TRUE(a->toDelete());
    Take();
    // After 0.75 s nothing is deleted, and within the next 0.1 s it is, which pins the delay
    // without relying on the exact frame.
    h.StepSeconds(0.75);
    EXPECT_TRUE(Journal().empty());
    h.StepSeconds(0.1);
    EXPECT_THAT(Take(), ElementsAreArray({"A.OnViewDelete"}));
    EXPECT_FALSE(a->toDelete());
    EXPECT_EQ(a->timer, 0);
}

TEST_F(Navigation, DeletePreUIFalseKeepsTheDisplayBelowAlive) {
    AddCover();
    JournalView* a = Show("A");
    Take();
    // With deletePreUI false A gets DidHideView but no WillHideView, is not marked, and keeps its
    // panel through the 2 s wait.
    nav->LoadDisplay<JournalView>("B", true, {}, false);
    h.StepSeconds(2);
    const auto journal = Take();
    EXPECT_THAT(journal, ElementsAreArray({"cover.show", "cover.loading", "B.WillLoadView", "A.DidHideView",
                                           "B.DidLoadView", "cover.hide", "B.OnLoadedViewEnd"}));
    EXPECT_FALSE(a->toDelete());
    EXPECT_TRUE(a->hasPanel);
}

TEST_F(Navigation, ReloadingADisplayWhoseDeletionIsPendingDeletesItFirst) {
    Show("A");
    nav->LoadDisplay<JournalView>("B", true, {}, true);
    h.Step(3);  // A is marked, its delay has not run out
    JournalView* a = nav->FindDisplay<JournalView>("A");
    ASSERT_TRUE(a->toDelete());
    Take();
    EXPECT_EQ(nav->LoadDisplay<JournalView>("A", true, {}, true), a) << "found again, not created";
    // No step lies between the load and this check: the pending deletion is carried out inside
    // LoadDisplay, before the new transition starts.
    EXPECT_THAT(Journal(), ElementsAreArray({"A.OnViewDelete"}));
    EXPECT_FALSE(a->toDelete());
    h.StepSeconds(2);
    const auto journal = Take();
    EXPECT_THAT(journal,
                ElementsAreArray({"A.OnViewDelete", "B.WillHideView", "A.WillLoadView", "B.DidHideView",
                                  "A.DidLoadView", "A.OnLoadedViewEnd", "B.OnViewDelete"}));
    EXPECT_TRUE(a->hasPanel) << "rebuilt, and not deleted by the old mark";
    EXPECT_EQ(a->panelsBuilt, 2);
    EXPECT_EQ(nav->displayCount(), 2u);
}

TEST_F(Navigation, LoadingTheTopDisplayAgainDoesNotDeleteIt) {
    JournalView* a = Show("A");
    Take();
    // Here the outgoing and incoming display are the same, so hide hooks or a deletion mark would
    // hit the view being shown. Just the load hooks may run, and the stack keeps one entry.
    nav->LoadDisplay<JournalView>("A", false, {}, true);
    h.StepSeconds(2);
    EXPECT_THAT(Take(), ElementsAreArray({"A.WillLoadView", "A.DidLoadView", "A.OnLoadedViewEnd"}));
    EXPECT_TRUE(a->hasPanel);
    EXPECT_EQ(nav->stackCount(), 1u);
}

// The hook to throw from, written as in the journal (id, dot, hook name), and the entries the load
// must still give.
struct ThrowCase {
    const char* hook;
    std::vector<std::string> expected;
};

class ThrowingHook : public Navigation, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ThrowingHook, NeverStallsTheStack) {
    AddCover();
    Show("A");
    Take();
    // Set after A has settled, so the throw falls in the change from A to B.
    uitest::ThrowAt() = GetParam().hook;
    nav->LoadDisplay<JournalView>("B", true, {}, true);
    h.StepSeconds(1.5);
    EXPECT_THAT(Take(), ElementsAreArray(GetParam().expected));
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, std::string("hook failed: ") + GetParam().hook));
    // And the next load goes through as usual.
    uitest::ThrowAt().clear();
    // C goes over B with deletion on, so a stack that recovered ends its journal with B's delayed
    // deletion.
    nav->LoadDisplay<JournalView>("C", true, {}, true);
    h.StepSeconds(1.5);
    EXPECT_EQ(Take().back(), "B.OnViewDelete");
}

// The same list serves each throwing case: the hook that throws is still noted, and the ones after
// it still run.
const std::vector<std::string> kFullLoad = {"cover.show",     "cover.loading",     "A.WillHideView",
                                            "B.WillLoadView", "A.DidHideView",     "B.DidLoadView",
                                            "cover.hide",     "B.OnLoadedViewEnd", "A.OnViewDelete"};

INSTANTIATE_TEST_SUITE_P(
    Hooks, ThrowingHook,
    ::testing::Values(ThrowCase{"A.WillHideView", kFullLoad}, ThrowCase{"B.WillLoadView", kFullLoad},
                      ThrowCase{"A.DidHideView", kFullLoad}, ThrowCase{"B.DidLoadView", kFullLoad},
                      ThrowCase{"B.OnLoadedViewEnd", kFullLoad}, ThrowCase{"A.OnViewDelete", kFullLoad}),
    [](const auto& info) {
        std::string n = info.param.hook;
        // Test names may hold only letters, digits and underscores, so "A.WillHideView" becomes
        // "AWillHideView".
        std::erase(n, '.');
        return n;
    });

TEST_F(Navigation, AThrowingCoverShowGoesOnWithTheLoad) {
    AddCover();
    cover->throwOnShow = true;
    nav->LoadDisplay<JournalView>("A", true, {}, true);
    h.StepSeconds(0.5);
    EXPECT_THAT(Take(), ElementsAreArray({"cover.show", "cover.loading", "A.WillLoadView", "A.DidLoadView",
                                          "cover.hide", "A.OnLoadedViewEnd"}));
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "cover failed"));
    EXPECT_FALSE(cover->inShowAnim);
}

TEST_F(Navigation, AThrowingOnInitIsLoggedAndTheLoadGoesOn) {
    nav->LoadDisplay<JournalView>(
        "A", true, [](JournalView*) { throw std::runtime_error("init failed"); }, true);
    h.StepSeconds(0.5);
    EXPECT_THAT(Take(), ElementsAreArray({"A.WillLoadView", "A.DidLoadView", "A.OnLoadedViewEnd"}));
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "init failed"));
}

TEST_F(Navigation, GoBackReturnsToTheDisplayBelowAndASecondDeleteFindsNothing) {
    AddCover();
    JournalView* a = Show("A");
    JournalView* b = Show("B");
    // B was loaded with deletion on, so A's panel is gone and going back has to build it again.
    ASSERT_FALSE(a->hasPanel);
    Take();
    nav->GoBackToPreDC();
    // 0.3 s is shorter than the delay, so the B.OnViewDelete in this list is a direct deletion by
    // the step back, not the delayed one. The cover hides twice, once after B is hidden and once
    // after A is loaded.
    h.StepSeconds(0.3);
    EXPECT_THAT(Take(),
                ElementsAreArray({"B.WillHideView", "B.DidHideView", "cover.hide", "B.OnViewDelete",
                                  "A.WillLoadView", "A.DidLoadView", "cover.hide", "A.OnLoadedViewEnd"}));
    EXPECT_EQ(nav->GetPeek(), a);
    EXPECT_TRUE(b->toDelete()) << "the popped display stays marked";
    h.StepSeconds(1);
    // B was still marked, so its delayed deletion also runs and calls the hook again, with no
    // panel left.
    EXPECT_THAT(Take(), ElementsAreArray({"B.OnViewDelete"}));
    EXPECT_EQ(b->panelsBuilt, 1);
    EXPECT_EQ(b->panelsDestroyed, 1) << "the second delete found nothing to destroy";
    EXPECT_TRUE(a->hasPanel);
}

TEST_F(Navigation, GoingBackBeforeTheDeletionDoesNotDeleteTheDisplayShownAgain) {
    JournalView* a = Show("A");
    nav->LoadDisplay<JournalView>("B", true, {}, true);
    h.Step(3);
    ASSERT_TRUE(a->toDelete());
    nav->GoBackToPreDC();
    h.StepSeconds(2);
    EXPECT_EQ(nav->GetPeek(), a);
    EXPECT_FALSE(a->toDelete());
    EXPECT_TRUE(a->hasPanel) << "built again and kept";
}

TEST_F(Navigation, GoBackOnAnEmptyStackDoesNothing) {
    nav->GoBackToPreDC();
    h.Step(3);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(nav->GetPeek(), nullptr);
}

TEST_F(Navigation, AThrowingWillHideOnGoBackLeavesTheDisplayUnmarked) {
    Show("A");
    JournalView* b = Show("B");
    Take();
    h.log().Clear();
    // The throw skips the marking of B, so unlike in a normal step back its OnViewDelete comes
    // once, even after 1.5 s.
    uitest::ThrowAt() = "B.WillHideView";
    nav->GoBackToPreDC();
    h.StepSeconds(1.5);
    EXPECT_FALSE(b->toDelete());
    EXPECT_THAT(Take(), ElementsAreArray({"B.WillHideView", "B.DidHideView", "B.OnViewDelete",
                                          "A.WillLoadView", "A.DidLoadView", "A.OnLoadedViewEnd"}));
    EXPECT_TRUE(h.log().Errors().empty()) << "swallowed without a log";
}

TEST_F(Navigation, GetIndexIsTheStackPositionFromTheBottom) {
    JournalView* a = Show("A");
    JournalView* b = Show("B", true, false);
    JournalView* c = Show("C", true, false);
    EXPECT_EQ(nav->GetIndex(a), 0);
    EXPECT_EQ(nav->GetIndex(b), 1);
    EXPECT_EQ(nav->GetIndex(c), 2);
    // The stack goes from A, B, C to B, C, A, while the number of known displays stays 3.
    Show("A", true, false);  // moved to the top, not created again
    EXPECT_EQ(nav->GetIndex(b), 0);
    EXPECT_EQ(nav->GetIndex(c), 1);
    EXPECT_EQ(nav->GetIndex(a), 2);
    EXPECT_EQ(nav->displayCount(), 3u);
    nav->Remove(b);
    // 0 is also the answer for a view that is off the stack or null, so GetIndex cannot tell these
    // from the bottom display.
    EXPECT_EQ(nav->GetIndex(b), 0) << "off the stack reads as the bottom";
    EXPECT_EQ(nav->GetIndex(c), 0);
    EXPECT_EQ(nav->FindDisplay<JournalView>("B"), b) << "still known after leaving the stack";
    c->RemoveFromNav();
    EXPECT_EQ(nav->GetPeek(), a);
    EXPECT_EQ(nav->GetIndex(nullptr), 0);
}

TEST_F(Navigation, LookupIsByExactClassAndId) {
    JournalView* a = Show("A");
    OtherView* other = nav->LoadDisplay<OtherView>("A", false, {}, false);
    h.StepSeconds(0.5);
    // OtherView converts to JournalView, so a lookup that accepted derived classes could return
    // one for the other. Both share the id "A" and still are two displays.
    EXPECT_NE(static_cast<JournalView*>(other), a);
    EXPECT_EQ(nav->FindDisplay<JournalView>(), a);
    EXPECT_EQ(nav->FindDisplay<OtherView>(), other);
    EXPECT_EQ(nav->FindDisplay<JournalView>("B"), nullptr);
    JournalView* named = nav->LoadDisplay<JournalView>();
    EXPECT_EQ(named->viewId(), "JournalView") << "the class name is the default id";
    EXPECT_NE(named, a);
}

TEST_F(Navigation, ReleaseAllHidesAndDeletesEveryDisplayAndDropsTheCover) {
    AddCover();
    nav->OnDisplayClose = [](game::ViewController* dc) { uitest::Note("close:" + dc->viewId()); };
    Show("A");
    Show("B", true, false);
    Take();
    // Needs no step: hooks and deletions run inside the call, from the bottom of the stack up,
    // each display finished before the next.
    nav->ReleaseAll();
    EXPECT_THAT(Take(), ElementsAreArray({"A.WillHideView", "close:A", "A.DidHideView", "A.OnViewDelete",
                                          "B.WillHideView", "close:B", "B.DidHideView", "B.OnViewDelete"}));
    EXPECT_EQ(nav->GetPeek(), nullptr);
    EXPECT_EQ(nav->displayCount(), 2u);
    h.Step();
    EXPECT_FALSE(nav->UIChangeAnimation);
}

TEST_F(Navigation, DestroyingTheStackDestroysTheCover) {
    AddCover();
    // A Ref reads as false once its object is destroyed, where a plain pointer would dangle. The
    // cover sits on an object of its own, so the stack has to see to its destruction.
    engine::Ref<TestCover> ref = cover;
    engine::Object::Destroy(nav->gameObject());
    h.Step();
    EXPECT_FALSE(ref);
}

}  // namespace
