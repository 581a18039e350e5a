// Component types of the game's ads, for scene files and AddComponentByName.
#include "ads/AdsTypes.h"

#include "ads/MediationAdController.h"
#include "engine/core/ComponentRegistry.h"

namespace game {

void RegisterAdsTypes() {
    engine::ComponentRegistry::Get().Register<MediationAdController>();
}

}  // namespace game
