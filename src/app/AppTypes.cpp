// Component types of the app shell, for scene files and AddComponentByName.
#include "app/AppTypes.h"

#include "app/DelayDestroy.h"
#include "app/DoActionDelay.h"
#include "app/Set60Fps.h"
#include "engine/core/ComponentRegistry.h"

namespace game {

void RegisterAppTypes() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<DoActionDelay>();
    r.Register<DelayDestroy>();
    r.Register<Set60Fps>();
}

}  // namespace game
