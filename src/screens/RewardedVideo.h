#pragma once
// A rewarded video as every screen asks for one: the music pauses while it plays and resumes
// on any answer; a failure tells the player "ad_not_ready". Without a game root (a level
// scene opened on its own) there is no ad to show, which counts as a failure.
#include <functional>

namespace game {

void PlayRewardedVideo(std::function<void()> onSuc, std::function<void()> onSkip = {});

// The same pause and resume around an interstitial, for callers that show one themselves.
void PauseMusic();
void ResumeMusic();

}  // namespace game
