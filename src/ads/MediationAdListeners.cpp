/*
 * Turns ad-network events into calls on the MediationAdController, or into a log line where
 * nothing else has to happen. Controller calls go through With, which locks the weak handle first,
 * so an event that arrives after the controller is gone does not reach it. Splash events take a
 * detour through OnMain, which posts the call to the main-thread queue; rewarded and full-screen
 * events call With directly on the thread that delivered them. A loaded splash ad is shown from
 * here with a new interaction listener, while cached rewarded and full-screen ads are handed to
 * the controller.
 */
#include "ads/MediationAdListeners.h"

#include "ads/MainThreadQueue.h"
#include "base/GameDebug.h"
#include "packages/adsdk/AdNetwork.h"

namespace game {
namespace {

// Runs f with the controller now, on this thread, if it still exists.
template <class F>
void With(const MediationAdController::Handle& example, F&& f) {
    // The handle locks to a pointer that itself leads to the controller, hence the double
    // dereference. f has finished before With returns, so callers may capture their arguments by
    // reference.
    if (auto self = example.lock()) f(**self);
}

// Splash events start the game: they go to the main thread first.
template <class F>
void OnMain(const MediationAdController::Handle& example, F f) {
    // The handle and f are copied into the task because the listener and the event's arguments may
    // be gone when the queue runs it. The handle is locked then, not at posting, so a controller
    // destroyed in between is skipped. Lambdas passed here must therefore capture by value.
    MainThreadQueue::Post([example, f] { With(example, f); });
}

void Note(const char* what) {
    GameDebug::Log(what);
}

}  // namespace

void SplashAdListener::OnSplashLoadFail(int code, const std::string& message) {
    // The text is formatted inside the task, so code and message are copied; if the controller is
    // gone by then, neither the log line nor the end call happens.
    OnMain(example, [code, message](MediationAdController& c) {
        GameDebug::Log(fmt::format("splash ad failed to load: {} {}", code, message));
        c.HandleSplashEnd();
    });
}

void SplashAdListener::OnSplashAdLoad(std::shared_ptr<adsdk::SplashAd> ad) {
    // The shared pointer in the capture keeps the ad alive until the main thread shows it. The
    // interaction listener gets its own handle from the controller, so it does not depend on this
    // listener's lifetime.
    OnMain(example, [ad](MediationAdController& c) {
        MediationAdController::Handle h = c.handle();
        ad->Show(std::make_shared<SplashAdInteractionListener>(h));
    });
}

void SplashAdListener::OnSplashLoadTimeout() {
    OnMain(example, [](MediationAdController& c) { c.HandleSplashEnd(); });
}

// Logging needs no controller, so this runs directly on the delivering thread.
void SplashAdInteractionListener::OnAdShow() {
    Note("splash ad shown");
}
void SplashAdInteractionListener::OnAdClicked() {
    Note("splash ad clicked");
}
void SplashAdInteractionListener::OnAdSkip() {
    // Skip, time over, close and both failure events end in the same HandleSplashEnd call. Repeats
    // are not filtered here: a skip followed by a close posts it twice.
    OnMain(example, [](MediationAdController& c) { c.HandleSplashEnd(); });
}
void SplashAdInteractionListener::OnAdTimeOver() {
    OnMain(example, [](MediationAdController& c) { c.HandleSplashEnd(); });
}
void SplashAdInteractionListener::OnAdClose() {
    OnMain(example, [](MediationAdController& c) { c.HandleSplashEnd(); });
}
void SplashAdInteractionListener::OnWaterfallFillFail() {
    OnMain(example, [](MediationAdController& c) { c.HandleSplashEnd(); });
}
void SplashAdInteractionListener::OnShowFail(const std::string&) {
    OnMain(example, [](MediationAdController& c) { c.HandleSplashEnd(); });
}

// Load results come on the main thread already.
void RewardVideoAdListener::OnError(int, const std::string& message) {
    With(example, [&](MediationAdController& c) { c.HandleRewardedAdFailedToLoad(message); });
}
// Only logged, because the ad is handed to the controller later, in OnRewardVideoCached.
void RewardVideoAdListener::OnRewardVideoAdLoad(std::shared_ptr<adsdk::RewardVideoAd>) {
    Note("rewarded video loaded");
}
void RewardVideoAdListener::OnRewardVideoCached(std::shared_ptr<adsdk::RewardVideoAd> ad) {
    With(example, [&](MediationAdController& c) { c.HandleRewardedAdLoaded(ad); });
}

// Show, close and reward events: on the network's thread, forwarded unchanged.
void RewardAdInteractionListener::OnAdShow() {
    Note("rewarded video shown");
}
void RewardAdInteractionListener::OnAdVideoBarClick() {
    Note("rewarded video clicked");
}
void RewardAdInteractionListener::OnAdClose() {
    With(example, [](MediationAdController& c) { c.HandleRewardedAdClosed(); });
}
void RewardAdInteractionListener::OnVideoComplete() {
    With(example, [](MediationAdController& c) { c.HandleUserEarnedReward(); });
}
void RewardAdInteractionListener::OnVideoSkip() {
    Note("rewarded video skipped");
}
void RewardAdInteractionListener::OnVideoError() {
    With(example, [](MediationAdController& c) { c.HandleRewardedAdFailedToShow(); });
}
void RewardAdInteractionListener::OnRewardVerify(bool verified, int, const std::string&) {
    // The player watched the video: either verdict earns the reward.
    if (!verified) Note("rewarded video: the network did not verify the reward");
    With(example, [](MediationAdController& c) { c.HandleUserEarnedReward(); });
}
void RewardAdInteractionListener::OnRenderFail(int, const std::string&) {
    With(example, [](MediationAdController& c) { c.HandleRewardedAdFailedToShow(); });
}
void RewardAdInteractionListener::OnWaterfallFillFail() {
    Note("rewarded video waterfall fill failed");
}
// A show that fails never closes: answer it now rather than leave the caller waiting.
void RewardAdInteractionListener::OnShowFail(int, const std::string&) {
    With(example, [](MediationAdController& c) { c.HandleRewardedAdFailedToShow(); });
}

void FullScreenVideoAdCallback::OnError(int, const std::string& message) {
    With(example, [&](MediationAdController& c) { c.HandleOnInterstitialAdFailedToLoad(message); });
}
void FullScreenVideoAdCallback::OnFullScreenVideoAdLoad(std::shared_ptr<adsdk::FullScreenVideoAd>) {
    Note("full-screen video loaded");
}
void FullScreenVideoAdCallback::OnFullScreenVideoCached(std::shared_ptr<adsdk::FullScreenVideoAd> ad) {
    With(example, [&](MediationAdController& c) { c.HandleOnInterstitialAdLoaded(ad); });
}

void FullScreenVideoAdInteractionCallback::OnAdShow() {
    Note("full-screen video shown");
}
void FullScreenVideoAdInteractionCallback::OnAdVideoBarClick() {
    Note("full-screen video clicked");
}
void FullScreenVideoAdInteractionCallback::OnAdClose() {
    With(example, [](MediationAdController& c) { c.HandleOnInterstitialAdClosed(); });
}
void FullScreenVideoAdInteractionCallback::OnVideoComplete() {
    With(example, [](MediationAdController& c) { c.HandleOnInterstitialAdComplete(); });
}
void FullScreenVideoAdInteractionCallback::OnSkippedVideo() {
    // A skip counts as a close; if the network also sends OnAdClose, the controller's handler runs
    // twice.
    With(example, [](MediationAdController& c) { c.HandleOnInterstitialAdClosed(); });
}
void FullScreenVideoAdInteractionCallback::OnVideoError() {
    With(example, [](MediationAdController& c) { c.HandleOnInterstitialAdFailedToShow("video error"); });
}
void FullScreenVideoAdInteractionCallback::OnRenderFail(int, const std::string& message) {
    With(example, [&](MediationAdController& c) { c.HandleOnInterstitialAdFailedToShow(message); });
}
void FullScreenVideoAdInteractionCallback::OnShowFail(int, const std::string& message) {
    With(example, [&](MediationAdController& c) { c.HandleOnInterstitialAdFailedToShow(message); });
}
void FullScreenVideoAdInteractionCallback::OnWaterfallFillFail() {
    With(example,
         [](MediationAdController& c) { c.HandleOnInterstitialAdFailedToShow("waterfall fill failed"); });
}

}  // namespace game
