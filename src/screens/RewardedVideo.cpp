/*
 * Wraps a rewarded video in a music pause and turns its three answers into callbacks. Each answer
 * resumes the music first, then runs the matching callback or, on failure, shows a notice.
 */
#include "screens/RewardedVideo.h"

#include <string>

#include "ads/AdManager.h"
#include "app/audio/AudioController.h"
#include "app/root/Game.h"
#include "base/GameDebug.h"
#include "base/Localization.h"

namespace game {

void PauseMusic() {
    if (AudioController* audio = AudioController::existing()) audio->PauseMusic();
}

void ResumeMusic() {
    if (AudioController* audio = AudioController::existing()) audio->ResumeMusic();
}

// onSuc runs only on the success answer. On failure, or without an ad manager, neither callback
// runs, so callers must not do needed cleanup in them. Either callback may be empty.
void PlayRewardedVideo(std::function<void()> onSuc, std::function<void()> onSkip) {
    Game* root = Game::Instance();
    AdManager* ads = root ? root->adManager() : nullptr;
    if (!ads) {
        GameDebug::LogError("no ad");
        return;
    }
    PauseMusic();
    ads->PlayVideoAd(
        [onSuc] {
            ResumeMusic();
            if (onSuc) onSuc();
        },
        [onSkip] {
            ResumeMusic();
            if (onSkip) onSkip();
        },
        [](const std::string&) {
            ResumeMusic();
            if (Game* g = Game::Instance())
                g->ShowNoticePanel(Localization::instance().GetValue("ad_not_ready"));
        });
}

}  // namespace game
