#pragma once
// A headless engine with the game's content, audio and UI, a local test network whose splash
// behaves as each test needs, a fixed "today", and helpers to boot the scene "Game".
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "app/root/MGame.h"
#include "app/user/GameUser.h"
#include "app/user/UserDataFile.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "harness/GameHarness.h"
#include "packages/adsdk/AdNetwork.h"
#include "packages/analytics/Analytics.h"

namespace roottest {

// The splash unit of the test ad settings in content.
inline adsdk::TestNetworkConfig Network(adsdk::UserBehaviour splash, float fill = 1, float latency = 0.2f,
                                        float watch = 2) {
    adsdk::TestAdUnit u;
    u.unitId = "test-splash";
    u.kind = adsdk::AdKind::Splash;
    u.fill = fill;
    u.loadLatency = latency;
    u.watchSeconds = watch;
    u.closeAfterSeconds = 1;
    u.behaviour = splash;
    adsdk::TestNetworkConfig c;
    c.units = {u};
    return c;
}
// No splash at all: the network has nothing to show, so the game begins at once.
inline adsdk::TestNetworkConfig NoSplash() {
    return Network(adsdk::UserBehaviour::WatchToEnd, 0);
}

// The game's own scenes and resources with a bare loading screen (no animation), so that
// these tests follow the root and not the loading screen's look.
inline std::string MakeAssets() {
    namespace fs = std::filesystem;
    const fs::path project = fs::path(LS_SOURCE_DIR) / "assets";
    const fs::path dir = engine::test::MakeTempDir("ls-root-assets-");
    fs::create_symlink(project / "resources", dir / "resources");
    fs::create_symlink(project / "ProjectSettings.json", dir / "ProjectSettings.json");
    fs::create_directory(dir / "scenes");
    for (const char* scene : {"Game", "Level1", "Level2", "Level3", "Level4"})
        fs::create_symlink(project / "scenes" / (std::string(scene) + ".json"),
                           dir / "scenes" / (std::string(scene) + ".json"));
    fs::copy_file(fs::path(LS_SOURCE_DIR) / "tests/app/root/assets/LoadingScene.json",
                  dir / "scenes/LoadingScene.json");
    return dir.string();
}

class RootTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::GameUser::SetDayOfMonthSource([this] { return today; });
        assets = MakeAssets();
    }
    void TearDown() override {
        harness.reset();
        analytics::Analytics::Shutdown();
        game::GameUser::SetDayOfMonthSource(nullptr);
        engine::test::RemoveDir(assets);
    }

    void Boot(adsdk::TestNetworkConfig network = NoSplash()) {
        engine::test::HarnessOptions o = engine::test::GameHarnessOptions(
            [network](engine::Engine& e) { adsdk::InstallTestNetwork(e, network); });
        o.assetsDir = assets;
        harness = std::make_unique<engine::test::Harness>(o);
    }
    // Another run on the same data folder.
    void Restart() {
        analytics::Analytics::Shutdown();
        harness->Restart();
        seen.clear();
    }
    // Loads "Game" and answers the root.
    game::MGame* StartGame() {
        writesBefore = game::UserDataFile::writeCount();
        harness->LoadScene("Game");
        harness->Step();  // Start
        return game::MGame::instance();
    }
    // Steps frame by frame for `seconds`, noting every scene seen loaded.
    void Run(double seconds) {
        const double end = engine::Time::realtimeSinceStartupAsDouble() + seconds;
        while (engine::Time::realtimeSinceStartupAsDouble() < end) {
            harness->Step();
            for (engine::Scene* s : engine::SceneManager::Get().loadedScenes())
                if (std::find(seen.begin(), seen.end(), s->name()) == seen.end()) seen.push_back(s->name());
        }
    }
    std::string activeScene() const {
        engine::Scene* s = engine::SceneManager::Get().GetActiveScene();
        return s ? s->name() : "";
    }
    size_t launches() const {
        size_t n = 0;
        for (auto& e : harness->log().Errors())
            if (e.rfind("load scene:Level", 0) == 0) ++n;
        return n;
    }
    int writes() const { return game::UserDataFile::writeCount() - writesBefore; }
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string assets;
    std::unique_ptr<engine::test::Harness> harness;
    int today = 14;
    int writesBefore = 0;
    std::vector<std::string> seen;
};

}  // namespace roottest
