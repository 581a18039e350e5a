// Shows of every kind: from the show event to the close, as the configured user or the
// overlay's buttons decide, with a record of each show on screen for the overlay.
#include <algorithm>

#include "packages/adsdk/AdNetwork.h"
#include "packages/adsdk/NetworkState.h"

namespace adsdk {

using namespace detail;

namespace {

// With the mutex held: what the configured user does from now on.
void PlanUserLocked(Network& n, int id, const TestAdUnit& unit, const ShowEvents& ev) {
    const double after = unit.closeAfterSeconds;
    switch (unit.behaviour) {
        case UserBehaviour::WatchToEnd:
            ScheduleLocked(n, Where::Network, unit.watchSeconds, ev.completed, id, Effect::EndCard);
            ScheduleLocked(n, Where::Network, unit.watchSeconds + ev.endCard, ev.closed, id, Effect::Ended);
            break;
        case UserBehaviour::Skip:
            ScheduleLocked(n, Where::Network, after, ev.skipped, id);
            ScheduleLocked(n, Where::Network, after, ev.closed, id, Effect::Ended);
            break;
        case UserBehaviour::CloseEarly:
            ScheduleLocked(n, Where::Network, after, ev.closed, id, Effect::Ended);
            break;
        case UserBehaviour::NeverClose:
            break;
    }
}

// Opens a show of any kind: the configured failure, or the show event, the overlay on the
// main thread and the configured user's answer.
void OpenShow(AdKind kind, const TestAdUnit& unit, ShowEvents events, std::string rewardName,
              int rewardAmount) {
    Network& n = N();
    std::lock_guard lock(n.mutex);
    switch (unit.showFailure) {
        case ShowFailure::None:
        case ShowFailure::VideoError:
            break;
        case ShowFailure::RenderFail:
            ScheduleLocked(n, Where::Network, 0,
                           [f = events.renderFailed] { f(AdError::RenderFailed, "render failed"); });
            return;
        case ShowFailure::ShowFail:
            ScheduleLocked(n, Where::Network, 0,
                           [f = events.showFailed] { f(AdError::ShowFailed, "show failed"); });
            return;
    }
    const int id = n.nextShowId++;
    ShowRecord& r = n.open[id];
    r.start = n.clock;
    r.status.showId = id;
    r.status.kind = kind;
    r.status.length = std::max(0.0f, unit.watchSeconds);
    // A splash can be skipped at once; a video once its skip time has passed.
    r.status.skippableAfter =
        kind == AdKind::Splash ? 0.0f : std::clamp(unit.closeAfterSeconds, 0.0f, r.status.length);
    r.status.rewardName = std::move(rewardName);
    r.status.rewardAmount = rewardAmount;
    r.events = std::make_shared<const ShowEvents>(std::move(events));
    const ShowEvents& ev = *r.events;
    ScheduleLocked(n, Where::Network, 0, ev.shown, id);
    if (n.presenter) ScheduleLocked(n, Where::Main, 0, [p = n.presenter, id] { p(id); });
    if (unit.showFailure == ShowFailure::VideoError) {
        ScheduleLocked(n, Where::Network, unit.closeAfterSeconds, ev.videoError, id, Effect::Ended);
        return;
    }
    PlanUserLocked(n, id, unit, ev);
}

// A show of a rewarded or full-screen video: the unit, or null after reporting a second show.
template <class Listener>
std::optional<TestAdUnit> BeginVideoShow(AdKind kind, const std::string& unitId, std::atomic<bool>& shown,
                                         const std::shared_ptr<Listener>& L) {
    if (!L || !Request(kind, true)) return std::nullopt;
    auto unit = FindUnit(unitId, kind);
    if (shown.exchange(true) || !unit) {
        Schedule(Where::Network, 0, [L] { L->OnShowFail(AdError::AlreadyShown, "ad already shown"); });
        return std::nullopt;
    }
    return unit;
}

// The events both kinds of video report alike.
template <class Listener>
ShowEvents VideoEvents(const std::shared_ptr<Listener>& L) {
    ShowEvents ev;
    ev.shown = [L] { L->OnAdShow(); };
    ev.clicked = [L] { L->OnAdVideoBarClick(); };
    ev.closed = [L] { L->OnAdClose(); };
    ev.videoError = [L] { L->OnVideoError(); };
    ev.renderFailed = [L](int code, const std::string& m) { L->OnRenderFail(code, m); };
    ev.showFailed = [L](int code, const std::string& m) { L->OnShowFail(code, m); };
    return ev;
}

}  // namespace

void SplashAd::Show(std::shared_ptr<SplashAdInteractionListener> listener) {
    if (!listener || !Request(AdKind::Splash, true)) return;
    auto unit = FindUnit(m_UnitId, AdKind::Splash);
    auto L = listener;
    if (m_Shown.exchange(true) || !unit) {
        Schedule(Where::Network, 0, [L] { L->OnShowFail("ad already shown or gone"); });
        return;
    }
    ShowEvents ev;
    ev.shown = [L] { L->OnAdShow(); };
    ev.clicked = [L] { L->OnAdClicked(); };
    ev.skipped = [L] { L->OnAdSkip(); };
    ev.completed = [L] { L->OnAdTimeOver(); };
    ev.closed = [L] { L->OnAdClose(); };
    // A splash has one failure event for everything that goes wrong on screen.
    ev.videoError = [L] { L->OnShowFail("video error"); };
    ev.renderFailed = ev.showFailed = [L](int, const std::string&) { L->OnShowFail("show failed"); };
    ev.endCard = 0;  // closes with its count-down
    TestAdUnit u = *unit;
    if (u.showFailure != ShowFailure::None) u.showFailure = ShowFailure::ShowFail;
    OpenShow(AdKind::Splash, u, std::move(ev), {}, 0);
}

void RewardVideoAd::ShowRewardVideoAd(std::shared_ptr<RewardAdInteractionListener> listener) {
    auto L = listener;
    auto unit = BeginVideoShow(AdKind::RewardedVideo, m_UnitId, m_Shown, L);
    if (!unit) return;
    ShowEvents ev = VideoEvents(L);
    ev.skipped = [L] { L->OnVideoSkip(); };
    ev.completed = [L, verified = unit->rewardVerified, amount = m_RewardAmount, name = m_RewardName] {
        L->OnVideoComplete();
        L->OnRewardVerify(verified, amount, name);
    };
    OpenShow(AdKind::RewardedVideo, *unit, std::move(ev), m_RewardName, m_RewardAmount);
}

void FullScreenVideoAd::ShowFullScreenVideo(std::shared_ptr<FullScreenVideoAdInteractionListener> listener,
                                            const AdShowSceneInfo& /*scene*/) {
    auto L = listener;
    auto unit = BeginVideoShow(AdKind::FullScreenVideo, m_UnitId, m_Shown, L);
    if (!unit) return;
    ShowEvents ev = VideoEvents(L);
    ev.skipped = [L] { L->OnSkippedVideo(); };
    ev.completed = [L] { L->OnVideoComplete(); };
    OpenShow(AdKind::FullScreenVideo, *unit, std::move(ev), {}, 0);
}

namespace {

// With the mutex held.
ShowStatus StatusLocked(const Network& n, const ShowRecord& r) {
    ShowStatus s = r.status;
    s.elapsed = std::max(0.0, n.clock - r.start);
    return s;
}

// With the mutex held: the user's skip or close button ends the show now, when it is live.
bool EndByUserLocked(Network& n, int showId, bool skip) {
    auto it = n.open.find(showId);
    if (it == n.open.end()) return false;
    const ShowStatus s = StatusLocked(n, it->second);
    if (!(skip ? s.canSkip() : s.canSkip() || s.phase == ShowPhase::EndCard)) return false;
    auto ev = it->second.events;
    CancelShowTasksLocked(n, showId);
    if (skip) ScheduleLocked(n, Where::Network, 0, ev->skipped, showId);
    ScheduleLocked(n, Where::Network, 0, ev->closed, showId, Effect::Ended);
    return true;
}

}  // namespace

std::optional<ShowStatus> AdNetwork::showStatus(int showId) {
    Network& n = N();
    std::lock_guard lock(n.mutex);
    auto it = n.open.find(showId);
    if (it == n.open.end()) return std::nullopt;
    return StatusLocked(n, it->second);
}

void AdNetwork::SetPresenter(std::function<void(int)> presenter) {
    Network& n = N();
    std::lock_guard lock(n.mutex);
    n.presenter = std::move(presenter);
}

bool AdNetwork::UserSkip(int showId) {
    Network& n = N();
    std::lock_guard lock(n.mutex);
    return EndByUserLocked(n, showId, true);
}

bool AdNetwork::UserClose(int showId) {
    Network& n = N();
    std::lock_guard lock(n.mutex);
    return EndByUserLocked(n, showId, false);
}

bool AdNetwork::UserClick(int showId) {
    Network& n = N();
    std::lock_guard lock(n.mutex);
    auto it = n.open.find(showId);
    if (it == n.open.end()) return false;
    ScheduleLocked(n, Where::Network, 0, it->second.events->clicked, showId);
    return true;
}

}  // namespace adsdk
