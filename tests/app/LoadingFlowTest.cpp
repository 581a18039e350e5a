/*
 * Follows a scene change through the loading screen and, separately, tests object pooling. A stub
 * animation component writes each phase and the scenes loaded at that moment to a shared journal,
 * and a scene-loaded callback adds its own entries, so one list shows the order of the whole
 * change. Tests request a scene, step frames until the controller is no longer busy, then compare
 * the journal and the loaded scenes. Refused, failing and overlapping requests are covered too.
 * The pool tests use their own fixture and check reuse order, refusals and clearing.
 */
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestPaths.h"
#include "app/LoadingSceneController.h"
#include "app/SceneLoadingAnimation.h"
#include "base/Pool.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/serialize/FieldVisitor.h"
#include "harness/GameHarness.h"

using engine::GameObject;
using engine::SceneManager;
using game::LoadingSceneController;
using ::testing::ElementsAre;

namespace {

// The journal is a function-level static because both the animation component and the scene-loaded
// callback write to it without a pointer to the fixture. It therefore outlives each test and has
// to be cleared in SetUp.
std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// Joins the names in load order with "+", for example "Start+LoadingScene". The journal entries
// embed this text, so a change in the order of loaded scenes shows up as a failed comparison.
std::string Loaded() {
    std::string s;
    for (engine::Scene* scene : SceneManager::Get().loadedScenes())
        s += (s.empty() ? "" : "+") + scene->name();
    return s;
}

// Stands in for the loading screen's animation: each phase ends a few frames after it starts.
class TestLoadingAnim : public engine::Behaviour, public game::SceneLoadingAnimation {
    LS_COMPONENT(TestLoadingAnim, engine::Behaviour)
    int showFrames = 1, hideFrames = 1;

    // Exposing the two counts as fields lets serialized data set the length of each phase; without
    // it they stay at one frame.
    void VisitFields(engine::FieldVisitor& v) override {
        Behaviour::VisitFields(v);
        v.Field("showFrames", showFrames);
        v.Field("hideFrames", hideFrames);
    }
    void PlayShowAnimation(std::function<void()> onEnd) override {
        Begin("show", showFrames, std::move(onEnd));
    }
    void PlayHideAnimation(std::function<void()> onEnd) override {
        Begin("hide", hideFrames, std::move(onEnd));
    }
    void Update() override {
        // The counter moves only while a callback is waiting. With 1 frame the first Update brings
        // it to 0 and ends the phase; with 3 it goes 2, 1, 0 and ends on the third.
        if (!m_OnEnd || --m_Left > 0) return;
        Journal().push_back(m_Phase + " end [" + Loaded() + "]");
        // The member is emptied before the callback is called. The callback may start the next
        // phase, which stores a new function in m_OnEnd; clearing afterwards would wipe that one,
        // and not clearing at all would fire the old one again.
        std::exchange(m_OnEnd, nullptr)();
    }

private:
    void Begin(std::string phase, int frames, std::function<void()> onEnd) {
        Journal().push_back(phase + " begin [" + Loaded() + "]");
        m_Phase = std::move(phase);
        m_Left = frames;
        m_OnEnd = std::move(onEnd);
    }
    std::string m_Phase;
    int m_Left = 0;
    std::function<void()> m_OnEnd;
};

// The stub must be registered under its type before a scene asset that uses it is loaded, so
// registration happens in the harness's setup hook. The asset folder is replaced by the one that
// belongs to these tests.
engine::test::HarnessOptions LoadingAssets() {
    engine::test::HarnessOptions o = engine::test::GameHarnessOptions(
        [](engine::Engine&) { engine::ComponentRegistry::Get().Register<TestLoadingAnim>(); });
    o.assetsDir = std::string(LS_SOURCE_DIR) + "/tests/app/assets";
    return o;
}

class LoadingFlow : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        // Start is loaded before the callback is added, so the journal begins empty of "loaded"
        // entries and a test sees only what its own request caused.
        h.LoadScene("Start");
        SceneManager::Get().AddSceneLoaded(
            [](engine::Scene* s, engine::LoadSceneMode) { Journal().push_back("loaded " + s->name()); });
    }
    // Steps until no scene change is under way (and one more frame for deferred destruction).
    void RunToEnd(int maxFrames = 120) {
        // The cap keeps a change that never finishes from hanging the run; the assertions after it
        // then fail instead.
        for (int i = 0; i < maxFrames && LoadingSceneController::busy(); ++i) h.Step();
        h.Step();
    }
    engine::test::Harness h{LoadingAssets()};
};

TEST_F(LoadingFlow, ShowLoadHideUnload) {
    EXPECT_TRUE(LoadingSceneController::LoadScene("Target"));
    EXPECT_FALSE(LoadingSceneController::LoadScene("Start"));  // same frame: dropped
    RunToEnd();
    // Start stays loaded beneath the loading scene for the whole show phase, and Target then
    // replaces both. The hide phase still plays when only Target is listed, so the animating
    // object must outlive the scene list it started in.
    EXPECT_THAT(Journal(), ElementsAre("loaded LoadingScene", "show begin [Start+LoadingScene]",
                                       "show end [Start+LoadingScene]", "loaded Target",
                                       "hide begin [Target]", "hide end [Target]"));
    EXPECT_EQ(Loaded(), "Target");
    EXPECT_EQ(GameObject::Find("LoadingRoot"), nullptr);  // the loading screen is gone with its objects
    EXPECT_EQ(LoadingSceneController::instance(), nullptr);
    EXPECT_NE(GameObject::Find("TargetMarker"), nullptr);
    // With the count at one, the next check identifies that single entry: it is the message naming
    // Target, logged at Error level although the change succeeds.
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "load scene:Target"));
}

TEST_F(LoadingFlow, RequestsDuringTheChangeAreDroppedAndAcceptedAfterIt) {
    LoadingSceneController::LoadScene("Target");
    std::vector<bool> accepted;
    for (int i = 0; i < 120 && LoadingSceneController::busy(); ++i) {
        // A new request is made before each frame, so the controller is asked in whatever phase it
        // has reached.
        accepted.push_back(LoadingSceneController::LoadScene("Start"));
        h.Step();
    }
    // Through every phase: waiting for the loading scene, show, load, hide.
    EXPECT_GT(accepted.size(), 8u);
    // This matcher also passes on an empty list, which is why the number of attempts is checked
    // first.
    EXPECT_THAT(accepted, ::testing::Each(false));
    h.Step();
    EXPECT_EQ(Loaded(), "Target");
    EXPECT_TRUE(LoadingSceneController::LoadScene("Start"));
    RunToEnd();
    EXPECT_EQ(Loaded(), "Start");
}

TEST_F(LoadingFlow, AnUnknownSceneIsRefusedWithoutShowingTheLoadingScreen) {
    EXPECT_FALSE(LoadingSceneController::LoadScene("Nowhere"));
    h.Step(5);
    EXPECT_EQ(Loaded(), "Start");
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "no scene named 'Nowhere'"));
}

TEST_F(LoadingFlow, ATargetThatFailsToLoadStillUncoversAndEndsTheChange) {
    // Unlike an unknown name, this scene is accepted and fails only once loading is under way. The
    // screen is already covering the view by then, so the hide phase has to run and the busy state
    // has to end, or no later request would be accepted.
    EXPECT_TRUE(LoadingSceneController::LoadScene("Broken"));
    RunToEnd();
    EXPECT_EQ(Loaded(), "Start");
    EXPECT_FALSE(LoadingSceneController::busy());
    EXPECT_EQ(GameObject::Find("LoadingRoot"), nullptr);
    EXPECT_THAT(Journal(), ::testing::Contains(::testing::StartsWith("hide end")));
    EXPECT_TRUE(LoadingSceneController::LoadScene("Target"));
}

TEST_F(LoadingFlow, TheSplashSceneChangesToGameAfterFiveSeconds) {
    h.LoadScene("Splash");
    // 4.9 s and then 0.2 s more bracket the five-second mark, so the change must start between
    // them.
    h.StepSeconds(4.9);
    EXPECT_FALSE(LoadingSceneController::busy());
    h.StepSeconds(0.2);
    EXPECT_TRUE(LoadingSceneController::busy());
    RunToEnd();
    EXPECT_EQ(Loaded(), "Game");
}

TEST_F(LoadingFlow, AGameLoaderWithoutARootDoesNothing) {
    GameObject::Create("Loader")->AddComponentByName("GameLoader");
    h.Step(3);
    EXPECT_FALSE(LoadingSceneController::busy());
    EXPECT_EQ(Loaded(), "Start");
    EXPECT_TRUE(h.log().Errors().empty());
}

// These fixture assets have no loading scene. The request is still accepted, and the target is
// loaded without any animation after an error is logged.
TEST(LoadingWithoutLoadingScene, TheTargetLoadsDirectly) {
    engine::test::HarnessOptions o;
    o.assetsDir = std::string(LS_TEST_FIXTURES_DIR) + "/assets";
    engine::test::Harness h(o);
    EXPECT_TRUE(LoadingSceneController::LoadScene("Second"));
    h.Step(2);
    EXPECT_EQ(Loaded(), "Second");
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "no 'LoadingScene', loading 'Second' directly"));
}

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        templ = GameObject::Create("Coin");
        // Template and pool stand at different places so that a test can tell whose position a
        // generated object takes.
        templ->transform()->SetPosition(engine::Vector3{5, 5, 5});
        owner = GameObject::Create("Pool");
        owner->transform()->SetPosition(engine::Vector3{1, 0, 0});
        pool = owner->AddComponent<game::Pool>();
        pool->SetTemplate(templ);
    }
    engine::test::Harness h;
    GameObject* templ = nullptr;
    GameObject* owner = nullptr;
    game::Pool* pool = nullptr;
};

TEST_F(PoolTest, ReturnedObjectsComeBackLastInFirstOut) {
    GameObject* a = pool->Gen();
    GameObject* b = pool->Gen();
    GameObject* c = pool->Gen();
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->transform()->parent(), owner->transform());
    // The object sits exactly on its parent, so the template's (5,5,5) was not carried over.
    EXPECT_EQ(a->transform()->position(), (engine::Vector3{1, 0, 0}));
    pool->Recycle(a);
    pool->Recycle(c);
    EXPECT_FALSE(c->activeSelf());
    // a was returned first and c second, so c comes out first and then a. b was never returned, so
    // the third request has to make a new object.
    EXPECT_EQ(pool->Gen(), c);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_EQ(pool->Gen(), a);
    EXPECT_NE(pool->Gen(), b);  // a fresh one
}

TEST_F(PoolTest, RecyclingTwiceOrAStrangerIsRefused) {
    GameObject* a = pool->Gen();
    pool->Recycle(a);
    pool->Recycle(a);
    pool->Recycle(templ);
    pool->Recycle(nullptr);
    EXPECT_EQ(pool->inactiveCount(), 1u);
    // Three of the four calls are refused: the second return of a, the template, which the pool
    // did not hand out, and null. Each logs one error, and a is stored once; a second copy in the
    // store would give two callers the same object.
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 3u);
    EXPECT_EQ(pool->Gen(), a);
    EXPECT_NE(pool->Gen(), a);  // never handed out twice
}

TEST_F(PoolTest, ClearDestroysHandedOutObjectsAndKeepsReturnedOnes) {
    // A Ref tests false once its object has been destroyed, whereas a raw pointer would dangle.
    // The frame stepped after Clear lets the deferred destruction happen before the check.
    engine::Ref<GameObject> a = pool->Gen();
    GameObject* b = pool->Gen();
    pool->Recycle(b);
    pool->Clear();
    h.Step();
    EXPECT_FALSE(a);
    EXPECT_EQ(pool->activeCount(), 0u);
    EXPECT_EQ(pool->Gen(), b);
}

TEST_F(PoolTest, WithoutATemplateNothingIsMade) {
    pool->SetTemplate(nullptr);
    EXPECT_EQ(pool->Gen(), nullptr);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "no template"));
}

}  // namespace
