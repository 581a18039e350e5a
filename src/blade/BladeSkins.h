#pragma once
// How each blade skin looks: the strip's glow and core, how bright and wide its core is, and
// the colour of the held weapon's edge. Skin 1 (and any unknown id) is the default cyan blade.
#include "engine/math/Color.h"

namespace engine {
class GameObject;
}

namespace game {

struct BladeSkinLook {
    int skinId = 1;
    engine::Color glow;
    engine::Color core;
    float intensity = 1.6f;
    float coreWidth = 0.3f;
    engine::Color edge;
};

const BladeSkinLook& BladeSkin(int skinId);

// Tints every glowing renderer below `blade` (its own material copies) with the skin's look.
void ApplyBladeSkin(engine::GameObject* blade, int skinId);
// Tints the held weapon's edge (the lit renderers below `weapon` whose material is the blade
// edge's).
void ApplyWeaponSkin(engine::GameObject* weapon, int skinId);

}  // namespace game
