#pragma once
// Drives the blade gallery without the touch pad and HUD: starts the battle on the first
// frame and hands the pointer to the battle controller as the HUD would (a held button is a
// stroke point, its release the end of the stroke), so scripted input draws real strokes.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace game {

class MBattleController;

class BladeGalleryDriver : public engine::Behaviour {
    LS_COMPONENT(BladeGalleryDriver, engine::Behaviour)
public:
    void Update() override;

private:
    engine::Ref<MBattleController> m_Battle;
    bool m_Held = false;
};

}  // namespace game
