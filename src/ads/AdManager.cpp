/*
 * Runs rewarded video, interstitial and banner ads over a list of controllers, with a current
 * index for each kind. A request stores the caller's answers and starts the current controller;
 * the controller's events come back through HandOver and the main-thread queue to the On...
 * methods, which give the answer and move on to the next controller, asking it to load. Init has
 * to come first, since it fills the list and picks the indices. The video and interstitial indices
 * live in memory, the banner index in Prefs.
 */
#include "ads/AdManager.h"

#include "ads/MainThreadQueue.h"
#include "base/DoActionDelay.h"
#include "base/GameDebug.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace game {

// m_Self is a liveness handle: callbacks hold weak pointers to it, and once the manager is
// destroyed their lock fails, so a late event is dropped instead of reaching a dead object.
AdManager::AdManager() : m_Self(std::make_shared<AdManager*>(this)) {
    if (engine::Engine::Exists()) MainThreadQueue::Install(engine::Engine::Get());
}

AdManager::~AdManager() = default;

// Wraps a member function as a callback that may be fired on any thread. The message is copied
// into the posted action, since the reference may be gone when that runs, and the manager is
// looked up only then, on the queue's side.
AdController::Callback AdManager::HandOver(Receiver receiver) {
    std::weak_ptr<AdManager*> weak = m_Self;
    return [weak, receiver](const std::string& msg) {
        MainThreadQueue::Post([weak, receiver, msg] {
            if (auto self = weak.lock()) ((*self)->*receiver)(msg);
        });
    };
}

// The controllers are held as raw pointers and not deleted here, so they must outlive their use by
// the manager.
void AdManager::Init(std::vector<AdController*> adControllers) {
    m_AdControllers = std::move(adControllers);
    for (AdController* c : m_AdControllers) {
        c->Init();
        c->SetCallback(AdCallback::onVideoAdLoaded, HandOver(&AdManager::OnVideoAdLoaded));
        c->SetCallback(AdCallback::onVideoAdFailedToLoad, HandOver(&AdManager::OnVideoAdFailedToLoad));
        c->SetCallback(AdCallback::onVideoAdOpening, HandOver(&AdManager::OnVideoAdOpening));
        c->SetCallback(AdCallback::onVideoAdFailedToShow, HandOver(&AdManager::OnVideoAdFailedToShow));
        c->SetCallback(AdCallback::onVideoAdClosed, HandOver(&AdManager::OnVideoAdClosed));
        c->SetCallback(AdCallback::onVideoPlaySuc, HandOver(&AdManager::OnVideoAdUserEarnedReward));
        c->SetCallback(AdCallback::onInterstitialAdLoaded, HandOver(&AdManager::OnInterstitialAdLoaded));
        c->SetCallback(AdCallback::onInterstitialAdFailedToLoad,
                       HandOver(&AdManager::OnInterstitialAdFailedToLoad));
        c->SetCallback(AdCallback::onInterstitialAdSuc, HandOver(&AdManager::OnInterstitialAdSuc));
        c->SetCallback(AdCallback::onInterstitialAdFail, HandOver(&AdManager::OnInterstitialAdFailedToShow));
        c->SetCallback(AdCallback::onInterstitialAdOpening, HandOver(&AdManager::OnInterstitialAdOpened));
        c->SetCallback(AdCallback::onInterstitialAdClosed, HandOver(&AdManager::OnInterstitialAdClosed));
        c->SetCallback(AdCallback::onInterstitialAdLeavingApplication,
                       HandOver(&AdManager::OnInterstitialAdLeavingApplication));
    }
    const int count = static_cast<int>(m_AdControllers.size());
    // Only an index not chosen yet is drawn, so a second Init keeps the current ones. The banner
    // index may already come from an earlier run.
    if (m_CurVideoIndex == NotInitIndex) m_CurVideoIndex = engine::Random::Range(0, count);
    if (m_CurInterstitialIndex == NotInitIndex) m_CurInterstitialIndex = engine::Random::Range(0, count);
    if (curBannerIndex() == NotInitIndex) SetCurBannerIndex(engine::Random::Range(0, count));
}

int AdManager::curBannerIndex() const {
    return engine::Prefs::GetInt(BannerIndexKey, NotInitIndex);
}
void AdManager::SetCurBannerIndex(int index) {
    engine::Prefs::SetInt(BannerIndexKey, index);
}

bool AdManager::isVideoReady() const {
    return ValidIndex(m_CurVideoIndex) &&
           m_AdControllers[static_cast<size_t>(m_CurVideoIndex)]->IsVideoReady();
}

bool AdManager::isInterstitialReady() const {
    return ValidIndex(m_CurInterstitialIndex) &&
           m_AdControllers[static_cast<size_t>(m_CurInterstitialIndex)]->IsInterstitialReady();
}

// ---- rewarded video ----

void AdManager::ClearVideoAnswers() {
    m_OnVideoPlaySuc = nullptr;
    m_OnVideoClosed = nullptr;
    m_OnVideoPlayFailed = nullptr;
}

// Starts one video request, replacing the answers of any before it. The success and skip answers
// are wrapped even when the caller passes none, so the stored functions are set and the null check
// happens inside.
void AdManager::PlayVideoAd(Action onSuc, Action onSkip, FailAction onFail) {
    m_GetVideoRes = false;
    m_BeginPlayVideoTime = engine::Time::realtimeSinceStartupAsDouble();
    // Numbers the request so its timeout can recognise it: if request 2 starts while the check of
    // request 1 is pending, that check compares 1 with 2 and does nothing.
    const int request = ++m_VideoRequest;
    // Success and skip run in the delayed-action pass; a failure is answered at once.
    m_OnVideoPlaySuc = [onSuc] {
        if (onSuc) DoActionDelay::DelayAction(0, onSuc);
    };
    m_OnVideoClosed = [onSkip] {
        if (onSkip) DoActionDelay::DelayAction(0, onSkip);
    };
    m_OnVideoPlayFailed = std::move(onFail);

    if (ValidIndex(m_CurVideoIndex)) {
        m_AdControllers[static_cast<size_t>(m_CurVideoIndex)]->PlayVideoAd();
    } else {
        GameDebug::LogError(fmt::format("out of range,m_CurVideoIndex:{}   m_AdControllers.Count:{}",
                                        m_CurVideoIndex, m_AdControllers.size()));
        // Moved out and the members cleared before the call, because the callback may start a new
        // request, whose answers a later clear would wipe.
        FailAction fail = std::move(m_OnVideoPlayFailed);
        ClearVideoAnswers();
        if (fail) fail("no ad");
    }
    std::weak_ptr<AdManager*> weak = m_Self;
    // The check is not cancelled when the ad finishes; OnVideoTimeOut sorts out the ones that no
    // longer matter.
    DoActionDelay::DelayAction(videoTimeOutSec, [weak, request] {
        if (auto self = weak.lock()) (*self)->OnVideoTimeOut(request);
    });
}

// Only the request this check belongs to, and on the real clock it was scheduled on, so a
// slowed game clock cannot keep a request open forever.
void AdManager::OnVideoTimeOut(int request) {
    if (request != m_VideoRequest || m_GetVideoRes) return;
    // The small margin absorbs rounding when the check runs right at the limit: with a limit of 30
    // s, 29.9999995 s elapsed still counts as timed out.
    if (engine::Time::realtimeSinceStartupAsDouble() - m_BeginPlayVideoTime + 1e-6 < videoTimeOutSec) return;
    GameDebug::LogError(fmt::format("video ad did not return within {} s", videoTimeOutSec));
    // The caller waits (music paused, a flow on hold): answer it now. A late close is dropped,
    // but a late reward still pays what the success answer would have.
    FailAction fail = std::move(m_OnVideoPlayFailed);
    m_LateVideoReward = std::move(m_OnVideoPlaySuc);
    ClearVideoAnswers();
    // Before the callback, so that a retry made in it uses the next controller and its own reset
    // of m_GetVideoRes stands.
    NextVideoController();
    if (fail) fail("time out");
}

void AdManager::OnVideoAdUserEarnedReward(const std::string&) {
    // The first choice is the answer of an open request. After a timeout that one is empty and the
    // reward kept aside is paid; clearing it next keeps it from being paid twice.
    Action suc = m_OnVideoPlaySuc ? std::move(m_OnVideoPlaySuc) : std::move(m_LateVideoReward);
    m_LateVideoReward = nullptr;
    ClearVideoAnswers();
    if (suc) suc();
    NextVideoController();
}

void AdManager::OnVideoAdClosed(const std::string&) {
    // A result is already in after a reward, a failure or a timeout, so a close that follows them
    // calls no skip answer. It still moves to the next controller.
    if (!m_GetVideoRes) {
        Action skip = std::move(m_OnVideoClosed);
        ClearVideoAnswers();
        if (skip) skip();
    }
    NextVideoController();
}

void AdManager::OnVideoAdFailedToShow(const std::string& msg) {
    FailAction fail = std::move(m_OnVideoPlayFailed);
    ClearVideoAnswers();
    if (fail) fail(msg);
    NextVideoController();
}

void AdManager::OnVideoAdLoaded(const std::string&) {
    GameDebug::Log("video ad loaded");
}
void AdManager::OnVideoAdFailedToLoad(const std::string& msg) {
    GameDebug::Log("video ad failed to load: " + msg);
}
void AdManager::OnVideoAdOpening(const std::string&) {
    GameDebug::Log("video ad opening");
}

void AdManager::NextVideoController() {
    // Marks the request as settled, which also silences its pending timeout check.
    m_GetVideoRes = true;
    const int count = static_cast<int>(m_AdControllers.size());
    if (count > 1) {
        if (ValidIndex(m_CurVideoIndex))
            m_AdControllers[static_cast<size_t>(m_CurVideoIndex)]->ReleaseVideoEvent();
        // Steps round the list: with 3 controllers, 2 goes to 3 % 3 = 0. Adding count before the
        // second modulo keeps a negative start in range, as -5 gives -4 % 3 = -1, then 2. A single
        // controller stays current and only loads again.
        m_CurVideoIndex = ((m_CurVideoIndex + 1) % count + count) % count;
    }
    LoadVideoAd();
}

void AdManager::LoadVideoAd() {
    if (ValidIndex(m_CurVideoIndex)) {
        m_AdControllers[static_cast<size_t>(m_CurVideoIndex)]->LoadVideoAd();
    } else {
        GameDebug::LogError(fmt::format("out of range,m_CurVideoIndex:{}   m_AdControllers.Count:{}",
                                        m_CurVideoIndex, m_AdControllers.size()));
    }
}

// ---- interstitial ----

void AdManager::ClearInterstitialAnswers() {
    m_OnInterstitialPlaySuc = nullptr;
    m_OnInterstitialClosed = nullptr;
    m_OnInterstitialPlayFailed = nullptr;
}

// Unlike a video, the answers are stored as given and run directly from the event, and no timeout
// is set. A request made while another is open replaces its answers, which are then not called.
void AdManager::ShowInterstitialAd(Action onSuc, Action onSkip, FailAction onFail) {
    m_ShowInterititialSuc = false;
    m_OnInterstitialPlaySuc = std::move(onSuc);
    m_OnInterstitialClosed = std::move(onSkip);
    m_OnInterstitialPlayFailed = std::move(onFail);
    if (ValidIndex(m_CurInterstitialIndex)) {
        m_AdControllers[static_cast<size_t>(m_CurInterstitialIndex)]->ShowInterstitialAd();
    } else {
        GameDebug::LogError(fmt::format("out of range,m_CurInterstitialIndex:{}   m_AdControllers.Count:{}",
                                        m_CurInterstitialIndex, m_AdControllers.size()));
        FailAction fail = std::move(m_OnInterstitialPlayFailed);
        ClearInterstitialAnswers();
        if (fail) fail("no ad");
    }
}

// Every answer clears all three, so one request is answered once whatever follows.
void AdManager::OnInterstitialAdSuc(const std::string&) {
    // Remembered until the next request, so the close that follows a success does not count as a
    // skip.
    m_ShowInterititialSuc = true;
    NextInterstitialController();
    // Called last, from a local, so a callback that shows another interstitial keeps the answers
    // it has just stored.
    Action suc = std::move(m_OnInterstitialPlaySuc);
    ClearInterstitialAnswers();
    if (suc) suc();
}

void AdManager::OnInterstitialAdFailedToShow(const std::string& msg) {
    NextInterstitialController();
    FailAction fail = std::move(m_OnInterstitialPlayFailed);
    ClearInterstitialAnswers();
    if (fail) fail(msg);
}

void AdManager::OnInterstitialAdClosed(const std::string&) {
    NextInterstitialController();
    if (m_ShowInterititialSuc) return;
    // After a failure this is already empty, so the close answers nothing more.
    Action skip = std::move(m_OnInterstitialClosed);
    ClearInterstitialAnswers();
    if (skip) skip();
}

void AdManager::OnInterstitialAdLoaded(const std::string&) {
    GameDebug::Log("interstitial loaded");
}
void AdManager::OnInterstitialAdFailedToLoad(const std::string& msg) {
    GameDebug::Log("interstitial failed to load: " + msg);
}
void AdManager::OnInterstitialAdOpened(const std::string&) {
    GameDebug::Log("interstitial opened");
}
void AdManager::OnInterstitialAdLeavingApplication(const std::string&) {
    GameDebug::Log("interstitial left the app");
}

void AdManager::NextInterstitialController() {
    const int count = static_cast<int>(m_AdControllers.size());
    if (count > 1) {
        if (ValidIndex(m_CurInterstitialIndex))
            m_AdControllers[static_cast<size_t>(m_CurInterstitialIndex)]->ReleaseInterstitialEvent();
        // Same stepping as for videos: with 2 controllers, 1 goes to 0.
        m_CurInterstitialIndex = ((m_CurInterstitialIndex + 1) % count + count) % count;
    }
    LoadInterstitialAd();
}

void AdManager::LoadInterstitialAd() {
    if (ValidIndex(m_CurInterstitialIndex)) {
        m_AdControllers[static_cast<size_t>(m_CurInterstitialIndex)]->LoadInterstitialAd();
    } else {
        GameDebug::LogError(fmt::format("out of range,m_CurInterstitialIndex:{}   m_AdControllers.Count:{}",
                                        m_CurInterstitialIndex, m_AdControllers.size()));
    }
}

// ---- banner ----

void AdManager::ShowBanner() {
    const int count = static_cast<int>(m_AdControllers.size());
    if (count == 0) return;
    // The saved index may come from a run with more controllers, so it is wrapped and saved again:
    // 5 with 3 controllers becomes 2. A negative one is not wrapped and ends at the ValidIndex
    // check.
    int index = curBannerIndex();
    if (index >= count) {
        GameDebug::LogError(fmt::format("out of range,curBannerIndex:{}   m_AdControllers.Count:{}", index,
                                        m_AdControllers.size()));
        index %= count;
        SetCurBannerIndex(index);
    }
    if (!ValidIndex(index)) {
        GameDebug::LogError(fmt::format("out of range,curBannerIndex:{}   m_AdControllers.Count:{}", index,
                                        m_AdControllers.size()));
        return;
    }
    AdController* c = m_AdControllers[static_cast<size_t>(index)];
    // Banner slots are filled at each show, on the current controller only, while Init fills the
    // video and interstitial slots of all controllers.
    c->SetCallback(AdCallback::onBannerAdLoaded, HandOver(&AdManager::OnBannerAdLoaded));
    c->SetCallback(AdCallback::onBannerAdFailedToLoad, HandOver(&AdManager::OnBannerAdFailedToLoad));
    c->SetCallback(AdCallback::onBannerShowSuc, HandOver(&AdManager::OnBannerAdShown));
    c->SetCallback(AdCallback::onBannerShowFailed, HandOver(&AdManager::OnBannerAdFailedToShow));
    c->SetCallback(AdCallback::onBannerAdOpening, HandOver(&AdManager::OnBannerAdOpened));
    c->SetCallback(AdCallback::onBannerAdClosed, HandOver(&AdManager::OnBannerAdClosed));
    c->SetCallback(AdCallback::onBannerAdLeavingApplication,
                   HandOver(&AdManager::OnBannerAdLeavingApplication));
    c->ShowBanner();
}

void AdManager::HideBanner() {
    int index = curBannerIndex();
    if (ValidIndex(index)) {
        m_AdControllers[static_cast<size_t>(index)]->HideBanner();
    } else {
        GameDebug::LogError(fmt::format("out of range,curBannerIndex:{}   m_AdControllers.Count:{}", index,
                                        m_AdControllers.size()));
    }
    NextBannerController();
}

// Reads the index from Prefs and writes it back only when there is another controller to move to,
// so the rotation carries on in the next run. The controller it ends on is asked to load, also
// when it is the only one.
void AdManager::NextBannerController() {
    const int count = static_cast<int>(m_AdControllers.size());
    int index = curBannerIndex();
    if (count > 1) {
        if (ValidIndex(index)) m_AdControllers[static_cast<size_t>(index)]->ReleaseBannerEvent();
        index = ((index + 1) % count + count) % count;
        SetCurBannerIndex(index);
    }
    if (ValidIndex(index)) m_AdControllers[static_cast<size_t>(index)]->LoadBanner();
}

void AdManager::OnBannerAdShown(const std::string&) {
    NextBannerController();
}
void AdManager::OnBannerAdFailedToShow(const std::string&) {
    NextBannerController();
}
void AdManager::OnBannerAdClosed(const std::string&) {
    NextBannerController();
}
void AdManager::OnBannerAdLoaded(const std::string&) {
    GameDebug::Log("banner loaded");
}
void AdManager::OnBannerAdFailedToLoad(const std::string& msg) {
    GameDebug::Log("banner failed to load: " + msg);
}
void AdManager::OnBannerAdOpened(const std::string&) {
    GameDebug::Log("banner opened");
}
void AdManager::OnBannerAdLeavingApplication(const std::string&) {
    GameDebug::Log("banner left the app");
}

void AdManager::Release() {
    // The pointers stay in the list afterwards.
    for (AdController* c : m_AdControllers) c->Release();
}

}  // namespace game
