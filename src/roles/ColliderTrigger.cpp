#include "roles/ColliderTrigger.h"

#include "engine/core/GameObject.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace game {

namespace {
// A callback may destroy the forwarder's object; the callback itself is copied first so that
// replacing it from inside the call is safe too.
void Forward(const ColliderTrigger::Callback& cb, ColliderTrigger* self, engine::Collider* other) {
    if (!cb) return;
    ColliderTrigger::Callback call = cb;
    call(self, other);
}
}  // namespace

void ColliderTrigger::Awake() {
    m_Col = GetComponent<engine::Collider>();
}

void ColliderTrigger::OnTriggerEnter(engine::Collider* other) {
    Forward(onTriggerEnter, this, other);
}
void ColliderTrigger::OnTriggerStay(engine::Collider* other) {
    Forward(onTriggerStay, this, other);
}
void ColliderTrigger::OnTriggerExit(engine::Collider* other) {
    Forward(onTriggerExit, this, other);
}
void ColliderTrigger::OnCollisionEnter(const engine::Collision& c) {
    Forward(onCollisionEnter, this, c.collider);
}
void ColliderTrigger::OnCollisionStay(const engine::Collision& c) {
    Forward(onCollisionStay, this, c.collider);
}
void ColliderTrigger::OnCollisionExit(const engine::Collision& c) {
    Forward(onCollisionExit, this, c.collider);
}

}  // namespace game
