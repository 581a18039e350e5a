#pragma once

namespace game {

// Registers the ads folder's component types with the engine.
void RegisterAdsTypes();

}  // namespace game
