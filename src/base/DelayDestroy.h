#pragma once
// Destroys its object after `lifeTime` seconds of scaled time (effects, sliced pieces).
#include "engine/core/Behaviour.h"

namespace game {

class DelayDestroy : public engine::Behaviour {
    LS_COMPONENT(DelayDestroy, engine::Behaviour)

    float lifeTime = 3;
    float timer = 0;

    void VisitFields(engine::FieldVisitor& v) override;
    void Update() override;
};

}  // namespace game
