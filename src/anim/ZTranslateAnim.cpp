/*
 * Moves an object once per fixed step from two sources that FixedUpdate applies in order: first
 * the timed move begun by MoveTo, then the sum of the velocities made from forces. The move
 * measures real time and ends in Arrive, which lands on the target and empties both velocity
 * lists. In rigid mode the body is driven, otherwise the transform is written. Start and OnDestroy
 * change the engine's fixed step, so the effect reaches beyond this object.
 */
#include "anim/ZTranslateAnim.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/DoActionDelay.h"
#include "base/GameDebug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialize/FieldVisitor.h"

namespace game {

using engine::Time;
using engine::Vector3;

void ZTranslateAnim::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("curve", curve);
    v.Field("arrivedCheckDistance", arrivedCheckDistance);
    v.Field("step", step);
    v.Field("m", m);
    v.Field("m_IsRigidbody", m_IsRigidbody);
    v.Field("m_RigidBody", m_RigidBody);
}

void ZTranslateAnim::SetIsRigidBody(bool rigid) {
    m_IsRigidbody = rigid;
    if (rigid && !m_RigidBody) m_RigidBody = GetComponentInChildren<engine::Rigidbody>(true);
}

void ZTranslateAnim::Place(const Vector3& p) {
    // Rigid mode without a body falls back to the transform, so an arrival still lands on the
    // target.
    if (engine::Rigidbody* rb = m_IsRigidbody ? m_RigidBody.get() : nullptr)
        rb->SetPosition(p);
    else
        transform()->SetPosition(p);
}

void ZTranslateAnim::Start() {
    // Read before it is overwritten; the flag tells OnDestroy that there is a value to put back,
    // otherwise it sets 0.02.
    originalFixedDeltaTime = Time::fixedDeltaTime();
    m_RememberedStep = true;
    Time::SetFixedDeltaTime(UseFixedDeltaTime);
}

void ZTranslateAnim::OnDestroy() {
    Time::SetFixedDeltaTime(m_RememberedStep ? originalFixedDeltaTime : 0.02f);
}

void ZTranslateAnim::MoveTo(Vector3 targetPos, float time, std::function<void()> callback) {
    m_TargetPos = targetPos;
    m_AnimTime = time;
    const Vector3 delta = targetPos - transform()->position();
    m_AnimDir = delta.normalized();
    m_AverageSpeed = time > 0 ? delta.magnitude() / time : 0;
    curAnimBeginTime = Time::realtimeSinceStartupAsDouble();
    moveToTarget = true;
    if (!(time > 0)) Arrive();
    if (callback) DoActionDelay::DelayAction(time, std::move(callback));
}

void ZTranslateAnim::Arrive() {
    Place(m_TargetPos);
    ClearVelocity();
    curAnimRealUseTime = Time::realtimeSinceStartupAsDouble() - curAnimBeginTime;
    GameDebug::Log(fmt::format("arrived! m_TargetPos:{}  GetDistance(m_TargetPos):{}", m_TargetPos,
                               Vector3::Distance(transform()->position(), m_TargetPos)));
    moveToTarget = false;
}

void ZTranslateAnim::StepMoveToTarget() {
    const double elapsed = Time::realtimeSinceStartupAsDouble() - curAnimBeginTime;
    const float remaining = m_AnimTime - static_cast<float>(elapsed);
    const float distance = Vector3::Distance(transform()->position(), m_TargetPos);
    // Out of time: the move ends on the target instead of asking for an infinite speed.
    if (remaining <= 0 || distance <= arrivedCheckDistance) {
        Arrive();
        return;
    }
    const float s = step > 0 ? step : 0.001f;
    // Stops s short of the end so that u + s does not sample the curve past 1.
    const float u = std::min(static_cast<float>(elapsed) / m_AnimTime, 1.0f - s);
    // The slope scales the speed. It is 1 on a straight line from 0 to 1, so 6 units in 2 s go at
    // 3 units/s, or 0.05 per step of 1/60 s.
    const float slope = (curve.Evaluate(u + s) - curve.Evaluate(u)) / s;
    // Catches up when behind: with 4 units and 1 s left, a speed of 3 rises to 4. Within one move
    // it never drops again.
    m_AverageSpeed = std::max(m_AverageSpeed, distance / remaining);
    const Vector3 toTarget = (m_TargetPos - transform()->position()).normalized();
    const Vector3 move = toTarget * (slope * m_AverageSpeed * Time::fixedDeltaTime());
    // A step that would reach or pass the target lands on it.
    if (distance <= move.magnitude()) {
        Arrive();
        return;
    }
    if (m_IsRigidbody) {
        // Without a body nothing moves here until the time runs out and Arrive places the
        // transform.
        if (engine::Rigidbody* rb = m_RigidBody.get()) rb->SetPosition(rb->position() + move);
        return;
    }
    Vector3 step = move;
    // A body that is not driven keeps falling by itself: the move never pushes it down.
    if (step.y < 0 && GetComponent<engine::Rigidbody>()) step.y = 0;
    transform()->SetPosition(transform()->position() + step);
}

void ZTranslateAnim::FixedUpdate() {
    // Steps longer than about 1/60 s, such as 0.02, move nothing, and the start time is pushed on
    // so that the wait does not use up the move's time.
    if (Time::fixedDeltaTime() > 0.016766667f) {
        curAnimBeginTime = Time::realtimeSinceStartupAsDouble();
        return;
    }
    if (moveToTarget) {
        StepMoveToTarget();
        if (!moveToTarget) return;
    }
    for (Velocity& vel : m_VelocityList) {
        // The push is taken before Atten runs, and tempValue counts for this one step.
        m_MomentaryMoveVec.push_back(vel.dir * (vel.v + vel.tempValue));
        vel.tempValue = 0;
        vel.Atten();
    }
    // A velocity spent just now still acts in this step, since its push is already queued.
    std::erase_if(m_VelocityList, [](const Velocity& vel) { return vel.v <= 0; });
    if (m_MomentaryMoveVec.empty() && m_ContinuesVelocityList.empty()) return;
    Vector3 total{0, 0, 0};
    for (const Velocity& vel : m_ContinuesVelocityList) total = total + vel.dir * vel.v;
    for (const Vector3& queued : m_MomentaryMoveVec) total = total + queued;
    m_MomentaryMoveVec.clear();
    if (m_IsRigidbody) {
        engine::Rigidbody* rb = m_RigidBody.get();
        if (!rb) {
            GameDebug::LogError("rigidbody null :" + gameObject()->name());
            return;
        }
        // Without an upward push of its own the body keeps its fall.
        if (total.y <= 0.00001f) total.y += rb->velocity().y;
        rb->SetVelocity(total);
        return;
    }
    transform()->SetPosition(transform()->position() + total * Time::fixedDeltaTime());
}

bool ZTranslateAnim::ToVelocity(const Force& force, Velocity& out) const {
    if (!(m > 0)) {
        GameDebug::LogError(fmt::format("ZTranslateAnim on {}: mass {} is not positive, the force is ignored",
                                        gameObject()->name(), m));
        return false;
    }
    out = Velocity(force.dir.normalized(), force.power / m, force.atten);
    return true;
}

void ZTranslateAnim::AddMomentaryForce(const Force& force) {
    Velocity v;
    if (ToVelocity(force, v)) m_VelocityList.push_back(v);
}

// Stays in the list until it is cleared, by a caller or by Arrive.
void ZTranslateAnim::AddContinuesForce(const Force& force) {
    Velocity v;
    if (ToVelocity(force, v)) m_ContinuesVelocityList.push_back(v);
}

// Overwrites instead of adding, so the last call before a step wins.
void ZTranslateAnim::AddVelValueForOneFrame(std::vector<Velocity>& list, float f) {
    for (Velocity& v : list) v.tempValue = f;
}

}  // namespace game
