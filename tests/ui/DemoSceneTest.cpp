/*
 * Runs whole demo scenes frame by frame and checks which scene is loaded at the end and which
 * errors were logged. The first test drives a single scene change and looks at it twice, once
 * while the loading screen covers it and once after it is over. The second lets the demo run by
 * itself until it has changed scene.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "app/LoadingSceneController.h"
#include "engine/core/FindObjects.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "ui/NormalSceneLoadingAnim.h"
#include "ui/UIDemo.h"
#include "ui/ViewControllerNav.h"

using ::testing::ElementsAre;

namespace {

// Joins the names with a plus, so a scene left loaded beside the new one would read as two names
// and fail the comparison.
std::string Loaded() {
    std::string s;
    for (engine::Scene* scene : engine::SceneManager::Get().loadedScenes())
        s += (s.empty() ? "" : "+") + scene->name();
    return s;
}

class DemoScene : public uitest::UiTest {};

TEST_F(DemoScene, TheLoadingScreenCoversTheChangeAndGoesAway) {
    h.LoadScene("UIDemoEnd");
    ASSERT_TRUE(game::LoadingSceneController::LoadScene("UIDemoEnd"));
    // The first change is still running here, since no frame has passed.
    EXPECT_FALSE(game::LoadingSceneController::LoadScene("UIDemoEnd")) << "one change at a time";
    h.Step(3);
    auto* anim = engine::FindObjectOfType<game::NormalSceneLoadingAnim>();
    ASSERT_TRUE(anim);
    EXPECT_TRUE(anim->trans->activeSelf()) << "covering";
    EXPECT_TRUE(anim->inShowAnim);
    h.StepSeconds(2);
    EXPECT_EQ(Loaded(), "UIDemoEnd");
    EXPECT_FALSE(game::LoadingSceneController::busy());
    EXPECT_THAT(h.log().Errors(), ElementsAre("load scene:UIDemoEnd"));
}

TEST_F(DemoScene, TheTourRunsWithoutUnexpectedErrorsAndEndsInTheNextScene) {
    h.LoadScene("UIDemo");
    h.StepSeconds(16);
    EXPECT_EQ(Loaded(), "UIDemoEnd");
    auto* demo = engine::FindObjectOfType<game::UIDemo>();
    ASSERT_TRUE(demo);
    auto* nav = engine::FindObjectOfType<game::ViewControllerNav>();
    ASSERT_TRUE(nav);
    ASSERT_TRUE(nav->GetPeek());
    EXPECT_EQ(nav->GetPeek()->viewId(), "Done");
    EXPECT_THAT(h.log().Errors(), ElementsAre("load scene:UIDemoEnd"));
}

}  // namespace
