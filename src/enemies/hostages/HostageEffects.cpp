/*
 * Loads the shared cut effect, places it unrotated at the given point and schedules the copy's
 * destruction after FXLife, so callers keep nothing.
 */
#include "enemies/hostages/HostageEffects.h"

#include "base/ResourceManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"

namespace game {

namespace {
constexpr float FXLife = 3.0f;
}

void SpawnCutFX(const engine::Vector3& at) {
    auto* fx = ResourceManager::Load<engine::GameObject>("Scene/Battle/Effects/CutFX");
    if (!fx) return;
    engine::Object::Destroy(engine::Instantiate(fx, at, engine::Quaternion::identity), FXLife);
}

}  // namespace game
