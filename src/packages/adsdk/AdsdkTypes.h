#pragma once

namespace adsdk {

// Registers the ad network's component types with the engine.
void RegisterAdsdkTypes();

}  // namespace adsdk
