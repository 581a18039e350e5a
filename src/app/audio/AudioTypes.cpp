// Component types of the audio service, for scene files and AddComponentByName.
#include "app/audio/AudioTypes.h"

#include "app/audio/AudioController.h"
#include "app/audio/ButtonSFX.h"
#include "engine/core/ComponentRegistry.h"

namespace game {

void RegisterAudioTypes() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<AudioController>();
    r.Register<ButtonSFX>();
}

}  // namespace game
