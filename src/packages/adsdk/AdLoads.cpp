// Loads of every kind: the unit's error, or the loaded ad after the unit's latency.
#include <algorithm>

#include "packages/adsdk/AdNetwork.h"
#include "packages/adsdk/NetworkState.h"

namespace adsdk {

using namespace detail;

namespace {

// A load of a video or a banner: the unit, or null after scheduling the unit's error for the
// main thread (where the network reports loads).
template <class Listener>
std::optional<TestAdUnit> BeginLoad(AdKind kind, const AdSlot& slot,
                                    const std::shared_ptr<Listener>& listener) {
    // A null listener ends here uncounted; a load while the network is stopped is counted by
    // Request, then dropped with no event.
    if (!listener || !Request(kind, false)) return std::nullopt;
    // The unit is a copy, so a later UpdateUnit changes neither the outcome nor the latency of
    // this load.
    auto unit = FindUnit(slot.unitId, kind);
    if (!unit) {
        std::string msg = UnknownUnitMessage(slot.unitId);
        Schedule(Where::Main, 0, [listener, msg] { listener->OnError(AdError::UnknownUnit, msg); });
        return std::nullopt;
    }
    // The draw is made at the request, though the listener hears the result only after the
    // latency.
    if (!Fills(*unit)) {
        Schedule(Where::Main, unit->loadLatency,
                 [listener] { listener->OnError(AdError::NoFill, "no fill"); });
        return std::nullopt;
    }
    return unit;
}

}  // namespace

// Splash does not go through BeginLoad, because its results are queued for Where::Network and a
// timeout competes with the latency. The listener hears at most one of load, failure or timeout.
void AdNetwork::LoadSplashAd(const AdSlot& slot, std::shared_ptr<SplashAdListener> listener,
                             float timeoutSeconds) {
    if (!listener || !Request(AdKind::Splash, false)) return;
    auto unit = FindUnit(slot.unitId, AdKind::Splash);
    if (!unit) {
        std::string msg = UnknownUnitMessage(slot.unitId);
        Schedule(Where::Network, 0,
                 [listener, msg] { listener->OnSplashLoadFail(AdError::UnknownUnit, msg); });
        return;
    }
    // A negative timeout counts as 0, which only a unit without latency can meet.
    const double timeout = std::max(0.0f, timeoutSeconds);
    // With a latency of 0.5, a timeout of 0.3 is reported at 0.3, while a timeout of exactly 0.5
    // still loads. Testing this before Fills means a timed-out request takes no random draw.
    if (unit->loadLatency > timeout) {
        Schedule(Where::Network, timeout, [listener] { listener->OnSplashLoadTimeout(); });
        return;
    }
    if (!Fills(*unit)) {
        Schedule(Where::Network, unit->loadLatency,
                 [listener] { listener->OnSplashLoadFail(AdError::NoFill, "no fill"); });
        return;
    }
    // The ad keeps only the unit id; its show looks the unit up again, so an UpdateUnit in between
    // does count there.
    auto ad = std::make_shared<SplashAd>(slot.unitId);
    Schedule(Where::Network, unit->loadLatency, [listener, ad] { listener->OnSplashAdLoad(ad); });
}

void AdNetwork::SetSplashFallback(const std::string& appId, const std::string& unitId) {
    Network& n = N();
    std::lock_guard lock(n.mutex);
    n.fallbackAppId = appId;
    n.fallbackUnitId = unitId;
}

void AdNetwork::LoadRewardVideoAd(const AdSlot& slot, std::shared_ptr<RewardVideoAdListener> listener) {
    auto unit = BeginLoad(AdKind::RewardedVideo, slot, listener);
    if (!unit) return;
    auto ad = std::make_shared<RewardVideoAd>(slot.unitId, slot.rewardName, slot.rewardAmount);
    // The queue keeps scheduling order for equal due times, so the load event comes before the
    // cached one.
    Schedule(Where::Main, unit->loadLatency, [listener, ad] { listener->OnRewardVideoAdLoad(ad); });
    Schedule(Where::Main, unit->loadLatency, [listener, ad] { listener->OnRewardVideoCached(ad); });
}

void AdNetwork::LoadFullScreenVideoAd(const AdSlot& slot,
                                      std::shared_ptr<FullScreenVideoAdListener> listener) {
    auto unit = BeginLoad(AdKind::FullScreenVideo, slot, listener);
    if (!unit) return;
    auto ad = std::make_shared<FullScreenVideoAd>(slot.unitId);
    Schedule(Where::Main, unit->loadLatency, [listener, ad] { listener->OnFullScreenVideoAdLoad(ad); });
    Schedule(Where::Main, unit->loadLatency, [listener, ad] { listener->OnFullScreenVideoCached(ad); });
}

void AdNetwork::LoadBannerAd(const AdSlot& slot, std::shared_ptr<BannerAdListener> listener) {
    auto unit = BeginLoad(AdKind::Banner, slot, listener);
    if (!unit) return;
    Schedule(Where::Main, unit->loadLatency, [listener] { listener->OnBannerAdLoad(); });
}

}  // namespace adsdk
