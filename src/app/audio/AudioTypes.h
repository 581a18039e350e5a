#pragma once

namespace game {

// Registers the audio service's component types with the engine.
void RegisterAudioTypes();

}  // namespace game
