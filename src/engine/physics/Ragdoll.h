#pragma once
// Ragdoll set-up from a model's limbs: on each bone object that has a limb, a Rigidbody, a
// collider of the limb's shape and (below the first limb) a CharacterJoint to the nearest limb
// above it. The bodies start kinematic, so the animator keeps driving the bones until the
// ragdoll is switched on.
#include <vector>

#include "engine/render/ModelAsset.h"

namespace engine {

class CharacterJoint;
class Collider;
class Rigidbody;
class Transform;

struct RagdollParts {
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<CharacterJoint*> joints;
};

// `bones` are the bone objects in the model's order (ModelInstance::boneTransforms()). Bones
// that already carry a body are left as they are. Missing bones are skipped with an error.
RagdollParts BuildRagdoll(const Model& model, const std::vector<Transform*>& bones);

// Physical (bodies move under gravity, colliders on) or animated (kinematic, colliders off).
void SetRagdollActive(const RagdollParts& parts, bool active);

}  // namespace engine
