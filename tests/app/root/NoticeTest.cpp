/*
 * Follows the root's notice box through its whole use: hiding before it exists, a notice with one
 * button, a scene load, a notice with two buttons and a plain message. The steps share one panel
 * and build on each other, so their order matters.
 */
#include <gmock/gmock.h>

#include "RootFixture.h"
#include "base/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "ui/NoticePanel.h"

namespace {

using game::MGame;
using game::NoticePanel;
using roottest::RootTest;

// The root's notice box: one panel, made on first use below the root, so every level reaches
// the same one.
TEST_F(RootTest, TheNoticeBoxIsMadeOnceBelowTheRootAndSurvivesSceneLoads) {
    // With the splash left open, the only scene load in the test is the one it asks for.
    Boot(roottest::Network(adsdk::UserBehaviour::NeverClose));
    MGame* root = StartGame();
    root->HideMsg();  // nothing to hide yet, and nothing made
    EXPECT_EQ(root->transform()->childCount(), 0);

    int confirmed = 0;
    NoticePanel* panel = root->ShowNoticePanel("coins!", [&] { ++confirmed; });
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->transform()->parent(), root->transform());
    EXPECT_TRUE(panel->isShowingNotice());
    EXPECT_EQ(panel->titleText->text, game::Localization::instance().GetValue("prompt"));
    EXPECT_EQ(panel->contentText->text, "coins!");
    EXPECT_EQ(panel->btnRightText->text, "OK");
    EXPECT_FALSE(panel->leftBtnGo->activeSelf()) << "one button";
    panel->OnClickConfirm();
    EXPECT_EQ(confirmed, 1);

    root->LoadGame(2, 0);
    Run(2);
    EXPECT_EQ(activeScene(), "Level2");
    int cancelled = 0;
    // Getting the same pointer after Level2 has loaded shows that the panel was kept and not made
    // again. The confirm callback may be null here because only cancel is pressed.
    EXPECT_EQ(root->ShowNoticePanelWithTwoBtn("sure?", nullptr, [&] { ++cancelled; }), panel);
    EXPECT_TRUE(panel->leftBtnGo->activeSelf());
    EXPECT_EQ(panel->btnLeftText->text, game::Localization::instance().GetValue("cancel"));
    panel->OnClickCancel();
    EXPECT_EQ(cancelled, 1);

    root->ShowMsg("loading");
    EXPECT_TRUE(panel->isShowingMsg());
    root->HideMsg();
    EXPECT_FALSE(panel->isShowingMsg());
}

}  // namespace
