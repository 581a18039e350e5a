/*
 * Registers the physics components with the engine's type registry and sets up the single
 * PhysicsSystem from the project settings before handing it to the engine.
 */
#include "engine/physics/PhysicsInstall.h"

#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
    ComponentRegistry::Get()
        .Register<Collider>()
        .Register<BoxCollider>()
        .Register<SphereCollider>()
        .Register<CapsuleCollider>()
        .Register<MeshCollider>()
        .Register<Rigidbody>()
        .Register<Joint>()
        .Register<FixedJoint>()
        .Register<CharacterJoint>()
        .Register<HingeJoint>();
}

void InstallPhysics(Engine& engine) {
    // Runs before the check below, so the types get registered even when the install itself is
    // refused.
    RegisterPhysicsTypes();
    // Tested before construction, because the PhysicsSystem constructor makes itself the instance.
    if (PhysicsSystem::Instance()) {
        Debug::LogError("InstallPhysics: physics is installed already");
        return;
    }
    auto system = std::make_unique<PhysicsSystem>();
    const ProjectSettings& settings = ProjectSettings::Get();
    // The layer matrix and gravity are in place before the engine takes ownership, so no step runs
    // without them.
    system->world().SetLayerMatrix(settings.collisionMasks);
    system->world().SetGravity({settings.gravity[0], settings.gravity[1], settings.gravity[2]});
    engine.AddSystem(std::move(system));
}

}  // namespace engine
