#pragma once
// The one way the game shows advertisements. It rotates among its ad controllers per kind
// and turns their many events into exactly one answer per request: success, skip (closed
// without reward) or failure. Controllers may report on any thread; every event is handed
// to the main thread before the manager acts on it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdController.h"

namespace game {

class AdManager {
public:
    using Action = std::function<void()>;
    using FailAction = std::function<void(const std::string&)>;

    static constexpr int NotInitIndex = -1;
    static constexpr const char* BannerIndexKey = "BannerAdIndex";

    // Seconds of real time after which a video request without a result is answered with a
    // failure and abandoned.
    float videoTimeOutSec = 30;

    AdManager();
    ~AdManager();
    AdManager(const AdManager&) = delete;
    AdManager& operator=(const AdManager&) = delete;

    // Once. The controllers must outlive the manager.
    void Init(std::vector<AdController*> adControllers);

    void PlayVideoAd(Action onSuc, Action onSkip, FailAction onFail);
    void ShowInterstitialAd(Action onSuc, Action onSkip, FailAction onFail);
    void LoadVideoAd();
    void LoadInterstitialAd();
    void ShowBanner();
    void HideBanner();
    void Release();

    bool isVideoReady() const;
    bool isInterstitialReady() const;
    int curBannerIndex() const;
    void SetCurBannerIndex(int index);
    int curVideoIndex() const { return m_CurVideoIndex; }
    int curInterstitialIndex() const { return m_CurInterstitialIndex; }

    // Event receivers, on the main thread.
    void OnVideoAdLoaded(const std::string& msg);
    void OnVideoAdFailedToLoad(const std::string& msg);
    void OnVideoAdOpening(const std::string& msg);
    void OnVideoAdFailedToShow(const std::string& msg);
    void OnVideoAdClosed(const std::string& msg);
    void OnVideoAdUserEarnedReward(const std::string& msg);
    void OnInterstitialAdLoaded(const std::string& msg);
    void OnInterstitialAdFailedToLoad(const std::string& msg);
    void OnInterstitialAdSuc(const std::string& msg);
    void OnInterstitialAdFailedToShow(const std::string& msg);
    void OnInterstitialAdOpened(const std::string& msg);
    void OnInterstitialAdClosed(const std::string& msg);
    void OnInterstitialAdLeavingApplication(const std::string& msg);
    void OnBannerAdLoaded(const std::string& msg);
    void OnBannerAdFailedToLoad(const std::string& msg);
    void OnBannerAdShown(const std::string& msg);
    void OnBannerAdFailedToShow(const std::string& msg);
    void OnBannerAdOpened(const std::string& msg);
    void OnBannerAdClosed(const std::string& msg);
    void OnBannerAdLeavingApplication(const std::string& msg);

private:
    using Receiver = void (AdManager::*)(const std::string&);
    // A slot callback that posts the event to the main thread, where it reaches this manager
    // if it still exists.
    AdController::Callback HandOver(Receiver receiver);
    bool ValidIndex(int index) const {
        return index >= 0 && index < static_cast<int>(m_AdControllers.size());
    }
    void NextVideoController();
    void NextInterstitialController();
    void NextBannerController();
    void OnVideoTimeOut(int request);
    void ClearVideoAnswers();
    void ClearInterstitialAnswers();

    std::vector<AdController*> m_AdControllers;
    int m_CurVideoIndex = NotInitIndex;
    int m_CurInterstitialIndex = NotInitIndex;

    FailAction m_OnVideoPlayFailed;
    Action m_OnVideoClosed;
    Action m_OnVideoPlaySuc;
    // The success answer of a request that timed out: a watched video still pays, once.
    Action m_LateVideoReward;
    bool m_GetVideoRes = false;
    double m_BeginPlayVideoTime = 0;
    int m_VideoRequest = 0;

    FailAction m_OnInterstitialPlayFailed;
    Action m_OnInterstitialClosed;
    Action m_OnInterstitialPlaySuc;
    bool m_ShowInterititialSuc = false;

    std::shared_ptr<AdManager*> m_Self;
};

}  // namespace game
