/*
 * Met while the role reports itself dead; never without a role.
 */
#include "roles/Any2DieTransition.h"

#include "roles/RoleEntity.h"

namespace game {

bool Any2DieTransition::Meet() {
    RoleEntity* r = role();
    return r && r->dead();
}

}  // namespace game
