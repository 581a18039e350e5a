#pragma once
// What a request to the ad network carries, and how the local test network answers it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Threading.h"

namespace adsdk {

enum class AdKind { Splash, RewardedVideo, FullScreenVideo, Banner };

// An ad unit request: the unit id and its options.
struct AdSlot {
    std::string unitId;
    bool expressAd = false;  // template ads where the network has them
    int acceptedWidth = 0;
    int acceptedHeight = 0;
    std::string rewardName;
    int rewardAmount = 0;
    std::string userId;
    std::string mediaExtra;
    bool muted = false;
};

// Where a full-screen ad is shown, for the network's reports.
struct AdShowSceneInfo {
    int sceneType = 0;
    std::string description;
};

struct VideoOption {
    bool muted = false;
};

// What the user of the test network does while an ad plays.
enum class UserBehaviour {
    WatchToEnd,  // the ad runs its full length, then closes
    Skip,        // skip pressed after closeAfterSeconds, then closed
    CloseEarly,  // closed after closeAfterSeconds without skipping
    NeverClose,  // the ad never reports back (a stuck show)
};

// How a show fails in the network, if it does.
enum class ShowFailure { None, RenderFail, VideoError, ShowFail };

// The test network's answer for one unit id.
struct TestAdUnit {
    std::string unitId;
    AdKind kind = AdKind::RewardedVideo;
    float fill = 1.0f;          // chance that a load succeeds
    float loadLatency = 0.5f;   // seconds from the request to the loaded ad
    float watchSeconds = 5.0f;  // length of the ad
    float closeAfterSeconds = 1.0f;
    UserBehaviour behaviour = UserBehaviour::WatchToEnd;
    ShowFailure showFailure = ShowFailure::None;
    bool rewardVerified = true;
};

// Where a show stands: the video playing, or its end card waiting for the close.
enum class ShowPhase { Playing, EndCard };

// One show on screen, as the overlay and the user's buttons see it.
struct ShowStatus {
    int showId = 0;
    AdKind kind = AdKind::Splash;
    ShowPhase phase = ShowPhase::Playing;
    double elapsed = 0;        // seconds on the network's clock since the show opened
    float length = 0;          // of the video (the splash's count-down)
    float skippableAfter = 0;  // the skip / close button appears then
    std::string rewardName;    // rewarded videos
    int rewardAmount = 0;

    float remaining() const { return elapsed >= length ? 0.0f : float(length - elapsed); }
    bool canSkip() const { return phase == ShowPhase::Playing && elapsed >= skippableAfter; }
};

struct TestNetworkConfig {
    std::string appId;
    std::uint32_t seed = 1;
    std::vector<TestAdUnit> units;
    // Where the network's own events come from: its thread, or, where the platform has no
    // threads, a queue that Tick works through before it hands on the main thread's events.
    bool ownThread = engine::kPlatformHasThreads;
};

}  // namespace adsdk
