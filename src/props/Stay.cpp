/*
 * Brakes a loose piece by zeroing its body's velocity on every frame whose number divides by
 * intervalFrame.
 */
#include "props/Stay.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialize/FieldVisitor.h"

namespace game {

void Stay::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("intervalFrame", intervalFrame);
}

void Stay::Start() {
    m_Rigid = GetComponent<engine::Rigidbody>();
}

void Stay::Update() {
    engine::Rigidbody* rigid = m_Rigid.get();
    // With intervalFrame 10 the stop falls on frames 10, 20, 30; zero or less turns it off and
    // keeps the modulo from dividing by zero.
    if (!rigid || intervalFrame <= 0 || engine::Time::frameCount() % intervalFrame != 0) return;
    rigid->SetVelocity(engine::Vector3::zero);
}

}  // namespace game
