#pragma once
// The game booted headless with its real content: the root, a level scene with its battle
// scene controller and screen stack, and a local ad network whose rewarded video and
// interstitial behave as each test needs.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ads/InterstitialPacing.h"
#include "app/root/MGame.h"
#include "app/root/RootFixture.h"
#include "app/user/MGameUser.h"
#include "battle/MBattleController.h"
#include "battle/MBattleSceneController.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "packages/adsdk/AdNetwork.h"
#include "ui/NoticePanel.h"
#include "ui/ViewControllerNav.h"

namespace screenstest {

enum class Video { Watched, Closed, Failed };

inline const char* Name(Video v) {
    switch (v) {
        case Video::Watched:
            return "Watched";
        case Video::Closed:
            return "Closed";
        case Video::Failed:
            return "Failed";
    }
    return "";
}

inline adsdk::TestAdUnit VideoUnit(const char* id, adsdk::AdKind kind, Video v) {
    adsdk::TestAdUnit u;
    u.unitId = id;
    u.kind = kind;
    u.loadLatency = 0.2f;
    u.watchSeconds = 1.0f;
    u.closeAfterSeconds = 0.3f;
    u.behaviour = v == Video::Closed ? adsdk::UserBehaviour::CloseEarly : adsdk::UserBehaviour::WatchToEnd;
    // Nothing to load: the show fails at once.
    u.fill = v == Video::Failed ? 0.0f : 1.0f;
    return u;
}

class ScreensTest : public roottest::RootTest {
protected:
    void SetUp() override {
        RootTest::SetUp();
        // The levels: a small battle of two rounds with the player, as Level1 to Level4.
        namespace fs = std::filesystem;
        for (const char* scene : {"Level1", "Level2", "Level3", "Level4"}) {
            const fs::path link = fs::path(assets) / "scenes" / (std::string(scene) + ".json");
            fs::remove(link);
            fs::copy_file(fs::path(LS_SOURCE_DIR) / "tests/screens/assets/Level.json", link);
        }
        game::InterstitialPacing::ResetRun();
        game::MBattleController::s_InitRound = 0;
    }
    void TearDown() override {
        game::InterstitialPacing::ResetRun();
        game::MBattleController::s_InitRound = 0;
        RootTest::TearDown();
    }

    // The game up to its first level, with the given ad outcomes.
    game::MGame* BootGame(Video video = Video::Watched, Video interstitial = Video::Watched) {
        adsdk::TestNetworkConfig c = roottest::NoSplash();
        c.units.push_back(VideoUnit("test-rewarded-video", adsdk::AdKind::RewardedVideo, video));
        c.units.push_back(VideoUnit("test-fullscreen-video", adsdk::AdKind::FullScreenVideo, interstitial));
        Boot(c);
        game::MGame* root = StartGame();
        Run(2);
        EXPECT_EQ(activeScene(), "Level1");
        return root;
    }
    game::MBattleSceneController* SceneController() const {
        return engine::FindObjectOfType<game::MBattleSceneController>();
    }
    game::ViewControllerNav* Nav() const {
        game::MBattleSceneController* sc = SceneController();
        return sc ? sc->battleSceneNav() : nullptr;
    }
    game::MGameUser* User() const {
        game::MGame* root = game::MGame::instance();
        return root ? root->MUser() : nullptr;
    }
    // The notice box's text when it is up, else empty.
    std::string Notice() const {
        game::MGame* root = game::MGame::instance();
        game::NoticePanel* n = root ? root->noticePanel() : nullptr;
        if (!n || !n->contentText || !n->contentText->gameObject()->activeInHierarchy()) return "";
        return n->contentText->text;
    }
    static bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
};

}  // namespace screenstest
