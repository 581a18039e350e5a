#pragma once
// Forwards the trigger and collision events of the collider on its own object to callbacks,
// so that a component on a parent (the blade, an enemy's attack range) can handle a child
// collider without a behaviour of its own there.
#include <functional>

#include "engine/core/Behaviour.h"

namespace engine {
class Collider;
}

namespace game {

class ColliderTrigger : public engine::Behaviour {
    LS_COMPONENT(ColliderTrigger, engine::Behaviour)
public:
    // (this forwarder, the other collider)
    using Callback = std::function<void(ColliderTrigger*, engine::Collider*)>;

    Callback onTriggerEnter;
    Callback onTriggerStay;
    Callback onTriggerExit;
    // Collision callbacks pass the other collider of the contact.
    Callback onCollisionEnter;
    Callback onCollisionStay;
    Callback onCollisionExit;

    // The collider on this object, found on creation.
    engine::Collider* col() const { return m_Col.get(); }

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

private:
    engine::Ref<engine::Collider> m_Col;
};

}  // namespace game
