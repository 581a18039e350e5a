#pragma once
// Keeps a loose piece where it fell: every intervalFrame frames its rigid body's velocity is
// set to zero, so knocked-off pieces do not slide away.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Rigidbody;
}

namespace game {

class Stay : public engine::Behaviour {
    LS_COMPONENT(Stay, engine::Behaviour)
public:
    // Frames between two stops.
    int intervalFrame = 10;

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Rigidbody> m_Rigid;
};

}  // namespace game
