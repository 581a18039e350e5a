#pragma once
// The home state's "longer blade" offer: after a rewarded video the player draws longer strokes.
#include "engine/core/Behaviour.h"

namespace game {

class MBattleController;

class StartFatterBtn : public engine::Behaviour {
    LS_COMPONENT(StartFatterBtn, engine::Behaviour)

    static constexpr const char* UpgradeFXPath = "Scene/Battle/Effects/UpgradeFX";
    static constexpr float UpgradeFXLife = 3.0f;

    // Found on first use through the HUD panel above.
    MBattleController* battleController();

    void OnClick();
    // The video was watched to its end.
    void OnVideoSuccess();

    void Awake() override;

private:
    engine::Ref<MBattleController> m_BattleController;
};

}  // namespace game
