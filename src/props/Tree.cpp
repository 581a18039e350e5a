/*
 * Reacts to the cut of a sliceable child. Start hooks a handler to the slicer's event, and the
 * handler passes both halves to DoOnSlice, which freezes one, pushes the other, moves both to
 * another layer and spawns a short-lived effect.
 */
#include "props/Tree.h"

#include "base/GameDebug.h"
#include "base/ResourceManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialize/FieldVisitor.h"
#include "packages/slicing/Sliceable.h"

namespace game {

namespace {
constexpr float FXLife = 3.0f;

void SetLayerOf(engine::GameObject* go, int layer) {
    // A negative index counts as no layer, so the object keeps the one it has.
    if (go && layer >= 0) go->SetLayer(layer);
}
}  // namespace

void Tree::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("centerPos", centerPos);
    v.Field("dead", dead);
}

void Tree::Start() {
    m_Slicer = GetComponentInChildren<slicing::Sliceable>();
    if (slicing::Sliceable* s = m_Slicer.get()) {
        // The handler holds a Ref instead of a bare this, so a cut reported after the tree is gone
        // does nothing.
        s->onSliced.AddHandler([self = engine::Ref<Tree>(this)](const slicing::SliceResult& r) {
            if (Tree* tree = self.get()) tree->DoOnSlice(r);
        });
    }
}

void Tree::DoOnSlice(const slicing::SliceResult& result) {
    dead = true;
    GameDebug::LogError("tree on slice");
    engine::GameObject* stump = result.negative.get();
    engine::GameObject* crown = result.positive.get();
    // Kinematic bodies ignore gravity and impulses, which keeps this half standing.
    if (stump)
        for (auto* rigid : stump->GetComponentsInChildren<engine::Rigidbody>()) rigid->SetIsKinematic(true);
    if (crown) {
        // One draw serves all bodies of the crown, so they are pushed the same way: r = -0.5 gives
        // each the impulse (-15, 1, 0).
        const float r = engine::Random::Range(-1.0f, 1.0f);
        for (auto* rigid : crown->GetComponentsInChildren<engine::Rigidbody>())
            rigid->AddForce({r * 30.0f, 1.0f, 0.0f}, engine::ForceMode::Impulse);
    }
    const int ignore = engine::LayerMask::NameToLayer("Ignore Raycast");
    SetLayerOf(stump, ignore);
    SetLayerOf(crown, ignore);
    engine::Transform* center = centerPos.get();
    auto* fx = ResourceManager::Load<engine::GameObject>("Scene/Battle/Effects/CutFX");
    if (center && fx)
        Destroy(engine::Instantiate(fx, center->position(), engine::Quaternion::identity), FXLife);
}

}  // namespace game
