#pragma once
// A physics-step mover for templates: a curve-timed move to a point, plus momentary (decaying)
// and continuous velocities. While it lives the fixed step is 1/60 s; the previous step comes
// back when it is destroyed.
#include <deque>
#include <functional>
#include <vector>

#include "anim/Motion.h"
#include "engine/core/Behaviour.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
}

namespace game {

class ZTranslateAnim : public engine::Behaviour {
    LS_COMPONENT(ZTranslateAnim, engine::Behaviour)

    static constexpr float UseFixedDeltaTime = 0.01666666753590107f;

    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float arrivedCheckDistance = 0.1f;
    float step = 0.001f;
    bool moveToTarget = false;
    float originalFixedDeltaTime = 0.02f;
    float m = 1;  // the mass that divides a force's power
    double curAnimBeginTime = 0;
    double curAnimRealUseTime = 0;

    // Moves to a world position over `time` real seconds along `curve`; `callback` runs after
    // `time` real seconds through the delayed-action service, whether or not the move arrived.
    void MoveTo(engine::Vector3 targetPos, float time, std::function<void()> callback);

    void AddMomentaryForce(const Force& force);
    void AddContinuesForce(const Force& force);
    static void AddVelValueForOneFrame(std::vector<Velocity>& list, float f);
    void ClearMomentaryVelocity() { m_VelocityList.clear(); }
    void ClearContinuesVelocity() { m_ContinuesVelocityList.clear(); }
    void ClearVelocity() {
        ClearMomentaryVelocity();
        ClearContinuesVelocity();
    }
    // Rigid mode moves and pushes the rigid body; setting it looks one up among the children
    // when none is known.
    bool isRigidBody() const { return m_IsRigidbody; }
    void SetIsRigidBody(bool rigid);
    engine::Rigidbody* rigidBody() const { return m_RigidBody.get(); }

    std::vector<Velocity>& velocityList() { return m_VelocityList; }
    std::vector<Velocity>& continuesVelocityList() { return m_ContinuesVelocityList; }

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void StepMoveToTarget();
    void Arrive();
    void Place(const engine::Vector3& p);
    // A force as a velocity; none (after an error line) for a mass that is not positive.
    bool ToVelocity(const Force& force, Velocity& out) const;

    float m_AnimTime = 0;
    engine::Vector3 m_TargetPos;
    float m_AverageSpeed = 0;
    engine::Vector3 m_AnimDir;
    bool m_RememberedStep = false;
    bool m_IsRigidbody = false;
    engine::Ref<engine::Rigidbody> m_RigidBody;
    std::vector<Velocity> m_VelocityList;
    std::vector<Velocity> m_ContinuesVelocityList;
    std::deque<engine::Vector3> m_MomentaryMoveVec;
};

}  // namespace game
