/*
 * Declares the interfaces an app implements to hear from the ad network. Each video or splash
 * format has two: a load listener, which is handed the ad or told why there is none, and an
 * interaction listener for what happens once the ad is shown. Banners have a load listener only.
 * Apart from the destructors all methods are pure virtual, so an implementer must define each one,
 * even those it ignores.
 */
#pragma once
// The network's callback interfaces. Load results of rewarded and full-screen videos arrive on
// the main thread (the network's main-thread dispatcher); splash events and every show,
// close and reward event arrive on the network's own thread, as a phone SDK reports them.
#include <memory>
#include <string>

namespace adsdk {

// Declarations are enough here, as the ads appear only inside shared_ptr parameters. Code that
// calls into an ad needs its full type.
class SplashAd;
class RewardVideoAd;
class FullScreenVideoAd;

class SplashAdListener {
public:
    // Virtual, so a listener can be deleted through a pointer to its interface.
    virtual ~SplashAdListener() = default;
    virtual void OnSplashLoadFail(int code, const std::string& message) = 0;
    virtual void OnSplashAdLoad(std::shared_ptr<SplashAd> ad) = 0;
    // A timeout has its own callback without code or message, so handling OnSplashLoadFail alone
    // misses it.
    virtual void OnSplashLoadTimeout() = 0;
};

// These calls come on the network's thread, so a handler must guard state it shares with the main
// thread or pass the work over.
class SplashAdInteractionListener {
public:
    virtual ~SplashAdInteractionListener() = default;
    virtual void OnAdShow() = 0;
    virtual void OnAdClicked() = 0;
    virtual void OnAdSkip() = 0;
    virtual void OnAdTimeOver() = 0;
    virtual void OnAdClose() = 0;
    virtual void OnWaterfallFillFail() = 0;
    virtual void OnShowFail(const std::string& message) = 0;
};

class RewardVideoAdListener {
public:
    virtual ~RewardVideoAdListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnRewardVideoAdLoad(std::shared_ptr<RewardVideoAd> ad) = 0;
    // Both this and the load callback hand over shared ownership; a listener that wants the ad
    // later keeps a copy of the pointer.
    virtual void OnRewardVideoCached(std::shared_ptr<RewardVideoAd> ad) = 0;
};

class RewardAdInteractionListener {
public:
    virtual ~RewardAdInteractionListener() = default;
    virtual void OnAdShow() = 0;
    virtual void OnAdVideoBarClick() = 0;
    virtual void OnAdClose() = 0;
    virtual void OnVideoComplete() = 0;
    virtual void OnVideoSkip() = 0;
    virtual void OnVideoError() = 0;
    // The call alone doesn't mean a reward is due: verified may be false and has to be tested
    // before anything is granted.
    virtual void OnRewardVerify(bool verified, int amount, const std::string& name) = 0;
    virtual void OnRenderFail(int code, const std::string& message) = 0;
    virtual void OnWaterfallFillFail() = 0;
    virtual void OnShowFail(int code, const std::string& message) = 0;
};

class FullScreenVideoAdListener {
public:
    virtual ~FullScreenVideoAdListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnFullScreenVideoAdLoad(std::shared_ptr<FullScreenVideoAd> ad) = 0;
    virtual void OnFullScreenVideoCached(std::shared_ptr<FullScreenVideoAd> ad) = 0;
};

// Close to the rewarded interface but not interchangeable with it: there is no reward callback,
// and the skip event is called OnSkippedVideo.
class FullScreenVideoAdInteractionListener {
public:
    virtual ~FullScreenVideoAdInteractionListener() = default;
    virtual void OnAdShow() = 0;
    virtual void OnAdVideoBarClick() = 0;
    virtual void OnAdClose() = 0;
    virtual void OnVideoComplete() = 0;
    virtual void OnSkippedVideo() = 0;
    virtual void OnVideoError() = 0;
    virtual void OnRenderFail(int code, const std::string& message) = 0;
    virtual void OnShowFail(int code, const std::string& message) = 0;
    virtual void OnWaterfallFillFail() = 0;
};

class BannerAdListener {
public:
    virtual ~BannerAdListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    // Carries no ad object, unlike the other load callbacks.
    virtual void OnBannerAdLoad() = 0;
};

}  // namespace adsdk
