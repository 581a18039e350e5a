/*
 * Builds a ragdoll's bodies, colliders and joints in one pass over the model's bones, then
 * switches the set between its two states. BuildRagdoll remembers the body of each limb it has
 * visited, so that a later limb can find the one above it to hang from. RagdollParts lists only
 * the components created here, and SetRagdollActive works from that list alone.
 */
#include "engine/physics/Ragdoll.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

// The limb's size is a full extent, so radii are half of it. A sphere takes the largest axis: size
// (0.2, 0.3, 0.1) gives radius 0.15.
Collider* AddLimbCollider(GameObject* go, const ModelLimb& limb) {
    switch (limb.shape) {
        case ModelShape::Box: {
            auto* c = go->AddComponent<BoxCollider>();
            c->SetCenter(limb.center);
            c->SetSize(limb.size);
            return c;
        }
        case ModelShape::Sphere: {
            auto* c = go->AddComponent<SphereCollider>();
            c->SetCenter(limb.center);
            c->SetRadius(std::max({limb.size.x, limb.size.y, limb.size.z}) * 0.5f);
            return c;
        }
        // Every other shape becomes a capsule along Y: size (0.2, 0.5, 0.16) gives radius 0.1 and
        // total height 0.5.
        default: {
            auto* c = go->AddComponent<CapsuleCollider>();
            c->SetCenter(limb.center);
            c->SetRadius(std::max(limb.size.x, limb.size.z) * 0.5f);
            c->SetHeight(limb.size.y);
            c->SetDirection(1);
            return c;
        }
    }
}

}  // namespace

RagdollParts BuildRagdoll(const Model& model, const std::vector<Transform*>& bones) {
    RagdollParts parts;
    if (bones.size() != model.bones.size()) {
        Debug::LogErrorFormat("Ragdoll of '{}': {} bone objects for {} bones; nothing built", model.name(),
                              bones.size(), model.bones.size());
        return parts;
    }
    // Indexed like the bones and filled as the loop goes, so the walk up the parents finds only
    // limbs that come earlier in the model's order.
    std::vector<Rigidbody*> bodyOf(bones.size(), nullptr);
    for (size_t i = 0; i < model.bones.size(); ++i) {
        const ModelBone& b = model.bones[i];
        if (!b.hasLimb) continue;
        Transform* t = bones[i];
        if (!t) {
            Debug::LogErrorFormat("Ragdoll of '{}': bone '{}' has no object", model.name(), b.name);
            continue;
        }
        GameObject* go = t->gameObject();
        // An existing body can still anchor the joints of limbs below it, but it stays out of
        // parts, so SetRagdollActive never switches it.
        if (Rigidbody* existing = go->GetComponent<Rigidbody>()) {
            bodyOf[i] = existing;
            continue;
        }
        auto* body = go->AddComponent<Rigidbody>();
        body->SetMass(b.limb.mass);
        body->SetIsKinematic(true);
        Collider* collider = AddLimbCollider(go, b.limb);
        // Body and collider start in the state that SetRagdollActive(parts, false) would give
        // them.
        collider->SetEnabled(false);
        bodyOf[i] = body;
        parts.bodies.push_back(body);
        parts.colliders.push_back(collider);

        // Joined to the nearest limb up the hierarchy; the topmost limb hangs free.
        int up = b.parent;
        while (up >= 0 && !bodyOf[size_t(up)]) up = model.bones[size_t(up)].parent;
        if (up < 0) continue;
        auto* joint = go->AddComponent<CharacterJoint>();
        joint->SetConnectedBody(bodyOf[size_t(up)]);
        // The twist range is symmetric: a twist of 30 allows -30 to 30 degrees.
        joint->SetLowTwistLimit(SoftJointLimit{-b.limb.twist});
        joint->SetHighTwistLimit(SoftJointLimit{b.limb.twist});
        joint->SetSwing1Limit(SoftJointLimit{b.limb.swing});
        joint->SetSwing2Limit(SoftJointLimit{b.limb.swing});
        parts.joints.push_back(joint);
    }
    return parts;
}

void SetRagdollActive(const RagdollParts& parts, bool active) {
    for (Rigidbody* body : parts.bodies)
        if (body) body->SetIsKinematic(!active);
    for (Collider* c : parts.colliders)
        if (c) c->SetEnabled(active);
}

}  // namespace engine
