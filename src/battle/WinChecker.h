#pragma once
// A goal volume in a level: the player walking into it wins (once, and only while alive),
// and the optional success effect shows.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace game {

class WinChecker : public engine::Behaviour {
    LS_COMPONENT(WinChecker, engine::Behaviour)

    // The success effect, hidden until the goal is reached (optional).
    engine::Ref<engine::GameObject> winFX;

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
