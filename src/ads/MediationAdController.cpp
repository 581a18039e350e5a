/*
 * Connects the game's ad requests to the ad network and turns the network's answers into callback
 * events. Awake loads the settings and makes sure a network is running; Init then requests the
 * splash, whose end starts the game and schedules the first video and interstitial loads. Each
 * load passes a listener built from a weak handle; when an ad arrives, its handler stores it,
 * raises the loaded flag and fires the matching slot. Showing uses the stored ad up, so the next
 * show needs a new load.
 */
#include "ads/MediationAdController.h"

#include <fstream>

#include "ads/MainThreadQueue.h"
#include "ads/MediationAdListeners.h"
#include "base/DoActionDelay.h"
#include "base/GameDebug.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "packages/adsdk/AdNetwork.h"
#include "packages/adsdk/TestAdShowcase.h"

namespace game {
namespace {

constexpr int kAcceptedWidth = 1080;
constexpr int kAcceptedHeight = 1920;

// A stable id of this device for the network's reward reports.
std::string DeviceUniqueIdentifier() {
    std::ifstream in("/etc/machine-id");
    std::string id;
    // Reading with >> stops at white space, so the file's line end stays out of the id. Where the
    // file is absent or empty, the fixed text keeps userId from being empty.
    if (in >> id && !id.empty()) return id;
    return "unknown-device";
}

}  // namespace

// m_Self owns a small cell holding this pointer, not the component itself; handle() gives out weak
// references to the cell, which do not keep the component alive.
MediationAdController::MediationAdController() : m_Self(std::make_shared<MediationAdController*>(this)) {}

MediationAdController::~MediationAdController() = default;

void MediationAdController::Awake() {
    engine::Object::DontDestroyOnLoad(gameObject());
    // Read before the network check below, because the test network is set up from these settings.
    m_Settings = AdSettings::Load();
    MainThreadQueue::Install(engine::Engine::Get());
    // Desktop and tests: the local test network stands in for the phone SDK.
    if (!adsdk::AdNetwork::running())
        adsdk::InstallTestNetwork(engine::Engine::Get(), m_Settings.testNetwork);
}

void MediationAdController::OnDestroy() {
    // From here on lock() on a handle gives null, so the delayed loads of HandleSplashEnd return
    // without touching the component.
    m_Self.reset();
}

MediationAdController::AdType MediationAdController::curAdType() const {
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::Android:
            return AdType::Android;
        case engine::RuntimePlatform::IPhonePlayer:
            return AdType::IOS;
        default:
            break;
    }
    // Logged on each call, and the unit id getters all end up here, so on desktop the one log line
    // in Init brings three of these with it.
    GameDebug::Log(
        fmt::format("ad current unsupport platform:{}", static_cast<int>(engine::Application::platform())));
    return AdType::Test;
}

const AdPlatformIds& MediationAdController::ids() const {
    switch (curAdType()) {
        case AdType::Android:
            return m_Settings.android;
        case AdType::IOS:
            return m_Settings.ios;
        case AdType::Test:
            break;
    }
    return m_Settings.test;
}

void MediationAdController::Init() {
    GameDebug::Log(fmt::format("ad units: rewarded '{}', interstitial '{}', splash '{}'", rewardedUnitId(),
                               interstitialUnitId(), splashUnitId()));
    LoadSplashAd();
}

// ---- splash ----

void MediationAdController::LoadSplashAd() {
    adsdk::AdSlot slot;
    slot.unitId = splashUnitId();
    slot.expressAd = true;
    slot.acceptedWidth = kAcceptedWidth;
    slot.acceptedHeight = kAcceptedHeight;
    // Puts the fallback ids in place before the request goes out.
    SetSplashUserData();
    adsdk::AdNetwork::LoadSplashAd(slot, std::make_shared<SplashAdListener>(handle()), 3.0f);
}

void MediationAdController::SetSplashUserData() {
    adsdk::AdNetwork::SetSplashFallback(ids().splashFallbackAppId, ids().splashFallbackUnitId);
}

// May run several times (skip then close); the game's begin step ignores repeats.
void MediationAdController::HandleSplashEnd() {
    if (onSplashEnd) engine::GuardedCall(onSplashEnd);
    LoadBanner();
    Handle weak = handle();
    // The loads are staggered: the video about 1 s after the splash ends, the interstitial about 2
    // s after. Each step locks the handle anew, as the component may be destroyed during either
    // wait.
    DoActionDelay::DelayAction(1.0f, [weak] {
        auto self = weak.lock();
        if (!self) return;
        (*self)->LoadVideoAd();
        DoActionDelay::DelayAction(1.0f, [weak] {
            if (auto again = weak.lock()) (*again)->LoadInterstitialAd();
        });
    });
}

// ---- rewarded video ----

void MediationAdController::LoadVideoAd() {
    adsdk::AdSlot slot;
    slot.unitId = rewardedUnitId();
    slot.acceptedWidth = kAcceptedWidth;
    slot.acceptedHeight = kAcceptedHeight;
    slot.rewardName = "金币";
    slot.rewardAmount = 3;
    slot.userId = DeviceUniqueIdentifier();
    slot.mediaExtra = "media_extra";
    slot.expressAd = true;
    slot.muted = adsdk::AdNetwork::GetVideoOption(true).muted;
    adsdk::AdNetwork::LoadRewardVideoAd(slot, std::make_shared<RewardVideoAdListener>(handle()));
}

void MediationAdController::PlayVideoAd() {
    // The failure event goes out even though nothing was shown, so the requester still gets an
    // answer.
    if (!m_VideoLoaded.load() || !m_RewardAd) {
        GameDebug::Log("rewarded video not loaded");
        HandleRewardedAdFailedToShow();
        return;
    }
    auto ad = std::move(m_RewardAd);
    // Cleared before the show: a load that finishes once the show has begun raises the flag again,
    // and clearing it afterwards would hide that new ad.
    m_VideoLoaded = false;
    ad->ShowRewardVideoAd(std::make_shared<RewardAdInteractionListener>(handle()));
}

void MediationAdController::HandleRewardedAdLoaded(std::shared_ptr<adsdk::RewardVideoAd> ad) {
    m_RewardAd = std::move(ad);
    m_VideoLoaded = true;
    m_VideoClosed = false;
    // Left over from an earlier rewarded video, this flag would make the next one count as earned
    // even when closed early.
    m_VideoSuc = false;
    Fire(AdCallback::onVideoAdLoaded, "");
}

void MediationAdController::HandleRewardedAdFailedToLoad(const std::string& error) {
    Fire(AdCallback::onVideoAdFailedToLoad, error);
}

void MediationAdController::HandleRewardedAdOpening() {
    Fire(AdCallback::onVideoAdOpening);
}

// May run on the network's thread, and the log is the main thread's: the line goes there.
void MediationAdController::HandleRewardedAdFailedToShow() {
    MainThreadQueue::Post(
        [] { GameDebug::LogError("Rewarded video ad not validated, or no response from server"); });
    Fire(AdCallback::onVideoAdFailedToShow, "");
}

void MediationAdController::HandleUserEarnedReward() {
    m_VideoSuc = true;
}

// The reward is delivered when the video closes, never before.
void MediationAdController::HandleRewardedAdClosed() {
    // Earned and then closed fires onVideoPlaySuc alone; closed without the reward fires
    // onVideoAdClosed alone. One close thus gives one event, which the receiver can take as the
    // outcome.
    if (m_VideoSuc.load()) {
        Fire(AdCallback::onVideoPlaySuc, "");
    } else {
        m_VideoClosed = true;
        Fire(AdCallback::onVideoAdClosed);
    }
}

// ---- interstitial (the network's full-screen video) ----

void MediationAdController::LoadInterstitialAd() {
    adsdk::AdSlot slot;
    slot.unitId = interstitialUnitId();
    slot.expressAd = true;
    slot.acceptedWidth = kAcceptedWidth;
    slot.acceptedHeight = kAcceptedHeight;
    slot.muted = adsdk::AdNetwork::GetVideoOption(false).muted;
    adsdk::AdNetwork::LoadFullScreenVideoAd(slot, std::make_shared<FullScreenVideoAdCallback>(handle()));
}

void MediationAdController::ShowInterstitialAd() {
    if (!m_InerstitialLoaded.load() || !m_FullScreenAd) {
        GameDebug::Log("full-screen video not loaded");
        HandleOnInterstitialAdFailedToShow("广告尚未加载好，请稍后再尝试");
        return;
    }
    auto ad = std::move(m_FullScreenAd);
    m_InerstitialLoaded = false;
    ad->ShowFullScreenVideo(std::make_shared<FullScreenVideoAdInteractionCallback>(handle()),
                            adsdk::AdShowSceneInfo{0, "custom info"});
}

void MediationAdController::HandleOnInterstitialAdFailedToShow(const std::string& error) {
    Fire(AdCallback::onInterstitialAdFail, error);
}

void MediationAdController::HandleOnInterstitialAdLoaded(std::shared_ptr<adsdk::FullScreenVideoAd> ad) {
    m_FullScreenAd = std::move(ad);
    // Raised after the ad is stored, so IsInterstitialReady does not turn true before there is an
    // ad to show.
    m_InerstitialLoaded = true;
    Fire(AdCallback::onInterstitialAdLoaded, "");
}

void MediationAdController::HandleOnInterstitialAdFailedToLoad(const std::string& error) {
    Fire(AdCallback::onInterstitialAdFailedToLoad, error);
}

void MediationAdController::HandleOnInterstitialAdOpened() {
    Fire(AdCallback::onInterstitialAdOpening, "");
}
// Unlike the rewarded video, completion and close go out as separate events with no flag joining
// them; settling on one answer is left to the receiver.
void MediationAdController::HandleOnInterstitialAdComplete() {
    Fire(AdCallback::onInterstitialAdSuc, "");
}
void MediationAdController::HandleOnInterstitialAdClosed() {
    Fire(AdCallback::onInterstitialAdClosed, "");
}

// ---- banner: accepted, not shown ----

void MediationAdController::LoadBanner() {
    // Nothing is requested from the network and no banner event is fired here, so a caller must
    // not wait for one.
    GameDebug::Log("banner requested; banners are not shown");
}
void MediationAdController::HideBanner() {
    GameDebug::Log("banner hidden");
}
void MediationAdController::HandleOnBannerAdLoaded() {
    Fire(AdCallback::onBannerAdLoaded, "");
}
void MediationAdController::HandleOnBannerAdFailedToLoad(const std::string& error) {
    Fire(AdCallback::onBannerAdFailedToLoad, error);
}
void MediationAdController::HandleOnBannerAdOpened() {
    Fire(AdCallback::onBannerAdOpening, "");
}

}  // namespace game
