/*
 * Implements the shared time throttle and the positioned battle sound used by props.
 */
#include "props/PropEffects.h"

#include "app/audio/AudioController.h"
#include "base/ResourceManager.h"
#include "engine/core/Time.h"

namespace game {

bool PassedSince(float& last, float interval) {
    const float now = engine::Time::time();
    // A refusal leaves last unchanged, so repeated calls do not prolong the wait: with last 4.0
    // and interval 0.1, 4.05 fails and 4.15 passes.
    if (last > 0 && now >= last && now - last < interval) return false;
    last = now;
    return true;
}

void PlayBattleSound(const char* name, const engine::Vector3& at, float volume) {
    if (AudioController* audio = AudioController::instance())
        audio->Play(ResourceManager::LoadBattleSceneAudio(name), at, false, nullptr, false, volume);
}

}  // namespace game
