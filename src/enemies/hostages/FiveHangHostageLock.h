#pragma once
// A lock of the hanging rig: it holds one body part of the hostage by a fixed joint on the
// part's bone, joined to the end of its rope. Breaking it lets the part go and flings the rope
// end away.
#include "enemies/hostages/HangFiveCtrl.h"
#include "enemies/hostages/HostageLock.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class FiveHangHostageLock : public HostageLock {
    LS_COMPONENT(FiveHangHostageLock, HostageLock)
public:
    // Impulse per unit of moveDir given to the rope end on release.
    static constexpr float ReleaseImpulse = 3.0f;

    // The rope end (or limb handle) released when the lock breaks.
    engine::Ref<engine::Rigidbody> endCtrl;
    // The bone whose fixed joint holds the body part.
    engine::Ref<engine::Transform> ctrlTargetBone;
    // Direction of the push on release.
    engine::Vector3 moveDir;
    HangFiveCtrl::Part part = HangFiveCtrl::Part::Head;

    bool breaked() const { return m_Breaked; }
    // Lets the body part go: the joint is destroyed and the rope end flies free, once.
    void Break();
    // Destroys the fixed joint on the bone, if it is still there.
    void DestroyJoint();

    void VisitFields(engine::FieldVisitor& v) override;

private:
    bool m_Breaked = false;
};

}  // namespace game
