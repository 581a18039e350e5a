#pragma once

namespace game {

// Registers the blade gallery's driver with the engine.
void RegisterGalleryTypes();

}  // namespace game
