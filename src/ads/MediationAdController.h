#pragma once
// The game's one ad controller: drives the ad network. At start-up it shows a splash ad and,
// when the splash is over, lets the game begin; it loads and shows rewarded videos, uses the
// network's full-screen video as the interstitial, and accepts banners without showing them.
// Video events go out through the callback slots unchanged, on the network's thread; the ad
// manager hands them to the main thread. Splash events are handed over here, since they
// start the game.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "ads/AdController.h"
#include "ads/AdSettings.h"
#include "engine/core/Behaviour.h"

namespace adsdk {
class RewardVideoAd;
class FullScreenVideoAd;
}  // namespace adsdk

namespace game {

class MediationAdController : public engine::Behaviour, public AdController {
    LS_COMPONENT(MediationAdController, Behaviour)

    enum class AdType { Test = 0, Android = 1, IOS = 2 };
    static constexpr int SPLASH_TIME_OUT = 3000;  // milliseconds; the request passes 3 s

    // The game's begin step (called on the main thread each time the splash ends; it
    // ignores repeats itself).
    std::function<void()> onSplashEnd;

    MediationAdController();
    ~MediationAdController() override;

    AdType curAdType() const;
    const AdPlatformIds& ids() const;
    std::string bannerUnitId() const { return ids().bannerUnitId; }
    std::string interstitialUnitId() const { return ids().interstitialUnitId; }
    std::string rewardedUnitId() const { return ids().rewardedUnitId; }
    std::string splashUnitId() const { return ids().splashUnitId; }
    // Replaces the settings read from content (tests, other builds); before Init.
    void SetSettings(AdSettings settings) { m_Settings = std::move(settings); }
    const AdSettings& settings() const { return m_Settings; }

    void Awake() override;
    void OnDestroy() override;

    // AdController
    void Init() override;
    void LoadVideoAd() override;
    void PlayVideoAd() override;
    void LoadInterstitialAd() override;
    void ShowInterstitialAd() override;
    void ShowBanner() override {}
    void HideBanner() override;
    void LoadBanner() override;
    void Release() override {}
    bool IsVideoReady() const override { return m_VideoLoaded.load(); }
    bool IsInterstitialReady() const override { return m_InerstitialLoaded.load(); }
    void ReleaseBannerEvent() override {}
    void ReleaseInterstitialEvent() override {}
    void ReleaseVideoEvent() override {}

    void LoadSplashAd();
    void SetSplashUserData();
    void HandleSplashEnd();

    void HandleRewardedAdLoaded(std::shared_ptr<adsdk::RewardVideoAd> ad);
    void HandleRewardedAdFailedToLoad(const std::string& error);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow();
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward();
    void HandleOnInterstitialAdFailedToShow(const std::string& error);
    void HandleOnInterstitialAdLoaded(std::shared_ptr<adsdk::FullScreenVideoAd> ad);
    void HandleOnInterstitialAdFailedToLoad(const std::string& error);
    void HandleOnInterstitialAdOpened();
    void HandleOnInterstitialAdComplete();
    void HandleOnInterstitialAdClosed();
    void HandleOnBannerAdLoaded();
    void HandleOnBannerAdFailedToLoad(const std::string& error);
    void HandleOnBannerAdOpened();

    // The weak handle the network's listeners hold ("example").
    using Handle = std::weak_ptr<MediationAdController*>;
    Handle handle() const { return m_Self; }

private:
    AdSettings m_Settings;
    std::shared_ptr<MediationAdController*> m_Self;
    std::atomic<bool> m_VideoLoaded{false};
    std::atomic<bool> m_VideoClosed{false};
    std::atomic<bool> m_VideoSuc{false};
    std::atomic<bool> m_InerstitialLoaded{false};
    std::shared_ptr<adsdk::RewardVideoAd> m_RewardAd;          // main thread
    std::shared_ptr<adsdk::FullScreenVideoAd> m_FullScreenAd;  // main thread
};

}  // namespace game
