#pragma once
// One star of the result screen: its icon, and the burst that follows it.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

class Star : public engine::Behaviour {
    LS_COMPONENT(Star, engine::Behaviour)

    static constexpr float EffectDelay = 0.2f;

    engine::Ref<engine::GameObject> starIcon;

    // Shows or hides the icon; a shown star plays the effect among its children a moment later.
    void Init(bool showStar);

    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
