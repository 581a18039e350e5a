#pragma once
// A cutting edge. When its collider enters a collider of a SliceTarget (on the collider's
// object or above it), the target is cut, after the step's trigger callbacks, by the plane
// through the point of contact that contains the blade direction and the knife's motion
// since the previous step. One slice (stroke) cuts a target once: pieces made in a slice are
// not cut again by knives of the same slice.
#include "engine/core/Behaviour.h"
#include "engine/math/Plane.h"

namespace slicing {

class Knife : public engine::Behaviour {
    LS_COMPONENT(Knife, Behaviour)
public:
    // The cut origin, in this object's space.
    engine::Vector3 origin;
    // The direction of the edge, in this object's space.
    engine::Vector3 bladeDirection{1, 0, 0};

    // The current slice's id (random, never 0).
    int sliceId() const { return m_SliceId; }
    // Starts a new slice with a new random id, for this knife and the knives below it; the
    // motion is measured afresh from here.
    void BeginNewSlice();

    // The cut origin and the blade direction in the world.
    engine::Vector3 worldOrigin() const;
    engine::Vector3 worldBladeDirection() const;
    // How far the cut origin moved from the previous step to this one (world).
    engine::Vector3 motion() const;
    // The plane through `contact` containing the blade direction and the motion (the knife's
    // forward direction stands in for a motion that is nil or along the blade).
    engine::Plane CutPlane(const engine::Vector3& contact) const;

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    int m_SliceId = 0;
    engine::Vector3 m_Previous, m_Current;
    bool m_Tracked = false;
};

}  // namespace slicing
