// The enemy machines' condition transitions; each is false for a role that is not an enemy.
#include "enemies/Chase2RunTransition.h"
#include "enemies/Die2IdleTransition.h"
#include "enemies/EnemyEntity.h"
#include "enemies/Idle2ChaseTransition.h"

namespace game {

bool Idle2ChaseTransition::Meet() {
    auto* e = dynamic_cast<EnemyEntity*>(role());
    return e && e->curChaseTarget();
}

bool Chase2RunTransition::Meet() {
    auto* e = dynamic_cast<EnemyEntity*>(role());
    return e && !e->curChaseTarget();
}

bool Die2IdleTransition::Meet() {
    RoleEntity* r = role();
    return r && !r->dead();
}

}  // namespace game
