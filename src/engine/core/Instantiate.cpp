/*
 * Builds a clone completely while lifecycle callbacks are held back, then wakes it in one pass, so
 * an Awake sees the final name, parent, pose and active flags.
 */
#include "engine/core/Instantiate.h"

#include "engine/core/Debug.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/serialize/TreeBuilder.h"

namespace engine {

namespace {
GameObject* CloneInto(const GameObject* original, Transform* parent, bool worldPositionStays,
                      const Vector3* pos, const Quaternion* rot) {
    if (!original) {
        Debug::LogError("The Object you want to instantiate is null.");
        return nullptr;
    }
    Scene* scene = parent ? parent->gameObject()->scene() : SceneManager::Get().GetActiveScene();
    GameObject* clone = nullptr;
    {
        detail::SuspendLifecycle suspend;
        clone = detail::CloneTree(original, scene);
        if (!clone) return nullptr;
        clone->SetName(original->name() + "(Clone)");
        // Parenting comes before the explicit pose, which therefore has the last word; the
        // overload taking a position passes false for worldPositionStays.
        if (parent) clone->transform()->SetParent(parent, worldPositionStays);
        if (pos && rot) clone->transform()->SetPositionAndRotation(*pos, *rot);
        clone->RefreshActiveInternal(false);
    }
    // Must follow the end of the suspend scope, because ActivateTree does nothing while the
    // lifecycle is suspended. A clone below an inactive parent stays asleep.
    detail::ActivateTree(clone);
    return clone;
}
}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    return CloneInto(original, parent, worldPositionStays, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return CloneInto(original, parent, false, &position, &rotation);
}

}  // namespace engine
