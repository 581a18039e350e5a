/*
 * Runs a blade through drawing, flight and impact. AddPoint gathers world points and shows them as
 * a line; Shoot turns those points into a baked visual and a collider mesh, empties the list and
 * sets move. While move is set, Update carries the blade forward and OnTriggerEnter acts on what
 * it touches, with the host deciding whether it strikes enemies or the player. Disactive ends the
 * flight, either directly or from a delayed action after a hit.
 */
#include "blade/KnifeLight.h"

#include "app/audio/AudioController.h"
#include "base/DoActionDelay.h"
#include "base/ResourceManager.h"
#include "battle/MBattleController.h"
#include "blade/StripMesh.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/serialize/FieldVisitor.h"
#include "props/Stay.h"
#include "roles/BladeKillable.h"
#include "roles/Player.h"
#include "roles/RoleEntity.h"

namespace game {

// References set in the scene are kept. The search includes inactive children because the line's
// object is switched off between strokes.
void KnifeLight::Awake() {
    if (!lineRenderer) lineRenderer = GetComponentInChildren<engine::LineRenderer>(true);
    if (!m_MeshCol) m_MeshCol = GetComponentInChildren<engine::MeshCollider>(true);
}

// Destroys the child object that shows the last shot; the collider's mesh is separate and stays.
void KnifeLight::DropBakedMesh() {
    if (m_GenMesh) engine::Object::Destroy(m_GenMesh.get());
    m_GenMesh = nullptr;
}

void KnifeLight::AddPoint(const engine::Vector3& pos) {
    if (full()) return;
    poses.push_back(pos);
    if (lineRenderer) {
        lineRenderer->SetPositions(poses);
        lineRenderer->gameObject()->SetActive(true);
    }
    DropBakedMesh();
    // The points are world positions, so moving the blade to its host does not alter them. Shoot
    // moves it again, to the centre of the baked line.
    if (host) transform()->SetPosition(host->position());
}

// The order matters: the blade is moved to the baked mesh's centre before that mesh is parented
// and before the collider and lastPoses are worked out from its transform. The direction is not
// normalised, so its length scales the speed.
void KnifeLight::Shoot(const engine::Vector3& direction) {
    m_FlyTimer = 0;
    m_MoveDir = direction;
    move = true;
    engine::Ref<engine::GameObject> previous = m_GenMesh;
    // Read before DropBakedMesh destroys the object it comes from.
    const engine::Vector3 previousScale =
        previous ? previous->transform()->localScale() : engine::Vector3::one;
    DropBakedMesh();

    // The visual: the line as the battle camera sees it, frozen into a mesh under the blade.
    MBattleController* battle = GetComponentInParent<MBattleController>();
    // The blade may sit outside the battle's hierarchy, so the host's parents are tried next, and
    // the main camera serves when neither finds a battle.
    if (!battle && host) battle = host->gameObject()->GetComponentInParent<MBattleController>();
    engine::Camera* cam = battle ? battle->Camera() : engine::Camera::main();
    engine::GameObject* baked = nullptr;
    // A line needs two points to have any length. With fewer there is no visual and the blade
    // stays where it was, but it still flies.
    if (lineRenderer && lineRenderer->positionCount() >= 2) {
        engine::Mesh* mesh = engine::Engine::Get().CreateAsset<engine::Mesh>();
        lineRenderer->BakeMesh(mesh, cam, true);
        mesh->RecalculateBounds();
        baked = engine::GameObject::Create("mesh");
        baked->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
        auto* renderer = baked->AddComponent<engine::MeshRenderer>();
        if (engine::Material* m = lineRenderer->sharedMaterial()) renderer->SetSharedMaterial(m);
        transform()->SetPosition(mesh->bounds().center);
        // Keeps the world pose, so the line stays where it was drawn although the blade has just
        // moved to its centre.
        baked->transform()->SetParent(transform(), true);
    }

    // The collider: a closed strip around the points, rebuilt on every shot.
    if (m_MeshCol) {
        std::vector<engine::Vector3> vers;
        std::vector<int> tris;
        strip::BuildClosedStrip(poses, transform()->position(), transform()->forward() * colZSize, 0.002f,
                                strip::VerDir::Line, vers, tris);
        // An empty strip leaves the collider with the mesh it already had.
        if (!vers.empty()) {
            engine::Mesh* colMesh = engine::Engine::Get().CreateAsset<engine::Mesh>();
            colMesh->SetVertices(vers);
            colMesh->SetTriangles(std::span<const int>(tris));
            colMesh->RecalculateNormals();
            m_MeshCol->SetSharedMesh(colMesh);
            if (auto* f = m_MeshCol->GetComponent<engine::MeshFilter>()) f->SetSharedMesh(colMesh);
        }
        if (auto* r = m_MeshCol->GetComponent<engine::MeshRenderer>()) r->SetEnabled(false);
        m_MeshCol->transform()->SetLocalRotation(transform()->rotation());
        if (previous && m_MeshCol->gameObject() != gameObject())
            m_MeshCol->transform()->SetLocalScale(previousScale);
    }
    m_GenMesh = baked;
    if (lineRenderer) lineRenderer->gameObject()->SetActive(false);
    lastPoses.clear();
    // Taken after the move above, so the stored points are relative to the blade's new centre and
    // can follow it in flight.
    for (const engine::Vector3& p : poses) lastPoses.push_back(transform()->InverseTransformPoint(p));
    poses.clear();
}

void KnifeLight::Disactive() {
    // Cleared first, because OnTriggerEnter ignores contacts once move is false.
    move = false;
    gameObject()->SetActive(false);
    DropBakedMesh();
}

void KnifeLight::Update() {
    if (!move || !host) return;
    const float dt = engine::Time::deltaTime();
    // Travel is scaled by the frame time but growth is not. With speed 5, a unit direction and a
    // 0.02 s frame, the blade advances 0.1; with scaleStep 0.01, 60 frames take its scale from 1
    // to 1.6 whatever the frame rate.
    transform()->SetPosition(transform()->position() + m_MoveDir * speed * dt);
    transform()->SetLocalScale(transform()->localScale() + engine::Vector3::one * scaleStep);
    m_FlyTimer += dt;
}

void KnifeLight::OnTriggerEnter(engine::Collider* other) {
    if (!move || !other) return;
    engine::GameObject* go = other->gameObject();
    // A voxel is knocked out of its wall.
    if (go->layer() == MBattleController::layerVoxels()) {
        go->SetActive(false);
        engine::Transform* parent = go->transform()->parent();
        // Voxels of one wall piece share a parent. The body, box and Stay are added on the first
        // hit only, as later hits find the Rigidbody already there.
        if (parent && !parent->gameObject()->GetComponent<engine::Rigidbody>()) {
            parent->gameObject()->AddComponent<engine::Rigidbody>();
            parent->gameObject()->AddComponent<engine::BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
            parent->gameObject()->AddComponent<Stay>();
        }
        return;
    }
    // A blade of the player's kills a plain enemy it crosses.
    if (host && host->gameObject()->GetComponent<Player>()) {
        if (BladeKillable* enemy = go->GetComponent<BladeKillable>()) {
            RoleEntity* role = enemy->bladeRole();
            // CutBySlicer is tried first, and FallByBlade is the fallback when it returns false. A
            // role that is already dead gets neither, though the effect and the delayed shutdown
            // still follow.
            if (role && !role->dead() && !enemy->CutBySlicer()) enemy->FallByBlade();
            if (auto* fx = ResourceManager::Load<engine::GameObject>("Scene/Battle/Effects/CutFX")) {
                engine::Collider* first = GetComponentInChildren<engine::Collider>();
                const engine::Vector3 at = first ? first->bounds().center : transform()->position();
                engine::Object::Destroy(engine::Instantiate(fx, at, engine::Quaternion::identity), 3);
            }
            // A reference rather than a bare this, since the blade may be destroyed before the
            // delay runs out.
            engine::Ref<KnifeLight> self = this;
            DoActionDelay::DelayAction(0.25f, [self] {
                if (self) self->Disactive();
            });
        }
        return;
    }
    // An enemy's blade kills the player it reaches, unless the player's own blade clashes with
    // it first (which stops and destroys this one) or its owner dies meanwhile.
    RoleEntity* owner = host ? host->gameObject()->GetComponent<RoleEntity>() : nullptr;
    // Without a RoleEntity on the host there is nobody whose death could call the hit off, so the
    // contact is dropped.
    if (!owner) return;
    engine::Ref<KnifeLight> self = this;
    engine::Ref<RoleEntity> ownerRef = owner;
    engine::Ref<engine::GameObject> hit = go;
    // The conditions are tested when the delay ends, not at contact, and anything that is not a
    // player is filtered out only then.
    DoActionDelay::DelayAction(0.1f, [self, ownerRef, hit] {
        if (!self || !ownerRef || ownerRef->dead() || !hit) return;
        Player* player = hit->GetComponent<Player>();
        if (!player) return;
        // The blade's position now, not at contact: at speed 5 along a unit direction it has flown
        // about 0.5 further in the 0.1 s.
        const engine::Vector3 at = self->transform()->position();
        if (auto* fx = ResourceManager::Load<engine::GameObject>("Scene/Battle/Effects/CutFX"))
            engine::Object::Destroy(engine::Instantiate(fx, at, engine::Quaternion::identity), 3);
        player->ReceiveDeadlyDamage();
        // Counted from the hit, so the blade goes about 0.35 s after first contact.
        DoActionDelay::DelayAction(0.25f, [self] {
            if (self) self->Disactive();
        });
        if (AudioController* audio = AudioController::instance())
            audio->PlayBattleSound("sound_hit", at, 0.7f);
    });
}

void KnifeLight::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("lineRenderer", lineRenderer);
    v.Field("maxPointCount", maxPointCount);
    v.Field("speed", speed);
    v.Field("scaleStep", scaleStep);
    v.Field("host", host);
    v.Field("colZSize", colZSize);
    v.Field("m_MeshCol", m_MeshCol);
}

}  // namespace game
