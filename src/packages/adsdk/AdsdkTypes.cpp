// Component types of the ad network, for scene files and AddComponentByName.
#include "packages/adsdk/AdsdkTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "packages/adsdk/TestAdShowcase.h"

namespace adsdk {

void RegisterAdsdkTypes() {
    engine::ComponentRegistry::Get().Register<TestAdShowcase>();
}

}  // namespace adsdk
