#include "packages/rope/Rope.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialize/FieldVisitor.h"

namespace rope {

using engine::Rigidbody;
using engine::Transform;
using engine::Vector3;

const engine::Color Rope::kRopeColor{0x8B / 255.0f, 0x5E / 255.0f, 0x34 / 255.0f, 1.0f};
const engine::Color Rope::kChainColor{0x8A / 255.0f, 0x93 / 255.0f, 0x9B / 255.0f, 1.0f};

namespace {

constexpr float kFreeLength = 1.0f;  // a rope with neither length nor a held end

Vector3 Down(const Vector3& gravity) {
    return gravity.sqrMagnitude() > 1e-8f ? gravity.normalized() : Vector3{0, -1, 0};
}

// How fast the body's point at `p` answers a unit impulse along `n` there (the body's inverse
// mass as seen from that point, its turning included).
float PointInverseMass(Rigidbody& body, const Vector3& p, const Vector3& n) {
    const Vector3 before = body.GetPointVelocity(p);
    body.AddForceAtPosition(n, p, engine::ForceMode::Impulse);
    const float w = Vector3::Dot(body.GetPointVelocity(p) - before, n);
    body.AddForceAtPosition(-n, p, engine::ForceMode::Impulse);
    return w > 1e-6f ? w : 1.0f / std::max(body.mass(), 1e-4f);
}

}  // namespace

void Rope::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("anchor", anchor);
    v.Field("anchorOffset", anchorOffset);
    v.Field("attachedEnd", attachedEnd);
    v.Field("endOffset", endOffset);
    v.Field("segmentCount", segmentCount);
    v.Field("length", length);
    v.Field("thickness", thickness);
    v.Field("look", look);
    v.Field("color", color);
    v.Field("cutReach", cutReach);
    v.Field("restOnGround", restOnGround);
}

engine::Color Rope::drawColor() const {
    if (color.a > 0.0f) return color;
    return look == RopeLook::Chain ? kChainColor : kRopeColor;
}

void Rope::AddCutHandler(std::function<void(Rope&)> handler) {
    if (handler) m_CutHandlers.push_back(std::move(handler));
}

Rope::Hold Rope::Resolve(RopeSimulation::End end) {
    Hold h;
    h.transform = end == RopeSimulation::Start ? (anchor ? anchor.get() : transform()) : attachedEnd.get();
    if (!h.transform) return h;
    h.point = h.transform->TransformPoint(end == RopeSimulation::Start ? anchorOffset : endOffset);
    Rigidbody* body = h.transform->gameObject()->GetComponentInParent<Rigidbody>();
    if (body && !body->isKinematic() && body->gameObject()->activeInHierarchy()) h.body = body;
    return h;
}

bool Rope::EndPoint(RopeSimulation::End end, Vector3& out) const {
    const Transform* t =
        end == RopeSimulation::Start ? (anchor ? anchor.get() : transform()) : attachedEnd.get();
    if (!t) return false;
    out = t->TransformPoint(end == RopeSimulation::Start ? anchorOffset : endOffset);
    return true;
}

void Rope::EnsureLaidOut() {
    if (m_LaidOut) return;
    Rebuild();
}

void Rope::Rebuild() {
    Vector3 from, to;
    if (!EndPoint(RopeSimulation::Start, from)) from = transform()->position();
    const bool held = EndPoint(RopeSimulation::Finish, to);
    if (!held) to = from;
    float len = length;
    if (len <= 0.0f) len = held ? (to - from).magnitude() : kFreeLength;
    m_Sim.Reset(from, to, std::clamp(segmentCount, 1, 512), len, Down(engine::Physics::gravity()));
    m_OwnRays.clear();
    m_PartRays.clear();
    m_LaidOut = true;
    m_CutCount = 0;
    m_HasLast[0] = m_HasLast[1] = false;
}

const RopeSimulation& Rope::simulation() {
    EnsureLaidOut();
    return m_Sim;
}

void Rope::HoldBodies(const Hold& start, const Hold& finish, Vector3& startTo, Vector3& finishTo, float dt,
                      const Vector3& gravity) {
    if (!start.transform || !finish.transform || !m_Sim.EndsJoined()) return;
    if (!start.body && !finish.body) return;
    // Where each end will be after the step if nothing holds it.
    auto predict = [&](const Hold& h, Vector3& to) {
        if (!h.body) return;
        Vector3 v = h.body->GetPointVelocity(h.point);
        if (h.body->useGravity()) v += gravity * dt;
        to = h.point + v * dt;
    };
    predict(start, startTo);
    predict(finish, finishTo);
    const Vector3 span = finishTo - startTo;
    const float d = span.magnitude();
    const float reach = m_Sim.PartLength(0);
    if (d <= reach || d < 1e-6f) return;
    const Vector3 n = span / d;
    const float ws = start.body ? PointInverseMass(*start.body, start.point, n) : 0.0f;
    const float wf = finish.body ? PointInverseMass(*finish.body, finish.point, n) : 0.0f;
    // The impulse that brings the ends back to the rope's length by the end of the step.
    const float lambda = (d - reach) / dt / (ws + wf);
    if (start.body) {
        start.body->AddForceAtPosition(n * lambda, start.point, engine::ForceMode::Impulse);
        startTo += n * (lambda * ws * dt);
    }
    if (finish.body) {
        finish.body->AddForceAtPosition(-n * lambda, finish.point, engine::ForceMode::Impulse);
        finishTo -= n * (lambda * wf * dt);
    }
}

// The ground under the rope: one ray below each loose part's lowest particle, and once the
// part lies on the ground, one below each of its particles, so that it can drape over edges.
// A rope at rest on a pile would otherwise cast the same rays every step. A ray is cast again
// when its start moved, when the body it hit moved, and at the latest after kMaxAge steps, so
// that something moving in under a still rope is found soon.
float Rope::FloorBelow(FloorRay& ray, const Vector3& from) {
    constexpr float kNone = -std::numeric_limits<float>::infinity();
    constexpr float kLookDown = 50.0f;
    constexpr float kSameStart = 1e-3f;
    constexpr float kSameTurn = 1.0f - 1e-7f;  // cosine of half the angle: about 0.05 degrees
    constexpr int kMaxAge = 15;
    auto near = [&](const Vector3& a, const Vector3& b) {
        return (a - b).sqrMagnitude() < kSameStart * kSameStart;
    };
    engine::Rigidbody* body = ray.body.get();
    const bool still =
        ray.age >= 0 && ray.age < kMaxAge && near(from, ray.from) &&
        (!ray.hitBody || (body && near(body->position(), ray.bodyPosition) &&
                          engine::Quaternion::Dot(body->rotation(), ray.bodyRotation) > kSameTurn));
    if (still) {
        ++ray.age;
        return ray.floor;
    }
    engine::RaycastHit hit;
    const bool found = engine::Physics::Raycast(from, Vector3{0, -1, 0}, hit, kLookDown,
                                                engine::Physics::DefaultRaycastLayers,
                                                engine::QueryTriggerInteraction::Ignore);
    ray.from = from;
    ray.floor = found ? hit.point.y : kNone;
    ray.body = found ? hit.rigidbody() : nullptr;
    ray.hitBody = ray.body.get() != nullptr;
    if (ray.hitBody) {
        ray.bodyPosition = ray.body->position();
        ray.bodyRotation = ray.body->rotation();
    }
    ray.age = 0;
    return ray.floor;
}

void Rope::FindFloors(bool startHeld, bool finishHeld) {
    constexpr float kNone = -std::numeric_limits<float>::infinity();
    constexpr float kLookAbove = 0.3f;  // a particle already sunk a little still finds its floor
    const auto& parts = m_Sim.parts();
    const size_t count = size_t(m_Sim.particleCount());
    m_Sim.floors.assign(count, kNone);
    m_Sim.radius = thickness * 0.5f;
    if (!restOnGround) return;
    m_OwnRays.resize(count);
    m_PartRays.resize(count);
    const int last = m_Sim.particleCount() - 1;
    for (const RopeSimulation::Part& part : parts) {
        // A part held at both ends hangs between them; only a part with a free end falls.
        const bool heldFirst = part.first == 0 && startHeld;
        const bool heldLast = part.last == last && finishHeld;
        if (heldFirst && heldLast) continue;
        // Looking down from the part's top, under its lowest particle, finds the ground even
        // where the rope already hangs through it.
        int low = part.first;
        float top = m_Sim.position(part.first).y;
        for (int i = part.first + 1; i <= part.last; ++i) {
            if (m_Sim.position(i).y < m_Sim.position(low).y) low = i;
            top = std::max(top, m_Sim.position(i).y);
        }
        const Vector3 under = m_Sim.position(low);
        const float floor = FloorBelow(m_PartRays[size_t(low)], {under.x, top, under.z});
        bool lying = false;
        for (int i = part.first; i <= part.last && !lying; ++i) lying = m_Sim.onFloor(i);
        for (int i = part.first; i <= part.last; ++i)
            m_Sim.floors[size_t(i)] =
                lying && i != low
                    ? FloorBelow(m_OwnRays[size_t(i)], m_Sim.position(i) + Vector3{0, kLookAbove, 0})
                    : floor;
    }
}

void Rope::FixedUpdate() {
    EnsureLaidOut();
    const float dt = engine::Time::deltaTime();
    if (dt <= 0.0f) return;
    const Vector3 gravity = engine::Physics::gravity();
    const Hold holds[2] = {Resolve(RopeSimulation::Start), Resolve(RopeSimulation::Finish)};
    Vector3 to[2] = {holds[0].point, holds[1].point};
    HoldBodies(holds[0], holds[1], to[0], to[1], dt, gravity);
    RopeSimulation::Pin pins[2];
    for (int e = 0; e < 2; ++e) {
        if (!holds[e].transform) {
            m_HasLast[e] = false;
            continue;
        }
        pins[e].pinned = true;
        pins[e].from = m_HasLast[e] ? m_LastTo[e] : holds[e].point;
        pins[e].to = to[e];
        m_LastTo[e] = to[e];
        m_HasLast[e] = true;
    }
    FindFloors(pins[0].pinned, pins[1].pinned);
    m_Sim.Step(dt, gravity, pins[0], pins[1]);
}

bool Rope::Cut(const Vector3& a, const Vector3& b) {
    EnsureLaidOut();
    const int made = m_Sim.Cut(a, b, thickness * 0.5f + std::max(cutReach, 0.0f));
    if (made == 0) return false;
    m_CutCount += made;
    // A handler may add handlers; go by index over the ones there now.
    const size_t count = m_CutHandlers.size();
    for (size_t i = 0; i < count; ++i) {
        auto handler = m_CutHandlers[i];
        handler(*this);
    }
    return true;
}

}  // namespace rope
