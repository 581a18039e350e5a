/*
 * Boots an engine for each test, puts the ad controller on an object in it and lets the test talk
 * to the ads through the manager. SetUp only boots; the test then calls Init or StartAndLoad
 * itself, so it can first change a unit with Update or start the manager without controllers.
 * Requests are made with callbacks from an Answers object, which counts what came back and records
 * the thread it came on.
 */
#pragma once
// A headless engine with the local test network (fast, scripted units), the mediation ad
// controller on its persistent object and the ad manager in front of it.
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/MediationAdController.h"
#include "engine/core/GameObject.h"
#include "harness/GameHarness.h"
#include "packages/adsdk/AdNetwork.h"

namespace adtest {

inline adsdk::TestAdUnit Unit(std::string id, adsdk::AdKind kind, float latency, float watch,
                              adsdk::UserBehaviour behaviour = adsdk::UserBehaviour::WatchToEnd) {
    adsdk::TestAdUnit u;
    u.unitId = std::move(id);
    u.kind = kind;
    u.loadLatency = latency;
    u.watchSeconds = watch;
    u.closeAfterSeconds = 1.0f;
    u.behaviour = behaviour;
    return u;
}

// The unit ids of the test settings in content.
inline const char* kSplash = "test-splash";
inline const char* kRewarded = "test-rewarded-video";
inline const char* kFullScreen = "test-fullscreen-video";

inline adsdk::TestNetworkConfig FastNetwork() {
    adsdk::TestNetworkConfig c;
    c.seed = 5;
    c.units = {Unit(kSplash, adsdk::AdKind::Splash, 0.2f, 2.0f),
               Unit(kRewarded, adsdk::AdKind::RewardedVideo, 0.5f, 10.0f),
               Unit(kFullScreen, adsdk::AdKind::FullScreenVideo, 0.5f, 5.0f)};
    return c;
}

// What a caller of the manager was told, and on which thread.
struct Answers {
    // The callbacks below capture this object by pointer, so it must stay in place and outlive any
    // answer that can still arrive.
    int suc = 0, skip = 0, fail = 0;
    std::string failMessage;
    std::vector<std::thread::id> threads;

    int total() const { return suc + skip + fail; }
    game::AdManager::Action OnSuc() {
        return [this] { ++suc, threads.push_back(std::this_thread::get_id()); };
    }
    game::AdManager::Action OnSkip() {
        return [this] { ++skip, threads.push_back(std::this_thread::get_id()); };
    }
    game::AdManager::FailAction OnFail() {
        return [this](const std::string& m) {
            ++fail, failMessage = m, threads.push_back(std::this_thread::get_id());
        };
    }
};

class AdTest : public ::testing::Test {
protected:
    void SetUp() override { Boot(FastNetwork()); }
    // The manager goes first, while the engine and the controller it was given still exist.
    void TearDown() override {
        manager.reset();
        harness.reset();
    }

    // The network is installed from the harness's setup callback, and the controller and the
    // manager are created once the harness stands.
    void Boot(adsdk::TestNetworkConfig network) {
        harness = std::make_unique<engine::test::Harness>(engine::test::GameHarnessOptions(
            [network](engine::Engine& e) { adsdk::InstallTestNetwork(e, network); }));
        mainThread = std::this_thread::get_id();
        engine::GameObject* go = engine::GameObject::Create("AdController");
        controller = go->AddComponent<game::MediationAdController>();
        controller->onSplashEnd = [this] { ++splashEnds; };
        manager = std::make_unique<game::AdManager>();
    }
    void Init() { manager->Init({controller}); }
    // Splash over and both videos loaded.
    void StartAndLoad() {
        // Six seconds cover the splash (0.2 s to load, 2 s on screen) and the 0.5 s load of each
        // video. A failed ASSERT leaves only this helper, and the calling test runs on.
        Init();
        harness->StepSeconds(6);
        ASSERT_TRUE(manager->isVideoReady());
        ASSERT_TRUE(manager->isInterstitialReady());
    }
    // Starts from the FastNetwork defaults, not from the unit's present settings, so a second
    // change to the same unit drops the first one.
    void Update(const char* unitId, adsdk::AdKind kind, auto change) {
        adsdk::TestAdUnit u;
        for (auto& x : FastNetwork().units)
            if (x.unitId == unitId) u = x;
        u.kind = kind;
        change(u);
        adsdk::AdNetwork::UpdateUnit(u);
    }
    // True when nothing was answered at all, so tests check the counts as well.
    bool AllOnMainThread(const Answers& a) const {
        for (auto t : a.threads)
            if (t != mainThread) return false;
        return true;
    }

    std::unique_ptr<engine::test::Harness> harness;
    // Owned by its game object in the engine, so the pointer is no longer valid once the harness
    // is gone.
    game::MediationAdController* controller = nullptr;
    std::unique_ptr<game::AdManager> manager;
    // Counts calls, not splashes: one splash can report its end twice, as the overlay tests
    // expect.
    int splashEnds = 0;
    std::thread::id mainThread;
};

}  // namespace adtest
