// Enemy component types, for scene files and AddComponentByName.
#include "enemies/EnemiesTypes.h"

#include "enemies/NormalEnemy.h"
#include "engine/core/ComponentRegistry.h"

namespace game {

void RegisterEnemiesTypes() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<NormalEnemy>();
}

}  // namespace game
