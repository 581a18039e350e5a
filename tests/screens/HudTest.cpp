// The battle HUD in a real level: the home state, the first drag on the pad, the hand-over
// of the finished battle, the buttons and the level progress bar.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "base/Localization.h"
#include "battle/BattleResult.h"
#include "battle/BlockRound.h"
#include "blade/BattleAttackBtn.h"
#include "blade/JoyPad.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "roles/Player.h"
#include "screens/GameSettingViewController.h"
#include "screens/LevelProgress.h"
#include "screens/MBattleMainUI.h"
#include "screens/MBattleUIViewController.h"
#include "screens/MMapListViewController.h"
#include "screens/ResultUIViewController.h"
#include "screens/SkinsListViewController.h"
#include "screens/StartFatterBtn.h"
#include "ui/NumController.h"
#include "ui/NumShow.h"

namespace {

using engine::InputEvent;
using engine::Vector2;
using game::MBattleMainUI;

class HudTest : public screenstest::ScreensTest {
protected:
    // Looked up at each call instead of stored, because a relaunch or a new boot replaces the HUD
    // and a kept pointer would be stale.
    game::MBattleUIViewController* Hud() const { return Nav()->FindDisplay<game::MBattleUIViewController>(); }
    MBattleMainUI* Panel() const {
        game::MBattleUIViewController* hud = Hud();
        // Null when there is no HUD or its panel is of another type; tests assert on this once
        // before they use the panel.
        return hud ? dynamic_cast<MBattleMainUI*>(hud->panel()) : nullptr;
    }
    game::MBattleController* Battle() const { return SceneController()->mBattleController(); }
    engine::GameObject* Child(const char* path) const {
        // Needs a loaded HUD, since Panel() is used unchecked. A wrong path gives null.
        engine::Transform* t = Panel()->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // A stroke through the middle of the screen, a frame per point.
    void Drag(bool touch, const std::vector<Vector2>& path) {
        // The first point presses and the later ones move. The pointer stays down at the end, so a
        // test that wants a second stroke must call Lift in between.
        for (size_t i = 0; i < path.size(); ++i) {
            const Vector2 p = path[i];
            if (touch)
                engine::Input::QueueEvent(i == 0 ? InputEvent::TouchDown(0, p) : InputEvent::TouchMove(0, p));
            else
                engine::Input::QueueEvent(i == 0 ? InputEvent::MouseDown(0, p) : InputEvent::MouseMove(p));
            // One step per point makes each position arrive in a frame of its own, as a real drag
            // would, instead of all of them in one.
            harness->Step();
        }
    }
    void Lift(bool touch, Vector2 p) {
        engine::Input::QueueEvent(touch ? InputEvent::TouchUp(0, p) : InputEvent::MouseUp(0, p));
        harness->Step();
    }
};

TEST_F(HudTest, OpensInTheHomeStateWithTheLevelTitleAndTheUsersCoins) {
    BootGame();
    User()->UpdateCoin(120, false);
    Run(1);
    MBattleMainUI* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->inBattleState());
    EXPECT_TRUE(Shown(Child("Home")));
    EXPECT_FALSE(Shown(Child("Battle")));
    EXPECT_EQ(panel->levelText->text, "Level 1");
    ASSERT_TRUE(panel->numController && panel->numController->coinText);
    EXPECT_TRUE(Shown(panel->numController->gameObject()));
    EXPECT_EQ(panel->numController->coinText->num(), 120) << "the counter follows the user record";
    EXPECT_FALSE(Battle()->GameStarted());
    EXPECT_FALSE(Shown(panel->battleAttackBtn->gameObject()));
    // The cast brings the panel to the listener's interface type, so the same base part is
    // compared on both sides.
    EXPECT_EQ(Battle()->battleListener(), static_cast<game::IBattleControllerView*>(panel));
}

class HudFirstDrag : public HudTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HudFirstDrag, StartsTheBattleAndIsTheFirstStroke) {
    const bool touch = GetParam();
    BootGame();
    MBattleMainUI* panel = Panel();
    ASSERT_NE(panel, nullptr);
    game::Player* player = Battle()->me();
    ASSERT_NE(player, nullptr);
    // One unbroken stroke has to do two things: leave the home state and already feed the player's
    // path. The pointer is not lifted before the checks, so a start that swallowed the stroke
    // would leave screenPoints empty.
    Drag(touch, {{270, 420}, {300, 460}, {330, 500}, {360, 540}});
    EXPECT_TRUE(Battle()->GameStarted());
    EXPECT_TRUE(panel->inBattleState());
    EXPECT_FALSE(Shown(Child("Home")));
    EXPECT_TRUE(Shown(Child("Battle")));
    EXPECT_TRUE(Shown(panel->joyPad->gameObject()));
    EXPECT_FALSE(player->screenPoints.empty()) << "the drag already steers the player";
    Lift(touch, {360, 540});
    // A second stroke after lifting the first: neither the release nor a new press may bring the
    // home state back.
    Drag(touch, {{200, 400}, {260, 450}});
    EXPECT_TRUE(panel->inBattleState()) << "there is no way back to the home state";
}

INSTANTIATE_TEST_SUITE_P(Devices, HudFirstDrag, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Touch" : "Mouse"); });

TEST_F(HudTest, ATouchOnAHomeButtonDoesNotStartTheBattle) {
    BootGame();
    engine::Button* levels = Panel()->levelListBtn.get();
    ASSERT_NE(levels, nullptr);
    levels->onClick.RemoveAllListeners();  // only the touch matters here
    // The position is projected through the UI camera, so the touch hits the button wherever the
    // layout puts it.
    const engine::Vector3 at = Panel()->uiCamera()->WorldToScreenPoint(levels->transform()->position());
    // The finger also moves 30 pixels each way, so this is a real drag like the one that starts
    // the battle elsewhere; only its beginning on a button makes the difference.
    Drag(true, {{at.x, at.y}, {at.x + 30, at.y + 30}});
    EXPECT_FALSE(Battle()->GameStarted());
}

TEST_F(HudTest, TheEndIsHandedToTheSceneControllerOnceAfterSixTenthsOfASecond) {
    BootGame();
    Panel()->OnClickStart();
    const float coinsBefore = User()->coin();
    game::BattleResult result;
    result.level = 1;
    result.win = true;
    result.score = 30;
    Panel()->OnBattleEnd(result);
    // The end is reported twice on purpose. If both reports were passed on, the score of 30 would
    // be paid as 60.
    Panel()->OnBattleEnd(result);
    const double end = engine::Time::realtimeSinceStartupAsDouble();
    // Watches for an early result screen up to 0.55 s. The check follows the step, so the last one
    // may look slightly later; frames must stay shorter than 0.05 s to remain below the 0.6 s
    // limit.
    while (engine::Time::realtimeSinceStartupAsDouble() - end < 0.55) {
        harness->Step();
        ASSERT_EQ(Nav()->FindDisplay<game::ResultUIViewController>(), nullptr) << "too early";
    }
    // Carries the time to at least 0.75 s, safely past the hand-over.
    Run(0.2);
    EXPECT_NE(Nav()->FindDisplay<game::ResultUIViewController>(), nullptr);
    EXPECT_FLOAT_EQ(User()->coin(), coinsBefore + 30) << "paid once";
    // Once the result is handed over the battle no longer reports to the HUD.
    EXPECT_EQ(Battle()->battleListener(), nullptr);
}

TEST_F(HudTest, AWonBattleReachesTheResultScreenThroughTheHud) {
    BootGame();
    Panel()->OnClickStart();
    // Only the battle's flag is set here. The battle has to notice it while running and tell the
    // HUD, which then waits its 0.6 s; the run of 1.5 s covers the whole chain.
    Battle()->win = true;
    Run(1.5);
    EXPECT_NE(Nav()->FindDisplay<game::ResultUIViewController>(), nullptr);
}

TEST_F(HudTest, TheButtonsCallTheirDisplayOperations) {
    struct Case {
        const char* name;
        // A pointer to a member instead of a button, because the table exists before any HUD does.
        // Each case applies it to the panel of its own boot.
        engine::Ref<engine::Button> MBattleMainUI::*button;
        // What the stack shows afterwards, or the error line when that display is missing.
        std::function<bool(game::ViewControllerNav*)> opened;
        const char* error;
    };
    const std::vector<Case> cases{
        {"LevelList", &MBattleMainUI::levelListBtn,
         [](game::ViewControllerNav* nav) {
             auto* list = nav->FindDisplay<game::MMapListViewController>();
             return list && list->data() && !list->data()->itemDatas.empty();
         },
         nullptr},
        {"Setting", &MBattleMainUI::settingBtn,
         [](game::ViewControllerNav* nav) {
             return nav->FindDisplay<game::GameSettingViewController>() != nullptr;
         },
         nullptr},
        {"Shop", &MBattleMainUI::shopBtn,
         [](game::ViewControllerNav* nav) {
             auto* skins = nav->FindDisplay<game::SkinsListViewController>();
             // Being on top of the stack matters as well: a shop that was loaded below the HUD
             // would not be visible.
             return skins && skins->panel() && nav->GetPeek() == skins;
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh game through the fixture's own teardown and setup, so a screen
        // opened by the previous button cannot satisfy the next check.
        TearDown();
        SetUp();
        BootGame();
        engine::Button* button = (Panel()->*c.button).get();
        ASSERT_NE(button, nullptr);
        // Drops what was logged while booting, leaving only the lines caused by the press.
        harness->log().Clear();
        button->onClick.Invoke();
        Run(1);
        if (c.opened) {
            EXPECT_TRUE(c.opened(Nav()));
        }
        if (c.error) {
            const auto errors = harness->log().Errors();
            EXPECT_NE(std::find(errors.begin(), errors.end(), c.error), errors.end());
            EXPECT_NE(Hud(), nullptr) << "the HUD stays";
        }
    }
}

TEST_F(HudTest, RestartLaunchesTheRunningLevelAgain) {
    BootGame();
    // Booting has launched the level already, so only the difference counts.
    const size_t before = launches();
    Panel()->restartBtn->onClick.Invoke();
    Run(2);
    EXPECT_EQ(launches(), before + 1);
    EXPECT_EQ(activeScene(), "Level1");
}

class HudLongerBlade : public HudTest, public ::testing::WithParamInterface<screenstest::Video> {};

TEST_P(HudLongerBlade, TheRewardedVideoGivesTheLongerBladeOnlyWhenWatched) {
    const screenstest::Video video = GetParam();
    BootGame(video);
    // `true` finds the offer even while it is inactive.
    auto* offer = Panel()->GetComponentInChildren<game::StartFatterBtn>(true);
    ASSERT_NE(offer, nullptr);
    offer->OnClick();
    // The outcome arrives through the video's callback, so the run must be long enough for the
    // video to end.
    Run(3);
    const bool watched = video == screenstest::Video::Watched;
    EXPECT_EQ(Battle()->me()->longerDraw, watched);
    EXPECT_EQ(Shown(offer->gameObject()), !watched) << "the offer goes once taken";
    // Comparing two truths checks both directions: the notice must appear when the video fails and
    // must not appear when it was watched or merely closed early.
    EXPECT_EQ(Notice() == game::Localization::instance().GetValue("ad_not_ready"),
              video == screenstest::Video::Failed);
    EXPECT_FALSE(Battle()->GameStarted()) << "still at home";
}

INSTANTIATE_TEST_SUITE_P(Videos, HudLongerBlade,
                         ::testing::Values(screenstest::Video::Watched, screenstest::Video::Closed,
                                           screenstest::Video::Failed),
                         [](const auto& info) { return std::string(screenstest::Name(info.param)); });

TEST_F(HudTest, KeyTShowsTheAdNotReadyNoticeInABattleOncePerPress) {
    BootGame();
    Panel()->OnClickStart();
    // No KeyUp follows until the end, so the key counts as held in every frame of the run. If
    // holding it showed the notice anew each frame, its pop would keep restarting and the scale
    // checked below would not settle at 1.
    engine::Input::QueueEvent(InputEvent::KeyDown(engine::KeyCode::T));
    // Held down: the notice pops up once and finishes its pop.
    Run(0.6);
    EXPECT_EQ(Notice(), game::Localization::instance().GetValue("ad_not_ready"));
    game::NoticePanel* notice = game::MGame::instance()->noticePanel();
    EXPECT_NEAR(notice->m_WidgetsParent->transform()->localScale().x, 1, 1e-3);
    // Releases the key and lets a frame process it, so it is not left held when the test ends.
    engine::Input::QueueEvent(InputEvent::KeyUp(engine::KeyCode::T));
    harness->Step();
}

TEST_F(HudTest, TheBossFightShowsTheAttackButtonInsteadOfThePad) {
    BootGame();
    Panel()->OnClickStart();
    // Called directly, so no boss has to be reached; what is checked is only the swap of the two
    // controls.
    Panel()->OnTriggerBoss();
    EXPECT_TRUE(Shown(Panel()->battleAttackBtn->gameObject()));
    EXPECT_FALSE(Shown(Panel()->joyPad->gameObject()));
}

TEST_F(HudTest, TheProgressBarWaitsForTheBattleAndFollowsThePlayer) {
    BootGame();
    auto* progress = Panel()->GetComponent<game::LevelProgress>();
    ASSERT_NE(progress, nullptr);
    engine::Slider* bar = progress->levelProgress.get();
    ASSERT_NE(bar, nullptr);
    game::Player* player = Battle()->me();
    Run(0.5);
    EXPECT_EQ(progress->curLevelText->text, "1");
    EXPECT_EQ(progress->nextLevelText->text, "2");
    // The resting value is kept for exact comparison: while the bar waits it must not be written
    // at all, so no tolerance is needed.
    const float before = bar->value();
    // Rounds of the test level stand at z 6 and 12: the second-to-last (the first) lies
    // before z 10, so the bar has no length and never moves.
    const auto& rounds = Battle()->rounds();
    ASSERT_EQ(rounds.size(), 2u);
    // Despite its name this value acts as the length of the run, not as a position: the progress
    // is divided by it, so zero or less means no progress can be shown.
    EXPECT_LE(progress->levelEndPosz, 0);
    // The player moves before the battle starts, so a bar that ignored the start would already
    // show it here.
    player->transform()->SetPosition({0, 0, 5});
    Run(0.2);
    EXPECT_EQ(bar->value(), before) << "not started";
    Panel()->OnClickStart();
    Run(0.2);
    EXPECT_EQ(bar->value(), before) << "no length";
    // A level whose second-to-last round is farther gives the bar a length.
    rounds[0]->transform()->SetPosition({0, 0, 30});
    // The length is worked out in Init, so moving the round is not enough; the bar has to be
    // initialised again.
    progress->Init(Battle());
    player->transform()->SetPosition({0, 0, 35});
    harness->Step();
    // The way covered since beginZ as a share of the length. One frame is enough, so the bar
    // follows directly without easing.
    EXPECT_NEAR(bar->value(), (35 - progress->beginZ) / progress->levelEndPosz, 1e-4);
    EXPECT_GT(bar->value(), 0);
}

}  // namespace
