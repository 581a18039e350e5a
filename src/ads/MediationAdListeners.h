/*
 * Declares three pairs of listeners, one pair for each ad kind: splash, rewarded and full-screen
 * video. In each pair one class receives the load results and the other receives what happens once
 * the ad is to be shown. The network calls the overrides through the adsdk base classes, and their
 * definitions log the event or pass it to the controller. The handle is the only state these
 * classes add, so a listener can outlive the controller without keeping it alive.
 */
#pragma once
// The network's listener objects: each holds the controller weakly ("example") and forwards.
#include "ads/MediationAdController.h"
#include "packages/adsdk/AdListeners.h"

namespace game {

// The base has the same name in another namespace, so its qualifier must stay. A loaded ad leads
// to a SplashAdInteractionListener; a failure or timeout ends the splash.
class SplashAdListener : public adsdk::SplashAdListener {
public:
    // Inside the initializer's parentheses, example means the parameter, which hides the member
    // being initialised.
    explicit SplashAdListener(MediationAdController::Handle example) : example(std::move(example)) {}
    void OnSplashLoadFail(int code, const std::string& message) override;
    void OnSplashAdLoad(std::shared_ptr<adsdk::SplashAd> ad) override;
    void OnSplashLoadTimeout() override;
    MediationAdController::Handle example;
};

class SplashAdInteractionListener : public adsdk::SplashAdInteractionListener {
public:
    explicit SplashAdInteractionListener(MediationAdController::Handle example)
        : example(std::move(example)) {}
    void OnAdShow() override;
    void OnAdClicked() override;
    void OnAdSkip() override;
    void OnAdTimeOver() override;
    void OnAdClose() override;
    void OnWaterfallFillFail() override;
    void OnShowFail(const std::string& message) override;
    MediationAdController::Handle example;
};

class RewardVideoAdListener : public adsdk::RewardVideoAdListener {
public:
    explicit RewardVideoAdListener(MediationAdController::Handle example) : example(std::move(example)) {}
    void OnError(int code, const std::string& message) override;
    void OnRewardVideoAdLoad(std::shared_ptr<adsdk::RewardVideoAd> ad) override;
    void OnRewardVideoCached(std::shared_ptr<adsdk::RewardVideoAd> ad) override;
    MediationAdController::Handle example;
};

// Close, reward and failed show reach three separate controller handlers. A skip is only logged,
// so by itself it neither rewards nor closes.
class RewardAdInteractionListener : public adsdk::RewardAdInteractionListener {
public:
    explicit RewardAdInteractionListener(MediationAdController::Handle example)
        : example(std::move(example)) {}
    void OnAdShow() override;
    void OnAdVideoBarClick() override;
    void OnAdClose() override;
    void OnVideoComplete() override;
    void OnVideoSkip() override;
    void OnVideoError() override;
    void OnRewardVerify(bool verified, int amount, const std::string& name) override;
    void OnRenderFail(int code, const std::string& message) override;
    void OnWaterfallFillFail() override;
    void OnShowFail(int code, const std::string& message) override;
    MediationAdController::Handle example;
};

// Feeds the controller's interstitial handlers: a full-screen video is what the controller calls
// an interstitial.
class FullScreenVideoAdCallback : public adsdk::FullScreenVideoAdListener {
public:
    explicit FullScreenVideoAdCallback(MediationAdController::Handle example) : example(std::move(example)) {}
    void OnError(int code, const std::string& message) override;
    void OnFullScreenVideoAdLoad(std::shared_ptr<adsdk::FullScreenVideoAd> ad) override;
    void OnFullScreenVideoCached(std::shared_ptr<adsdk::FullScreenVideoAd> ad) override;
    MediationAdController::Handle example;
};

// Failures to show pass a text to the controller: the network's message where the event carries
// one, a fixed string otherwise.
class FullScreenVideoAdInteractionCallback : public adsdk::FullScreenVideoAdInteractionListener {
public:
    explicit FullScreenVideoAdInteractionCallback(MediationAdController::Handle example)
        : example(std::move(example)) {}
    void OnAdShow() override;
    void OnAdVideoBarClick() override;
    void OnAdClose() override;
    void OnVideoComplete() override;
    void OnSkippedVideo() override;
    void OnVideoError() override;
    void OnRenderFail(int code, const std::string& message) override;
    void OnShowFail(int code, const std::string& message) override;
    void OnWaterfallFillFail() override;
    MediationAdController::Handle example;
};

}  // namespace game
