// Component types of the game root, for scene files and AddComponentByName.
#include "app/root/RootTypes.h"

#include "app/root/MGame.h"
#include "app/user/LocalUserData.h"
#include "engine/core/ComponentRegistry.h"

namespace game {

void RegisterRootTypes() {
    engine::ComponentRegistry::Get().Register<MGame>();
}

}  // namespace game
