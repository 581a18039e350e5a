// Component types of the low game services, for scene files and AddComponentByName.
#include "base/BaseTypes.h"

#include "base/DelayDestroy.h"
#include "base/DoActionDelay.h"
#include "base/LocalizationText.h"
#include "base/Pool.h"
#include "base/Set60Fps.h"
#include "engine/core/ComponentRegistry.h"

namespace game {

void RegisterBaseTypes() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<DoActionDelay>();
    r.Register<DelayDestroy>();
    r.Register<Set60Fps>();
    r.Register<Pool>();
    r.Register<LocalizationText>();
    r.Register<TextFont>();
}

}  // namespace game
