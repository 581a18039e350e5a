#pragma once
// How often "next level" shows an interstitial: the first on the third press of a run, later
// ones every second or third press at random. The result screen counts its presses here; the
// counter lives for the whole run.
#include <functional>

namespace game {

class AdManager;

class InterstitialPacing {
public:
    static inline int s_count = 0;                    // presses since the last interstitial
    static inline int ShowAdCount = 3;                // presses per interstitial, redrawn after each
    static inline bool s_loadedInterstitial = false;  // a load was requested once this run

    // Counts one press. When it is due, restarts the count, draws the next threshold from
    // {2, 3} and shows an interstitial through `ads`, calling `onEnd` on any of its answers;
    // otherwise calls `onEnd` at once. Without an ad manager the press simply goes on.
    static void OnProcessAd(AdManager* ads, std::function<void()> onEnd);

    // Back to the start of a run (application start; tests).
    static void ResetRun();
};

}  // namespace game
