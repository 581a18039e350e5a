#pragma once
// The sounds and effects props play, and the throttle that keeps many of them from piling up
// in one moment.
#include "engine/math/Vector3.h"

namespace game {

// Whether `interval` seconds of scaled time have passed since `last` (0 or less: never; a
// clock that started again, as in a new session, counts as long ago); records now when so.
bool PassedSince(float& last, float interval);
// Plays the battle sound `name` once at `at` with `volume`, when the audio service exists.
void PlayBattleSound(const char* name, const engine::Vector3& at, float volume);

}  // namespace game
