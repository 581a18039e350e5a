#include "ads/InterstitialPacing.h"

#include "ads/AdManager.h"
#include "engine/core/Random.h"

namespace game {

void InterstitialPacing::OnProcessAd(AdManager* ads, std::function<void()> onEnd) {
    ++s_count;
    if (s_count < ShowAdCount || !ads) {
        if (onEnd) onEnd();
        return;
    }
    s_count = 0;
    ShowAdCount = engine::Random::Range(2, 4);
    // A failed or skipped interstitial goes on exactly as a watched one.
    auto end = [onEnd] {
        if (onEnd) onEnd();
    };
    ads->ShowInterstitialAd(end, end, [end](const std::string&) { end(); });
}

void InterstitialPacing::ResetRun() {
    s_count = 0;
    ShowAdCount = 3;
    s_loadedInterstitial = false;
}

}  // namespace game
