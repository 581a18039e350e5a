/*
 * Adds up frame time on each update and, once the total reaches the limit, destroys the object;
 * later updates stop early while that destruction is pending.
 */
#include "base/DelayDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/serialize/FieldVisitor.h"

namespace game {

void DelayDestroy::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("lifeTime", lifeTime);
}

void DelayDestroy::Update() {
    if (gameObject()->IsDestroyPending()) return;
    timer += engine::Time::deltaTime();
    if (timer >= lifeTime) engine::Object::Destroy(gameObject());
}

}  // namespace game
