#pragma once
// Clones a template or a live object with everything below it. References inside the clone
// that pointed into the original point into the clone; others keep their target.
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// The clone's component that corresponds to `original`.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, Transform* parent = nullptr,
                                                        bool worldPositionStays = false) {
    if (!original) return nullptr;
    const GameObject* go = original->gameObject();
    size_t index = 0;
    for (; index < go->components().size(); ++index)
        if (go->components()[index].get() == original) break;
    GameObject* clone = Instantiate(go, parent, worldPositionStays);
    if (!clone || index >= clone->components().size()) return nullptr;
    return dynamic_cast<T*>(clone->components()[index].get());
}

}  // namespace engine
