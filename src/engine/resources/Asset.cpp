/*
 * Hands an asset's destruction to the engine, and only logs a warning when no engine exists or it
 * declines.
 */
#include "engine/resources/Asset.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace engine {

void Asset::DestroyNow() {
    if (Engine::Exists() && Engine::Get().ReleaseAssetInternal(this)) return;
    Debug::LogWarningFormat("Destroying the asset '{}' is not permitted: it is not owned by the engine.",
                            name());
}

}  // namespace engine
