/*
 * Gives a component its object's transform and tag, and takes a component down in order:
 * deactivation, the destroy notice, then removal from its object.
 */
#include "engine/core/Component.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

Transform* Component::transform() const {
    return m_GameObject ? m_GameObject->transform() : nullptr;
}

const std::string& Component::tag() const {
    return m_GameObject->tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return m_GameObject->CompareTag(tag);
}

void Component::DestroyNow() {
    // With no owning object there is nothing to notify or detach from, so the component frees
    // itself.
    if (!m_GameObject) {
        delete this;
        return;
    }
    if (dynamic_cast<Transform*>(this)) {
        Debug::LogError(
            "Destroying the transform component is not permitted; destroy the game object instead.");
        return;
    }
    if (m_GameObject->activeInHierarchy() && m_GameObject->isLiveInternal()) OnDeactivateInternal();
    OnDestroyInternal();
    m_GameObject->RemoveComponentInternal(this);  // frees this
}

}  // namespace engine
