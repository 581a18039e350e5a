// The blade gallery's component types, for its scene file.
#include "blade/gallery/GalleryTypes.h"

#include "blade/gallery/BladeGalleryDriver.h"
#include "engine/core/ComponentRegistry.h"

namespace game {

void RegisterGalleryTypes() {
    engine::ComponentRegistry::Get().Register<BladeGalleryDriver>();
}

}  // namespace game
