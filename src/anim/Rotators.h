#pragma once
// Decoration spinners for templates (coins, pickups, the skins carousel), all in local space.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace game {

// `speed` degrees about `rotate` every frame: per frame, not per second.
class SelfRotate : public engine::Behaviour {
    LS_COMPONENT(SelfRotate, engine::Behaviour)
    engine::Vector3 rotate;
    float speed = 10;
    void VisitFields(engine::FieldVisitor& v) override;
    void Update() override;
};

// The Euler angles `eulerAngles` x `speed` per second.
class Rotate : public engine::Behaviour {
    LS_COMPONENT(Rotate, engine::Behaviour)
    float speed = 0;
    engine::Vector3 eulerAngles;
    void VisitFields(engine::FieldVisitor& v) override;
    void Update() override;
};

// The Euler angles (x, y, z) per second.
class RotateObject : public engine::Behaviour {
    LS_COMPONENT(RotateObject, engine::Behaviour)
    float x = 0, y = 0, z = 40;
    void VisitFields(engine::FieldVisitor& v) override;
    void Update() override;
};

}  // namespace game
