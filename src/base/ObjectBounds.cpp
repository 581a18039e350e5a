/*
 * Works out axis-aligned world boxes from renderers or from a single collider, and tests component
 * types by registered name. The functions keep no state. An empty optional means there is nothing
 * to measure, which differs from a box of zero size.
 */
#include "base/ObjectBounds.h"

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"

namespace game {

std::optional<engine::Bounds> RenderedBounds(const engine::GameObject* go, bool includeInactive) {
    if (!go) return std::nullopt;
    std::vector<engine::Renderer*> renderers;
    go->GetComponentsInChildren(renderers, includeInactive);
    std::optional<engine::Bounds> out;
    for (const engine::Renderer* r : renderers) {
        // The search above filters inactive objects; a disabled renderer on an active object has
        // to be dropped here.
        if (!includeInactive && !r->enabled()) continue;
        engine::Bounds b;
        if (!r->ComputeWorldBounds(b)) continue;
        // The first box is taken as it is, because growing a default box would pull its own
        // position into the union.
        if (out)
            out->Encapsulate(b);
        else
            out = b;
    }
    return out;
}

std::optional<engine::Bounds> ColliderBounds(const engine::Collider& collider) {
    engine::Bounds local;
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
        local = engine::Bounds(box->center(), box->size());
    } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider)) {
        const float d = sphere->radius() * 2;
        local = engine::Bounds(sphere->center(), {d, d, d});
    } else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&collider)) {
        const float d = capsule->radius() * 2;
        engine::Vector3 size{d, d, d};
        // A capsule is never shorter than its two round ends: radius 0.5 with height 0.6 gives a
        // length of 1, a plain sphere.
        const float length = std::max(capsule->height(), d);
        if (capsule->direction() == 0) size.x = length;
        if (capsule->direction() == 1) size.y = length;
        if (capsule->direction() == 2) size.z = length;
        local = engine::Bounds(capsule->center(), size);
    } else {
        return std::nullopt;
    }
    const engine::Matrix4x4& m = collider.transform()->localToWorldMatrix();
    const engine::Vector3 lo = local.min(), hi = local.max();
    engine::Bounds world(m.MultiplyPoint3x4(lo), {});
    // Under rotation any corner can become the outermost, so all eight are transformed. The bits
    // of i pick the high or low side per axis: 5 is high x, low y, high z. Corner 0 already seeded
    // the box.
    for (int i = 1; i < 8; ++i)
        world.Encapsulate(
            m.MultiplyPoint3x4({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));
    return world;
}

bool IsComponentKind(const engine::Component& c, std::string_view typeName) {
    for (const engine::ComponentType* t = &c.componentType(); t; t = t->base)
        if (typeName == t->name) return true;
    return false;
}

}  // namespace game
