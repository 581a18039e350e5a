// Character component types, for scene files and AddComponentByName.
#include "roles/RolesTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "roles/AnimActionEvent.h"
#include "roles/ColliderOverlapChecker.h"
#include "roles/ColliderTrigger.h"
#include "roles/Player.h"
#include "roles/RagdollCtrl.h"
#include "roles/RoleEntity.h"
#include "roles/WeaponEntity.h"
#include "roles/ZRoleAnim.h"

namespace game {

// Has to run before a scene with these components is loaded or one of them is added by name.
void RegisterRolesTypes() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<ZRoleAnim>();
    // Each method is paired with a string. Renaming the C++ method does not change that string,
    // and changing the string breaks whatever refers to the method by it.
    r.Register<RagdollCtrl>()
        .Method("ShowNormal", &RagdollCtrl::ShowNormal)
        .Method("ShowRagdoll", &RagdollCtrl::ShowRagdoll);
    r.Register<ColliderTrigger>();
    r.Register<ColliderOverlapChecker>();
    r.Register<RoleEntity>();
    r.Register<WeaponEntity>();
    r.Register<AnimActionEvent>();
    r.Register<Player>()
        .Method("OnWinPrepare", &Player::OnWinPrepare)
        .Method("LongerDraw", &Player::LongerDraw);
}

}  // namespace game
