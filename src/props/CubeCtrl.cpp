/*
 * Turns a cube of a wall into loose debris, by one of two paths. A blade contact runs
 * OnBladeContact, which releases the cube, reports it to the field and the wall, and detaches it.
 * A cube that has lost its hold is instead sent through Drop by the field. Both set dead, which
 * makes later blade contacts do nothing, and both end in a delayed destroy.
 */
#include "props/CubeCtrl.h"

#include <fmt/format.h>

#include "base/DoActionDelay.h"
#include "base/GameDebug.h"
#include "base/RealRandom.h"
#include "base/ResourceManager.h"
#include "blade/BladeContact.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/serialize/FieldVisitor.h"
#include "props/FieldCtrl.h"
#include "props/PropEffects.h"
#include "props/Wall.h"

namespace game {

namespace {
constexpr float FXInterval = 0.05f;
constexpr const char* CutFXPath = "Scene/Battle/Effects/CutFX";
}  // namespace

void CubeCtrl::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("index", index);
    v.Field("dead", dead);
    v.Field("arounds", arounds);
}

void CubeCtrl::Start() {
    m_Renderer = GetComponentInChildren<engine::Renderer>();
    if (Wall* w = wall()) m_DieMat = w->dieMat.get();
}

FieldCtrl* CubeCtrl::field() const {
    return GetComponentInParent<FieldCtrl>();
}
Wall* CubeCtrl::wall() const {
    return GetComponentInParent<Wall>();
}

void CubeCtrl::OnTriggerEnter(engine::Collider* other) {
    if (dead || !PlayerOfBlade(other)) return;
    OnBladeContact();
}

void CubeCtrl::OnBladeContact() {
    // A roll up to 50 releases the cube now; a higher one waits, where a second roll of 7 means
    // 0.07 s. This keeps cubes hit together from all leaving in the same instant.
    if (RealRandom::shared().Random(0, 100) <= 50) {
        Release();
    } else {
        const float delay = float(RealRandom::shared().Random(0, 10)) / 100.0f;
        DoActionDelay::DelayAction(delay, [self = engine::Ref<CubeCtrl>(this)] {
            if (CubeCtrl* cube = self.get()) cube->Release();
        });
    }
    MakeSolid();
    PlayHitFX(true);
    Wall* w = wall();  // before Kill and the detach below
    // Kill finds the field through the parents, so it has to run before the detach.
    Kill();
    if (w) w->OnBrickDie(this);
    transform()->SetParent(nullptr, true);
    Destroy(gameObject(), DestroyDelay);
}

void CubeCtrl::Release() {
    if (auto* rigid = GetComponent<engine::Rigidbody>()) {
        // Must come before the push, since a kinematic body does not respond to forces.
        rigid->SetIsKinematic(false);
        rigid->AddForce(engine::Vector3{0, 0, 1} * float(RealRandom::shared().Random(2, 8)),
                        engine::ForceMode::Impulse);
    }
}

void CubeCtrl::MakeSolid() {
    if (auto* col = GetComponent<engine::Collider>()) col->SetIsTrigger(false);
}

void CubeCtrl::PlayHitFX(bool throttled) {
    // An unthrottled call skips PassedSince and so leaves the shared time untouched. With
    // throttling, hits at 3.00 s and 3.03 s show one effect.
    if (throttled && !PassedSince(m_LastPlayFXTime, FXInterval)) return;
    if (auto* fx = ResourceManager::Load<engine::GameObject>(CutFXPath))
        engine::Instantiate(fx, transform()->position(), engine::Quaternion::identity);
}

void CubeCtrl::Kill() {
    dead = true;
    if (FieldCtrl* f = field()) f->OnCubeDestroy(this);
}

// Does not call back into the field, whose DropCube has already unlinked the cube. The push is
// weaker than in Release, and a missing rigid body is added so that the cube can fall. The
// material changes only if Start found both a renderer and a die material.
void CubeCtrl::Drop() {
    dead = true;
    auto* rigid = GetComponent<engine::Rigidbody>();
    if (!rigid) rigid = gameObject()->AddComponent<engine::Rigidbody>();
    rigid->SetIsKinematic(false);
    rigid->AddForce(engine::Vector3{0, 0, 1} * engine::Random::Range(0.5f, 1.0f), engine::ForceMode::Impulse);
    MakeSolid();
    Destroy(gameObject(), DestroyDelay);
    if (engine::Material* mat = m_DieMat.get())
        if (engine::Renderer* r = m_Renderer.get()) r->SetSharedMaterial(mat);
}

void CubeCtrl::CheckConnectSide() {
    FieldCtrl* f = field();
    if (!f) return;
    // Only reports the result and drops nothing, though the search overwrites the isChecked marks
    // and checkCount.
    const bool connected = f->CheckCubeConnectSide(this, true);
    GameDebug::LogError(fmt::format("{} CheckConnectSide:{}", gameObject()->name(), connected));
}

}  // namespace game
