#pragma once
// One advertising source behind the ad manager. Its event callbacks are slots that the
// manager fills on the main thread and the source fires from whatever thread its SDK reports
// on, so the slots are guarded; receivers hand the events to the main thread themselves.
#include <array>
#include <functional>
#include <mutex>
#include <string>

namespace game {

enum class AdCallback {
    onBannerAdLoaded,
    onBannerAdFailedToLoad,
    onBannerShowSuc,
    onBannerShowFailed,
    onBannerAdOpening,
    onBannerAdClosed,
    onBannerAdLeavingApplication,
    onInterstitialAdLoaded,
    onInterstitialAdFailedToLoad,
    onInterstitialAdSuc,
    onInterstitialAdFail,
    onInterstitialAdOpening,
    onInterstitialAdClosed,
    onInterstitialAdLeavingApplication,
    onVideoAdLoaded,
    onVideoAdFailedToLoad,
    onVideoAdOpening,  // no message
    onVideoAdFailedToShow,
    onVideoPlaySuc,   // the reward was earned
    onVideoAdClosed,  // no message
    Count,
};

class AdController {
public:
    using Callback = std::function<void(const std::string&)>;

    virtual ~AdController() = default;

    virtual void Init() = 0;
    virtual void LoadVideoAd() = 0;
    virtual void PlayVideoAd() = 0;
    virtual void LoadInterstitialAd() = 0;
    virtual void ShowInterstitialAd() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void LoadBanner() = 0;
    virtual void Release() = 0;
    virtual bool IsVideoReady() const = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ReleaseBannerEvent() = 0;
    virtual void ReleaseInterstitialEvent() = 0;
    virtual void ReleaseVideoEvent() = 0;

    void SetCallback(AdCallback slot, Callback callback);
    Callback GetCallback(AdCallback slot) const;

protected:
    // Calls the slot if set; safe from any thread.
    void Fire(AdCallback slot, const std::string& message = "") const;
    void ClearCallbacks(AdCallback first, AdCallback last);

private:
    mutable std::mutex m_CallbackMutex;
    std::array<Callback, static_cast<size_t>(AdCallback::Count)> m_Callbacks;
};

}  // namespace game
