// The screens that open above the living HUD go back to it, and their panel goes away.
#include "ScreensFixture.h"
#include "screens/GameSettingViewController.h"
#include "screens/MBattleUIViewController.h"
#include "screens/MMapListViewController.h"
#include "screens/MapListPanel.h"
#include "screens/SettingPanel.h"

namespace {

// `display` is the name the navigator loads the screen by; `name` only labels the test.
struct BackCase {
    const char* name;
    const char* display;
};

class BackToHud : public screenstest::ScreensTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackToHud, BringsTheHudBackAndDeletesTheScreen) {
    BootGame();
    game::ViewController* hud = Nav()->FindDisplay<game::MBattleUIViewController>();
    ASSERT_NE(hud, nullptr) << "the level shows its HUD";
    game::ViewController* screen = Nav()->LoadDisplayByName(GetParam().display, true, nullptr, false);
    Run(1);
    ASSERT_EQ(Nav()->GetPeek(), screen);
    // A Ref instead of a plain pointer, because it is tested again after the panel's deletion: it
    // then reads as false, where a raw pointer would dangle.
    engine::Ref<game::PanelCommon> panel = screen->GetComponentInChildren<game::PanelCommon>();
    ASSERT_TRUE(panel);
    panel->GoBack();
    // Going back is not immediate: the run gives the navigator time to reveal the HUD and delete
    // the panel before both are checked.
    Run(1.5);
    // Comparing with the pointer taken before the screen opened proves that the HUD was kept, not
    // built again.
    EXPECT_EQ(Nav()->GetPeek(), hud) << "the same HUD, alive below";
    EXPECT_FALSE(panel) << "the screen's panel is deleted";
}

INSTANTIATE_TEST_SUITE_P(Cases, BackToHud,
                         ::testing::Values(BackCase{"LevelList", "MMapListViewController"},
                                           BackCase{"Settings", "GameSettingViewController"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
