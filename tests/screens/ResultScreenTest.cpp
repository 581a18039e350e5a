// The result screen: what it shows after a win and after a loss, the coins it pays, its
// rewarded videos (multiplier and revive) and its ways on.
#include "ScreensFixture.h"
#include "ads/InterstitialPacing.h"
#include "app/user/LocalUserData.h"
#include "base/Localization.h"
#include "battle/BattleResult.h"
#include "battle/BlockRound.h"
#include "blade/TapTimingView.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Camera.h"
#include "screens/MResultSceneUI.h"
#include "screens/ResultUIViewController.h"
#include "screens/Star.h"

namespace {

using game::ResultUIViewController;
using screenstest::Video;

class ResultTest : public screenstest::ScreensTest {
protected:
    // Hands a result straight to the scene controller, so no battle has to be fought. Opening
    // already pays the score; tests about later payments must read the coins after this call.
    ResultUIViewController* Open(bool win, float score = 50) {
        game::BattleResult r;
        r.win = win;
        r.score = score;
        r.star = win ? 3 : 0;
        r.level = 1;
        r.mapId = 1;
        SceneController()->GotoResultScene(r);
        // Long enough for the screen to appear and its first buttons to settle, but short of the
        // late button that a win brings up.
        Run(1.5);
        display = Nav()->FindDisplay<ResultUIViewController>();
        EXPECT_NE(display, nullptr);
        panel = display ? dynamic_cast<game::MResultSceneUI*>(display->panel()) : nullptr;
        EXPECT_NE(panel, nullptr);
        return display;
    }
    int StarsLit() const {
        int lit = 0;
        // Counts the stars whose icon is visible; all the Star objects are there whatever the
        // outcome.
        for (game::Star* s : panel->starParent->gameObject()->GetComponentsInChildren<game::Star>())
            if (Shown(s->starIcon.get())) ++lit;
        return lit;
    }
    ResultUIViewController* display = nullptr;
    game::MResultSceneUI* panel = nullptr;
};

// The expected buttons at two moments: right after Open, and once the late one has had its time.
// The stars are counted only at the second moment.
struct ButtonsCase {
    const char* name;
    bool win;
    bool next, loseIt, skip, winGo, loseGo;  // at once
    bool loseItLater;                        // 3 s later
    int stars;
};

class ResultButtons : public ResultTest, public ::testing::WithParamInterface<ButtonsCase> {};

TEST_P(ResultButtons, FollowTheOutcome) {
    const ButtonsCase& c = GetParam();
    BootGame();
    Open(c.win);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Shown(panel->nextBtn.get()), c.next);
    EXPECT_EQ(Shown(panel->loseItBtn.get()), c.loseIt);
    EXPECT_EQ(Shown(panel->skipBtn.get()), c.skip);
    EXPECT_EQ(Shown(panel->winGo.get()), c.winGo);
    EXPECT_EQ(Shown(panel->loseGo.get()), c.loseGo);
    EXPECT_TRUE(Shown(panel->againBtn.get()));
    EXPECT_TRUE(Shown(panel->tapTimingView->TapTimingButtonDock.get())) << "the bar offers its multiplier";
    EXPECT_FALSE(Shown(panel->adMultiBtn.get())) << "the bar takes the plain button's place";
    EXPECT_EQ(panel->addScoreText->text, "50");
    EXPECT_EQ(panel->levelText->text, "level1");
    // Together with the 1.5 s in Open this makes 3.5 s, past the 3 s after which a win offers the
    // late button.
    Run(2);
    EXPECT_EQ(Shown(panel->loseItBtn.get()), c.loseItLater);
    EXPECT_EQ(StarsLit(), c.stars);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultButtons,
    ::testing::Values(ButtonsCase{"Win", true, false, false, false, true, false, true, 3},
                      ButtonsCase{"Loss", false, false, false, true, false, true, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultTest, OpeningPaysTheScoreOnceAndWritesTheSaveFile) {
    BootGame();
    const float before = User()->coin();
    // Marks the number of writes so far, so that writes() below counts only those caused by
    // opening the screen.
    writesBefore = game::UserDataFile::writeCount();
    Open(true, 42.5f);
    EXPECT_FLOAT_EQ(User()->coin(), before + 42.5f);
    EXPECT_EQ(writes(), 1);
    // The label cuts off the fraction while the account keeps it: 42.5 is shown as 42 but paid as
    // 42.5.
    EXPECT_EQ(panel->addScoreText->text, "42") << "the whole coins earned";
    game::BattleResult again;
    again.score = 42.5f;
    // A second result for the same battle is handed over. Were it paid as well, the coins would
    // stand at 85 above the start instead of 42.5.
    SceneController()->GotoResultScene(again);
    Run(0.5);
    EXPECT_FLOAT_EQ(User()->coin(), before + 42.5f) << "a battle pays once";
    // Read back from storage rather than from the running game, which proves that the payment was
    // saved.
    const auto saved = game::MGame::LoadLocalUserData();
    EXPECT_FLOAT_EQ(saved->coin, before + 42.5f);
}

// Which path asks for the multiplier video, and how the video ends.
struct MultiCase {
    const char* name;
    bool viaBar;
    Video video;
    float barPos;   // where the bar's arrow stands at the tap
    // Counts only what comes on top of the score paid at opening, so the label shows 50 * (1 +
    // paidTimes): 2 extra give 150, 3 give 200.
    int paidTimes;  // extra scores paid
    const char* shown;
    bool notice;
};

class Multiplier : public ResultTest, public ::testing::WithParamInterface<MultiCase> {};

TEST_P(Multiplier, PaysTheChosenMultiplierOnceAfterAWatchedVideo) {
    const MultiCase& c = GetParam();
    BootGame(c.video);
    Open(true, 50);
    // Taken after Open, so the first 50 coins are already included and only the multiplier's share
    // is measured.
    const float before = User()->coin();
    if (c.viaBar) {
        // Places the arrow by hand before stopping it, which makes the outcome independent of its
        // movement. In the middle (0.5) the bar multiplies by 4, near the end (0.95) by 2; the
        // plain button always gives 3.
        panel->tapTimingView->SetPos(c.barPos);
        panel->tapTimingView->Stop();
    } else {
        display->OnClickAdMulti();
    }
    Run(3);
    EXPECT_FLOAT_EQ(User()->coin(), before + 50.0f * static_cast<float>(c.paidTimes));
    EXPECT_FLOAT_EQ(game::MGame::LoadLocalUserData()->coin, User()->coin()) << "in the save file";
    EXPECT_EQ(panel->addScoreText->text, c.shown);
    EXPECT_EQ(Shown(panel->nextBtn.get()), c.paidTimes > 0) << "a paid multiplier leads on with Next";
    // Only a failed video brings the notice. Closing it early is the player's own choice and stays
    // silent, though it pays just as little.
    EXPECT_EQ(Notice(), c.notice ? game::Localization::instance().GetValue("ad_not_ready") : "");
    // Another video after the first: nothing more is paid.
    display->OnClickAdMulti();
    Run(3);
    EXPECT_FLOAT_EQ(User()->coin(), before + 50.0f * static_cast<float>(c.paidTimes));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Multiplier,
    ::testing::Values(MultiCase{"ButtonWatched", false, Video::Watched, 0, 2, "150", false},
                      MultiCase{"ButtonClosed", false, Video::Closed, 0, 0, "50", false},
                      MultiCase{"ButtonFailed", false, Video::Failed, 0, 0, "50", true},
                      MultiCase{"BarInTheMiddle", true, Video::Watched, 0.5f, 3, "200", false},
                      MultiCase{"BarAtTheEnd", true, Video::Watched, 0.95f, 1, "100", false},
                      MultiCase{"BarClosed", true, Video::Closed, 0.5f, 0, "50", false},
                      MultiCase{"BarFailed", true, Video::Failed, 0.5f, 0, "50", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a watched video relaunches, and only a failed one explains itself with a notice.
struct ReviveCase {
    const char* name;
    Video video;
    bool relaunched;
    bool notice;
};

class Revive : public ResultTest, public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(Revive, RelaunchesTheLevelAtTheLostRoundAfterAWatchedVideo) {
    const ReviveCase& c = GetParam();
    BootGame(c.video);
    game::MBattleController* battle = SceneController()->mBattleController();
    ASSERT_NE(battle, nullptr);
    // A relaunched level may be built where the lost one was: its address says nothing.
    const engine::Ref<game::MBattleController> lost = battle;
    ASSERT_GE(battle->rounds().size(), 2u);
    battle->GameStart();
    // Rounds count from 0, so this moves the battle to the second one. Losing in the first round
    // would prove nothing, because a new battle starts there anyway.
    battle->NextRound();
    ASSERT_EQ(battle->curRound()->round, 1);
    Open(false);
    const size_t launchesBefore = launches();
    // The skip button is the one that asks for the revive video.
    display->OnClickSkip();
    Run(3);
    // Exactly one launch is expected, so a callback that fires twice would be noticed too.
    EXPECT_EQ(launches() - launchesBefore, c.relaunched ? 1u : 0u);
    EXPECT_EQ(Notice(), c.notice ? game::Localization::instance().GetValue("ad_not_ready") : "");
    if (c.relaunched) {
        EXPECT_EQ(activeScene(), "Level1");
        game::MBattleController* fresh = SceneController()->mBattleController();
        ASSERT_NE(fresh, nullptr);
        // The Ref turns false when the old controller is destroyed, which distinguishes a real
        // relaunch from a battle that was merely continued.
        EXPECT_FALSE(lost) << "the lost battle's scene is gone";
        EXPECT_EQ(fresh->curRoundIndex(), 1) << "the battle goes on where it was lost";
    } else {
        ASSERT_TRUE(lost) << "the lost battle's scene stays";
        // Without a reward the controller must be the very same one, still waiting in its scene.
        EXPECT_EQ(SceneController()->mBattleController(), battle);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Revive,
                         ::testing::Values(ReviveCase{"Watched", Video::Watched, true, false},
                                           ReviveCase{"Closed", Video::Closed, false, false},
                                           ReviveCase{"Failed", Video::Failed, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The interstitial pacing of "next": the count before the press, and what came before it.
struct NextCase {
    const char* name;
    int countBefore;
    int multiplied;  // 0 none, 1 by the button, 2 by the bar
    int interstitials;
    int countAfter;
};

class NextLevel : public ResultTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextLevel, AdvancesOnceWithAnInterstitialWhenItIsDue) {
    const NextCase& c = GetParam();
    BootGame();
    Open(true);
    if (c.multiplied == 1) display->OnClickAdMulti();
    if (c.multiplied == 2) {
        panel->tapTimingView->SetPos(0.5f);
        panel->tapTimingView->Stop();
    }
    Run(3);
    // Set only after the multiplier's video has ended, so nothing that happened before the press
    // can disturb the count.
    game::InterstitialPacing::s_count = c.countBefore;
    // The network counts over the whole run, so the number before the press is the base; an
    // earlier video is not mistaken for an interstitial.
    const int shows = adsdk::AdNetwork::showCount(adsdk::AdKind::FullScreenVideo);
    const int level = game::MGame::s_CurLevel();
    display->OnClickNext();
    // The second press comes in the same frame, before the first can have led anywhere. Without a
    // guard it would move the count and the level twice.
    display->OnClickNext();  // a double press
    // Leaves time for an interstitial to end first, since the level may launch only after it.
    Run(4);
    EXPECT_EQ(adsdk::AdNetwork::showCount(adsdk::AdKind::FullScreenVideo) - shows, c.interstitials);
    EXPECT_EQ(game::InterstitialPacing::s_count, c.countAfter);
    EXPECT_EQ(game::MGame::s_CurLevel(), level + 1) << "one level on, however often it was pressed";
    EXPECT_EQ(activeScene(), "Level2");
}

INSTANTIATE_TEST_SUITE_P(Cases, NextLevel,
                         ::testing::Values(NextCase{"FirstPress", 0, 0, 0, 1},
                                           NextCase{"ThirdPress", 2, 0, 1, 0},
                                           NextCase{"AfterTheButtonMultiplier", 2, 1, 0, 2},
                                           NextCase{"AfterTheBarMultiplier", 2, 2, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultTest, AgainRelaunchesTheSameLevelAndBackTheSelectedOne) {
    BootGame();
    Open(false);
    // Stays the base for both halves of the test, so the second check expects two launches in all.
    const size_t before = launches();
    display->OnClickAgain();
    Run(4);
    EXPECT_EQ(launches() - before, 1u);
    EXPECT_EQ(activeScene(), "Level1");
    // The relaunch has removed the first result screen; Open also refreshes `display` and `panel`,
    // which would otherwise point to destroyed objects.
    Open(false);
    display->OnClickGoBack();
    Run(3);
    EXPECT_EQ(launches() - before, 2u);
    EXPECT_EQ(activeScene(), "Level1");
}

// A lost level is not passed, whichever way the screen is left: "next" (should it be reached,
// say after a paid multiplier) plays the same level again and raises no level.
TEST_F(ResultTest, ALossNeverAdvancesTheLevel) {
    BootGame();
    // Sets the selected level explicitly, so the final comparison with 1 does not depend on what
    // was selected before.
    game::MGame::SetCurLevel(1);
    const int userLevel = User()->level();
    Open(false);
    // Calls the payment step directly, without a video, to reach the state after a paid
    // multiplier. After a win this would reveal Next.
    display->OnAdMulti(2);
    EXPECT_FALSE(Shown(panel->nextBtn.get())) << "a paid multiplier does not open the way on";
    const size_t before = launches();
    // The hidden button's handler is called all the same: the rule has to hold in the handler
    // itself and not only in what the screen shows.
    display->OnClickNext();
    Run(4);
    EXPECT_EQ(launches() - before, 1u);
    EXPECT_EQ(activeScene(), "Level1");
    // Both levels must stay: the selected one, which decides what is launched, and the one in the
    // user's record.
    EXPECT_EQ(game::MGame::s_CurLevel(), 1);
    EXPECT_EQ(User()->level(), userLevel);
}

// The buttons answer a finger at the place they are drawn (the autoplay bot plays this way).
struct TouchCase {
    const char* name;
    bool win;
    // The member belongs to the base class of the panel's type, yet it can be applied to the panel
    // directly because a derived object contains it.
    engine::Ref<engine::GameObject> game::ResultSceneUI::*button;
    const char* scene;  // launched afterwards
    // Relative to level 1, which the test selects first: a step of 1 ends at level 2, and 0
    // replays the same one.
    int levelStep;      // change of the selected level
};

class ResultTouch : public ResultTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(ResultTouch, AFingerOnAButtonTakesItsWayOn) {
    const TouchCase& c = GetParam();
    BootGame();
    game::MGame::SetCurLevel(1);
    Open(c.win);
    // Adds to the 1.5 s in Open, 5 s in all, so the late button of a win can be touched as well.
    Run(3.5);  // every button is up, the late ones included
    engine::GameObject* button = (panel->*c.button).get();
    ASSERT_TRUE(Shown(button));
    // The touch goes through the UI camera and normal input instead of calling the handler, so a
    // button covered by another object or placed off screen would fail here.
    const engine::Vector3 at = panel->uiCamera()->WorldToScreenPoint(button->transform()->position());
    const size_t before = launches();
    engine::Input::QueueEvent(engine::InputEvent::TouchDown(0, {at.x, at.y}));
    // The press gets a frame of its own. The release is queued afterwards and handled in the first
    // frame of the run, as two separate events of a real tap.
    harness->Step();
    engine::Input::QueueEvent(engine::InputEvent::TouchUp(0, {at.x, at.y}));
    Run(3);
    // One tap must launch once, even though several buttons lead to a launch and stand on the same
    // screen.
    EXPECT_EQ(launches() - before, 1u);
    EXPECT_EQ(activeScene(), c.scene);
    EXPECT_EQ(game::MGame::s_CurLevel(), 1 + c.levelStep);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultTouch,
    ::testing::Values(TouchCase{"AgainAfterALoss", false, &game::ResultSceneUI::againBtn, "Level1", 0},
                      TouchCase{"NoThanksAfterAWin", true, &game::ResultSceneUI::loseItBtn, "Level2", 1},
                      TouchCase{"AgainAfterAWin", true, &game::ResultSceneUI::againBtn, "Level1", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
