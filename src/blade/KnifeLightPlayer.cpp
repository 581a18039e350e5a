/*
 * Carries a drawn blade from its first point to its end. Points gather in `poses` until Shoot
 * builds a first collider from them, clears them and starts the flight. From then on Update moves
 * the blade, and Reproject turns `screenPoints` into world points that feed the strip, the
 * collider and `lastPoses`. Contacts come in through DoOnWeaponTrigger, which may mark the blade
 * as ended. A stroke needs BeginNewRenderer first, then AddPoint, then Shoot, with `screenPoints`
 * filled before the first flying Update.
 */
#include "blade/KnifeLightPlayer.h"

#include "app/audio/AudioController.h"
#include "base/DoActionDelay.h"
#include "base/GameDebug.h"
#include "base/ResourceManager.h"
#include "battle/BlockRound.h"
#include "battle/MBattleController.h"
#include "blade/BladeCatcher.h"
#include "blade/BladeProjectile.h"
#include "blade/FlyPlaneCast.h"
#include "blade/KnifeLight.h"
#include "blade/KnifeLightFire.h"
#include "blade/ZLineRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/ActiveList.h"
#include "packages/slicing/Knife.h"
#include "packages/slicing/Sliceable.h"
#include "roles/BladeKillable.h"
#include "roles/ColliderTrigger.h"
#include "roles/Player.h"
#include "roles/RoleEntity.h"
#include "roles/ZRoleAnim.h"

namespace game {

namespace {

// A template that fails to load gives no effect. With `destroyAfter` at zero or below no timed
// destruction is set, so the instance stays until something else removes it.
void SpawnEffect(const char* path, const engine::Vector3& at, float destroyAfter) {
    auto* fx = ResourceManager::Load<engine::GameObject>(path);
    if (!fx) return;
    engine::GameObject* go = engine::Instantiate(fx, at, engine::Quaternion::identity);
    if (go && destroyAfter > 0) engine::Object::Destroy(go, destroyAfter);
}

// The list is a function-local static, so it is built on first use and does not depend on the
// order in which globals are initialised.
engine::ActiveList<KnifeLightPlayer>& LiveBlades() {
    static engine::ActiveList<KnifeLightPlayer> blades;
    return blades;
}

void PlayBattleSound(const char* name, const engine::Vector3& at, float volume) {
    if (AudioController* audio = AudioController::instance()) audio->PlayBattleSound(name, at, volume);
}

}  // namespace

// Finds a controller only above the blade in the hierarchy. A blade that does not sit under one
// gets null, which is why UseAccurateLineMesh falls back to the host.
MBattleController* KnifeLightPlayer::mBattleController() const {
    return GetComponentInParent<MBattleController>();
}

// Answers false when the battle or its current round is missing, so a blade without a round uses
// the three box knives.
bool KnifeLightPlayer::UseAccurateLineMesh() const {
    MBattleController* battle = mBattleController();
    if (!battle) battle = host ? host->mBattleController() : nullptr;
    BlockRound* round = battle ? battle->curRound() : nullptr;
    return round && round->useAccurateLineMesh;
}

void KnifeLightPlayer::Awake() {
    if (!zLineRenderer) zLineRenderer = GetComponentInChildren<ZLineRenderer>(true);
    if (!m_MeshCol) m_MeshCol = GetComponentInChildren<engine::MeshCollider>(true);
    // Taken once, before a round can override `speed`, so originalSpeed() keeps the value the
    // blade woke up with.
    m_OriginalSpeed = speed;
    engine::Ref<KnifeLightPlayer> self = this;
    auto forward = [self](ColliderTrigger* trigger, engine::Collider* other) {
        if (self) self->DoOnWeaponTrigger(trigger, other);
    };
    // An existing ColliderTrigger is reused, and assigning the handler replaces the previous one,
    // so one contact is not reported twice. Both collider kinds are hooked here because
    // BuildCollider can choose either one later.
    auto hook = [&](engine::GameObject* go) {
        ColliderTrigger* t = go->GetComponent<ColliderTrigger>();
        if (!t) t = go->AddComponent<ColliderTrigger>();
        t->onTriggerEnter = forward;
    };
    if (m_MeshCol) hook(m_MeshCol->gameObject());
    if (knifesParent)
        for (engine::Collider* c :
             knifesParent->gameObject()->GetComponentsInChildren<engine::Collider>(true))
            hook(c->gameObject());
}

// Turning the fire off here runs its OnDisable, which destroys the flames of the old stroke.
// Enabling it again during the flight places new ones from the current `lastPoses`.
void KnifeLightPlayer::OnEnable() {
    knifeType = Type::Normal;
    if (knifeLightFire) knifeLightFire->SetEnabled(false);
    LiveBlades().Add(this);
}

void KnifeLightPlayer::OnDisable() {
    LiveBlades().Remove(this);
}

std::vector<KnifeLightPlayer*> KnifeLightPlayer::Live() {
    return LiveBlades().Active();
}

void KnifeLightPlayer::OnDestroy() {
    // The collider mesh is created by this blade in AddLineMesh and belongs to it, so it goes with
    // the blade.
    if (m_Mesh) engine::Object::Destroy(m_Mesh.get());
}

void KnifeLightPlayer::BeginNewRenderer() {
    poses.clear();
    if (host) transform()->SetPosition(host->transform()->position());
    transform()->SetLocalScale(engine::Vector3::one);
    m_Move = false;
    if (zLineRenderer) zLineRenderer->BeginNewRender();
    m_TriggerEnd = false;
    // A life-time end still waiting from an earlier shot compares its own index with this one. If
    // that shot was made at index 4, the new stroke makes it 5 and the old timer does nothing.
    ++m_Index;
}

// A point beyond the limit is dropped without notice: with `maxPointCount` 30 the 31st is ignored.
// The strip's object is switched on only after it has received a point, so it does not appear with
// nothing to show.
void KnifeLightPlayer::AddPoint(const engine::Vector3& pos) {
    if (full()) return;
    poses.push_back(pos);
    if (!zLineRenderer) return;
    zLineRenderer->AddPoint(pos);
    if (!zLineRenderer->gameObject()->activeSelf()) zLineRenderer->gameObject()->SetActive(true);
}

void KnifeLightPlayer::Shoot(const engine::Vector3& direction) {
    m_MoveDir = direction;
    m_Move = true;
    BuildCollider(poses);
    if (auto* knife = GetComponent<slicing::Knife>()) {
        // A new stroke is a new slice: what the last one cut may be cut again.
        knife->BeginNewSlice();
        // The middle segment stands for the whole stroke. With 10 points k is 5 and the direction
        // runs from point 5 back to point 4; with three points or fewer the x axis is used.
        const size_t k = poses.size() / 2;
        knife->bladeDirection =
            poses.size() > 3 ? (poses[k - 1] - poses[k]).normalized() : engine::Vector3{1, 0, 0};
    }
    // Must come after the collider and the blade direction, which both read `poses`. Clearing also
    // makes full() false again.
    poses.clear();
    // Copied by value, so the delayed action remembers which stroke it was started for while
    // m_Index moves on.
    const int index = m_Index;
    engine::Ref<KnifeLightPlayer> self = this;
    DoActionDelay::DelayAction(lifeTime, [self, index] {
        if (self && self->m_Index == index) self->Disactive();
    });
    m_LastShootTime = engine::Time::time();
}

void KnifeLightPlayer::Disactive() {
    m_Move = false;
    gameObject()->SetActive(false);
}

void KnifeLightPlayer::Update() {
    if (!m_Move || !host) return;
    // The move comes before Reproject because the fly plane travels with the blade. Casting first
    // would give points one step behind the blade.
    transform()->SetPosition(transform()->position() + m_MoveDir * speed * engine::Time::deltaTime());
    if (m_TriggerEnd) {
        // Growth is per frame, not per second: at 60 frames a second a step of 0.01 adds 0.6 each
        // second. The strip and collider keep the points of the last re-projection.
        transform()->SetLocalScale(transform()->localScale() + engine::Vector3::one * scaleStep);
        return;
    }
    Reproject();
}

// Rebuilds the stroke's world points from the screen. A ray that hits nothing leaves its point
// out, so the result can be shorter than `screenPoints`; without a camera it is empty, and so are
// the collider's points and `lastPoses`.
void KnifeLightPlayer::Reproject() {
    MBattleController* battle = host ? host->mBattleController() : mBattleController();
    engine::Camera* cam = battle ? battle->Camera() : nullptr;
    m_Reprojected.clear();
    auto* plane = flyPlane ? flyPlane->GetComponent<engine::BoxCollider>() : nullptr;
    // The camera's pose, read once for all the stroke's points.
    const engine::CameraProjection view = cam ? cam->projectionInfo() : engine::CameraProjection{};
    // With an enabled box on the fly plane the rays are cast against that box alone. Otherwise a
    // physics raycast limited by the layer mask takes over. Both reach 100 units.
    if (cam && plane && plane->isActiveAndEnabled()) {
        const FlyPlaneCast cast(*plane);
        engine::Vector3 point;
        for (const engine::Vector3& sp : screenPoints)
            if (cast.Cast(view.ScreenPointToRay(sp), 100, point)) m_Reprojected.push_back(point);
    } else if (cam) {
        engine::RaycastHit hit;
        for (const engine::Vector3& sp : screenPoints)
            if (engine::Physics::Raycast(view.ScreenPointToRay(sp), hit, 100, m_UpdateCheckMask.value))
                m_Reprojected.push_back(hit.point);
    }
    const float t = engine::Time::time() - m_LastShootTime;
    // The strip widens with time since the shot: after 2 seconds it is 0.2 wider than the
    // renderer's own width.
    if (zLineRenderer) zLineRenderer->SetPoses(m_Reprojected, t * 0.1f + zLineRenderer->width);
    BuildCollider(m_Reprojected);
    // Kept for KnifeLightFire, which sets its flames on these points when it is enabled.
    lastPoses.assign(m_Reprojected.begin(), m_Reprojected.end());
}

void KnifeLightPlayer::BuildCollider(const std::vector<engine::Vector3>& points) {
    // The choice is made on every rebuild, and each branch activates its own collider object and
    // deactivates the other, so the two kinds do not cut together.
    if (UseAccurateLineMesh())
        AddLineMesh(points);
    else
        SetKnifes(points);
    // The blade's own knife cuts through the point of a target nearest to its origin: keep
    // that origin on the stroke, not at the blade's root, which the flight carries away from
    // the points the player sees (down into the ground under a camera that looks down).
    auto* knife = GetComponent<slicing::Knife>();
    // Without points there is no average to take, and the division below would be by zero, so the
    // knife keeps its previous origin.
    if (!knife || points.empty()) return;
    engine::Vector3 centre;
    for (const engine::Vector3& p : points) centre += p;
    knife->origin = transform()->InverseTransformPoint(centre / float(points.size()));
}

void KnifeLightPlayer::AddLineMesh(const std::vector<engine::Vector3>& points) {
    if (!m_MeshCol) return;
    m_MeshCol->gameObject()->SetActive(true);
    if (knifesParent) knifesParent->gameObject()->SetActive(false);
    // Created on first need and then refilled for later frames and strokes.
    if (!m_Mesh) {
        engine::Mesh* mesh = engine::Engine::Get().CreateAsset<engine::Mesh>();
        mesh->SetName("KnifeLight collider");
        mesh->MarkDynamic();
        m_Mesh = mesh;
    }
    engine::Mesh& mesh = *m_Mesh;
    // The vertices are offsets from the blade's position along world axes. The strip reaches
    // `colZSize` to both sides of the stroke, so 0.2 gives a depth of 0.4, and 0.002 is half its
    // width.
    strip::ClosedStripVertices(points, transform()->position(), transform()->forward() * colZSize, 0.002f,
                               strip::VerDir::Knife, vers);
    if (vers.empty()) {
        // Too few points left on the fly plane: the blade flies on without a collider mesh.
        mesh.Clear();
        m_MeshCol->SetSharedMesh(nullptr);
        return;
    }
    // In flight the stroke keeps its point count: only the vertices move.
    if (size_t(mesh.vertexCount()) == vers.size() &&
        mesh.indexCount() == strip::ClosedStripIndexCount(points.size())) {
        // Ten points match at 40 vertices and 330 indices. If one ray misses, nine points give 36
        // vertices and the other branch rebuilds the triangles.
        mesh.SetVertices(vers);
        mesh.RecalculateBounds();
    } else {
        strip::ClosedStripIndices(points.size(), tris);
        // Cleared before the new vertices go in, because old indices could point past a shorter
        // array: ten points use vertices up to 39, nine have only 0 to 35.
        mesh.Clear();
        mesh.SetVertices(vers);
        mesh.SetTriangles(std::span<const int>(tris));
    }
    // Only the physics reads this mesh: it needs no normals.
    m_MeshCol->SetSharedMesh(&mesh);
    if (auto* filter = m_MeshCol->GetComponent<engine::MeshFilter>()) filter->SetSharedMesh(&mesh);
}

void KnifeLightPlayer::SetKnifes(const std::vector<engine::Vector3>& points) {
    if (m_MeshCol) m_MeshCol->gameObject()->SetActive(false);
    if (knifesParent) knifesParent->gameObject()->SetActive(true);
    if (points.size() < 2) return;
    // LayoutKnifeBoxes takes four samples of the stroke, which bound exactly three boxes, so
    // another number of knives cannot be laid out.
    if (knifes.size() != 3) {
        GameDebug::LogError(fmt::format("poses.Length:{} != knifes.Length:{} + 1,", 4, knifes.size()));
        return;
    }
    std::array<strip::KnifeBox, 3> boxes;
    strip::LayoutKnifeBoxes(points, sliceColX, sliceColY, boxes);
    for (size_t i = 0; i < 3; ++i) {
        slicing::Knife* knife = knifes[i].get();
        if (!knife) continue;
        engine::Transform* k = knife->transform();
        k->SetPosition(boxes[i].position);
        k->SetLocalScale(boxes[i].localScale);
        k->SetRotation(boxes[i].rotation);
        // The origin is local to the knife, so zero puts it at the centre of its box.
        knife->origin = engine::Vector3::zero;
        knife->bladeDirection = engine::Vector3::up;
    }
}

void KnifeLightPlayer::TestSetKnifes() {
    std::vector<engine::Vector3> points;
    for (auto& t : testPoses)
        if (t) points.push_back(t->position());
    SetKnifes(points);
}

engine::Vector3 KnifeLightPlayer::VisibleCentre() const {
    // The blade's root flies along the view while its strip is cast onto the fly plane, so the
    // root can be far from what the player sees; effects go where the strip is.
    if (engine::Collider* first = GetComponentInChildren<engine::Collider>()) return first->bounds().center;
    return transform()->position();
}

// The first case that returns decides, so their order matters. MarkEnd alone leaves m_Move set, so
// a blade that was ended but still flies keeps reacting to contacts.
void KnifeLightPlayer::DoOnWeaponTrigger(ColliderTrigger* trigger, engine::Collider* other) {
    (void)trigger;
    if (!m_Move || !other) return;
    engine::GameObject* go = other->gameObject();

    // 1. An enemy's light blade: the two blades clash and both go.
    if (KnifeLight* enemyBlade = go->GetComponentInParent<KnifeLight>()) {
        if (!ResourceManager::Load<engine::GameObject>("Scene/Battle/Effects/HitFX")) return;
        SpawnEffect("Scene/Battle/Effects/HitFX", VisibleCentre(), 3);
        PlayBattleSound("sound_knife_hit", transform()->position(), 1);
        // Stops this blade at once, so further contacts are ignored during the 0.1 seconds before
        // both blades disappear.
        m_Move = false;
        enemyBlade->move = false;
        Invoke("Disactive", 0.1f);
        engine::Object::Destroy(enemyBlade->gameObject(), 0.1f);
        MarkEnd();
        return;
    }

    // 2. A plain enemy the package does not cut: the blade kills it and it falls.
    if (BladeKillable* enemy = go->GetComponent<BladeKillable>()) {
        RoleEntity* role = enemy->bladeRole();
        // When one of these tests fails the contact goes on to the cases below. An enemy whose
        // CutBySlicer is true therefore does not end the blade here.
        if (role && enemy->killableByBlade() && role->roleAnim() && !enemy->CutBySlicer() && !role->dead()) {
            enemy->FallByBlade();
            SpawnEffect("Scene/Battle/Effects/CutFX", VisibleCentre(), 3);
            MarkEnd();
            return;
        }
    }
    // 3. A projectile fired at the player spends the blade.
    if (auto* projectile = go->GetComponent<BladeProjectile>(); projectile && !projectile->projectileDead()) {
        // m_Move stays true, so the blade flies on and grows for 0.1 seconds before it is
        // deactivated.
        MarkEnd();
        Invoke("Disactive", 0.1f);
        return;
    }
    // 4. A prop the package cuts and that stops blades.
    if (auto* prop = go->GetComponent<slicing::Sliceable>();
        prop && !prop->isDead() && prop->triggerKnifeLightEnd) {
        // No Disactive is scheduled here: the blade flies on and its life time ends it.
        MarkEnd();
        return;
    }
    // 5. A chicken keeps the blade that touched it.
    if (go->CompareTag(BladeCatcher::Tag)) {
        // The tag is on the touched collider's object, while the catcher may sit on a parent.
        BladeCatcher* catcher = go->GetComponentInParent<BladeCatcher>();
        if (!catcher) {
            GameDebug::LogError(
                fmt::format("{} is tagged {} but has no chicken above it", go->name(), BladeCatcher::Tag));
            return;
        }
        catcher->SetKnifePlayer(this);
        MarkEnd();
        return;
    }
    // 6. Everything else (sliceable characters among them) leaves the blade flying.
}

void KnifeLightPlayer::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("zLineRenderer", zLineRenderer);
    v.Field("maxPointCount", maxPointCount);
    v.Field("speed", speed);
    v.Field("scaleStep", scaleStep);
    v.Field("host", host);
    v.Field("colZSize", colZSize);
    v.Field("m_MeshCol", m_MeshCol);
    v.Field("knifesParent", knifesParent);
    v.Field("knifes", knifes);
    v.Field("lifeTime", lifeTime);
    v.Field("flyPlane", flyPlane);
    v.Field("low", low);
    v.Field("knifeLightFire", knifeLightFire);
    v.Field("sliceColX", sliceColX);
    v.Field("sliceColY", sliceColY);
    v.Field("testPoses", testPoses);
    v.Field("knifeType", knifeType);
    v.Field("updateCheckMask", m_UpdateCheckMask);
}

}  // namespace game
