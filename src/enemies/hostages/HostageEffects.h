#pragma once
// The cut effect that locks and hostages leave where the blade met them.
#include "engine/math/Vector3.h"

namespace game {

// Places "Scene/Battle/Effects/CutFX" at `at`, destroyed a few seconds later; nothing when the
// effect does not load.
void SpawnCutFX(const engine::Vector3& at);

}  // namespace game
