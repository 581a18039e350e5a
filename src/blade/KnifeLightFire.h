#pragma once
// Fire along a player blade that passed through a fire pickup: flames on every second point
// of the blade's latest stroke while enabled, gone when disabled (the blade disables it
// whenever it is enabled for a new stroke).
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class GameObject;
}

namespace game {

class KnifeLightPlayer;

class KnifeLightFire : public engine::Behaviour {
    LS_COMPONENT(KnifeLightFire, engine::Behaviour)
public:
    static constexpr const char* DefaultFirePath = "Scene/Battle/Effects/WFXMR_GazFireSmall";

    // The flame template; the resource above when unset.
    engine::Ref<engine::GameObject> fireFX;

    const std::vector<engine::Ref<engine::GameObject>>& fxs() const { return m_Fxs; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Ref<KnifeLightPlayer> m_knifeLight;
    std::vector<engine::Ref<engine::GameObject>> m_Fxs;
};

}  // namespace game
