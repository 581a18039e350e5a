#pragma once
// Drives the blade gallery without the HUD: starts the battle on the first frame and binds the
// scene's touch pad to the battle controller as the HUD does (a move is a stroke point, the
// stop the end of the stroke), so scripted input draws real strokes through the UI.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace game {

class JoyPad;
class MBattleController;

class BladeGalleryDriver : public engine::Behaviour {
    LS_COMPONENT(BladeGalleryDriver, engine::Behaviour)
public:
    void Update() override;

private:
    engine::Ref<MBattleController> m_Battle;
    engine::Ref<JoyPad> m_Pad;
};

}  // namespace game
