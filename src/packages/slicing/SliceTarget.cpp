/*
 * Cuts an object's mesh by a world plane and puts two physical pieces in its place. Slice drives
 * the work: PrepareSlice settles the plane, Gather fills the scratch geometry, ToLocal moves the
 * plane into the object's space, and BuildPiece runs once for each half, with HullPoints choosing
 * the collider's points. Slice's early returns come before it creates an object. It is finished
 * with the shared scratch before it calls HandlePieces or the listeners, so a cut started from
 * those may overwrite it. The cut count and the destroy time carry over to the pieces.
 */
#include "packages/slicing/SliceTarget.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serialize/FieldVisitor.h"
#include "packages/slicing/MeshConversion.h"
#include "packages/slicing/MeshCutter.h"

namespace slicing {

using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Vector3;

namespace {

// Scratch shared by every cut (cuts run on the main thread, one at a time).
struct CutScratch {
    MeshCutter cutter;
    MeshGeometry source, negative, positive;
    std::vector<Vector3> hull, distinct;
    std::vector<int> distinctTable;
};
CutScratch& Scratch() {
    static CutScratch s;
    return s;
}

// The plane in the space that `toWorld` maps to the world.
engine::Plane ToLocal(const engine::Plane& world, const engine::Matrix4x4& toWorld) {
    const Vector3 n = world.normal;
    // n . (A p + t) + d = (A^T n) . p + (n . t + d)
    Vector3 ln{toWorld(0, 0) * n.x + toWorld(1, 0) * n.y + toWorld(2, 0) * n.z,
               toWorld(0, 1) * n.x + toWorld(1, 1) * n.y + toWorld(2, 1) * n.z,
               toWorld(0, 2) * n.x + toWorld(1, 2) * n.y + toWorld(2, 2) * n.z};
    float ld = Vector3::Dot(n, toWorld.GetPosition()) + world.distance;
    // Scale changes the normal's length, so both parts are divided by it to make ld a distance in
    // local units. With a uniform scale of 2 at the origin, the world plane x = 4 (normal (1, 0,
    // 0), distance -4) gives (2, 0, 0) and -4, then (1, 0, 0) and -2, which is local x = 2. A
    // length of zero is left undivided.
    const float len = ln.magnitude();
    if (len > 0) {
        ln /= len;
        ld /= len;
    }
    return engine::Plane(ln, ld);
}

// Directions a piece's hull is fitted along: the 13 axes of a cube (faces, edges, corners),
// then a spread over the half sphere (each used both ways).
constexpr int kCubeDirs = 13;
constexpr int kSpreadDirs = 64;
// The cube's directions are not unit length, which does no harm where values are only compared
// along one direction. The spread directions are unit length, so HullPoints can compare gaps along
// them with a distance.
const std::array<Vector3, kCubeDirs + kSpreadDirs>& HullDirections() {
    static const std::array<Vector3, kCubeDirs + kSpreadDirs> dirs = [] {
        std::array<Vector3, kCubeDirs + kSpreadDirs> d = {
            Vector3{1, 0, 0}, {0, 1, 0},  {0, 0, 1}, {1, 1, 0},  {1, -1, 0}, {1, 0, 1},  {1, 0, -1},
            {0, 1, 1},        {0, 1, -1}, {1, 1, 1}, {1, 1, -1}, {1, -1, 1}, {1, -1, -1}};
        // A spiral over the upper half sphere.
        const float golden = 2.39996323f;
        for (int i = 0; i < kSpreadDirs; ++i) {
            // The half-step offset keeps y between 0.0078 and 0.9922, so no direction lies on the
            // equator, where its opposite could repeat another one.
            const float y = 1.0f - (float(i) + 0.5f) / float(kSpreadDirs);
            const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
            d[size_t(kCubeDirs + i)] = {r * std::cos(golden * float(i)), y, r * std::sin(golden * float(i))};
        }
        return d;
    }();
    return dirs;
}

// A small hull that fits the piece closely: its furthest points along the cube's axes, then
// along the spread only where the piece reaches beyond those by more than a hair. Flat pieces
// keep a handful of points; curved ones get enough that they do not sink into what they lie
// on (the physics tests a handful of points, not every vertex).
// The distinct positions (bit for bit) in first-seen order: a piece's mesh repeats a corner
// for every face that meets there, and each copy would be measured along every direction.
void DistinctPositions(const std::vector<Vector3>& in, std::vector<Vector3>& out, std::vector<int>& table) {
    out.clear();
    // The capacity is a power of two so that the mask can wrap the probe, and at least twice the
    // input so that a free slot always ends it. For example, 24 positions need 48 slots and get
    // 64.
    size_t capacity = 16;
    while (capacity < 2 * in.size()) capacity *= 2;
    table.assign(capacity, -1);
    for (const Vector3& p : in) {
        uint32_t bits[3];
        // Reading the raw bits relies on Vector3 being exactly three packed floats. It also means
        // that 0 and -0 count as different positions.
        std::memcpy(bits, &p, sizeof bits);
        uint32_t h = bits[0] * 0x9E3779B1u ^ bits[1] * 0x85EBCA77u ^ bits[2] * 0xC2B2AE3Du;
        for (size_t at = (h ^ (h >> 15)) & (capacity - 1);; at = (at + 1) & (capacity - 1)) {
            const int k = table[at];
            if (k < 0) {
                table[at] = int(out.size());
                out.push_back(p);
                break;
            }
            if (std::memcmp(&out[size_t(k)], &p, sizeof p) == 0) break;
        }
    }
}

// Finds the lowest and highest point along all 77 directions in one pass, then picks from those.
// The cube's axes give at most 26 points and the spread at most 128 more. Without input the result
// is empty.
void HullPoints(const std::vector<Vector3>& all, std::vector<Vector3>& out) {
    out.clear();
    if (all.empty()) return;
    // The first point furthest along each direction is taken; duplicates come after their
    // first copy, so dropping them changes no choice.
    std::vector<Vector3>& positions = Scratch().distinct;
    DistinctPositions(all, positions, Scratch().distinctTable);
    const auto& dirs = HullDirections();
    constexpr int n = kCubeDirs + kSpreadDirs;
    size_t lo[n] = {}, hi[n] = {};
    float loD[n], hiD[n];
    // Starting from the first position makes index 0 a valid answer for every direction, even when
    // there is only one point.
    for (int d = 0; d < n; ++d) loD[d] = hiD[d] = Vector3::Dot(dirs[size_t(d)], positions[0]);
    for (size_t i = 1; i < positions.size(); ++i)
        for (int d = 0; d < n; ++d) {
            const float v = Vector3::Dot(dirs[size_t(d)], positions[i]);
            if (v < loD[d]) loD[d] = v, lo[d] = i;
            if (v > hiD[d]) hiD[d] = v, hi[d] = i;
        }
    auto add = [&](const Vector3& p) {
        if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    };
    for (int d = 0; d < kCubeDirs; ++d)
        for (size_t i : {lo[d], hi[d]}) add(positions[i]);
    // The first three directions are the x, y and z axes, so these differences are the sides of
    // the bounding box. The tolerance is half a percent of its diagonal: a flat 3 by 4 piece has a
    // diagonal of 5 and a tolerance of 0.025.
    const Vector3 size{hiD[0] - loD[0], hiD[1] - loD[1], hiD[2] - loD[2]};
    const float tolerance = 0.005f * size.magnitude();
    for (int d = kCubeDirs; d < n; ++d) {
        const Vector3& dir = dirs[size_t(d)];
        // The chosen points are measured again for each direction, so one added for an earlier
        // direction can make the next unnecessary. The cube pass has added at least one point, so
        // out[0] exists.
        float hullLo = Vector3::Dot(dir, out[0]), hullHi = hullLo;
        for (const Vector3& p : out) {
            const float v = Vector3::Dot(dir, p);
            hullLo = std::min(hullLo, v);
            hullHi = std::max(hullHi, v);
        }
        if (hiD[d] - hullHi > tolerance) add(positions[hi[d]]);
        if (hullLo - loD[d] > tolerance) add(positions[lo[d]]);
    }
}

}  // namespace

// The default accepts every plane unchanged. An override may return another plane, and Slice then
// cuts by that one.
std::optional<SliceData> SliceTarget::PrepareSlice(const engine::Plane& worldPlane) {
    SliceData data;
    data.plane = worldPlane;
    return data;
}

// Sub-meshes beyond the end of the material list take its last entry: three sub-meshes with two
// materials get 0, 1, 1. Without a renderer or materials every entry is null, but the list still
// has one per sub-mesh.
bool SliceTarget::Gather(MeshGeometry& mesh, std::vector<Material*>& materials) {
    auto* filter = GetComponent<engine::MeshFilter>();
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!filter || !filter->sharedMesh()) return false;
    const Mesh& source = *filter->sharedMesh();
    mesh = GeometryFromMesh(source);
    materials.clear();
    const std::vector<engine::Ref<Material>> none;
    const auto& mats = renderer ? renderer->sharedMaterials() : none;
    for (int s = 0; s < source.subMeshCount(); ++s)
        materials.push_back(mats.empty() ? nullptr : mats[std::min(size_t(s), mats.size() - 1)].get());
    return true;
}

// Handlers in onSliced are not copied, so listeners of the source do not hear of cuts made to its
// pieces unless they are added there too. The cut count and slice id are set by BuildPiece.
void SliceTarget::CopySettingsTo(SliceTarget& piece) const {
    piece.maxSliceCount = maxSliceCount;
    piece.insideMaterial = insideMaterial;
    piece.pieceMass = pieceMass;
    piece.capUVScale = capUVScale;
    piece.separationSpeed = separationSpeed;
}

GameObject* SliceTarget::BuildPiece(const MeshGeometry& geometry, const std::vector<Material*>& materials,
                                    const char* suffix, float mass, int sliceId) {
    GameObject* source = gameObject();
    GameObject* piece = GameObject::Create(source->name() + suffix);
    piece->SetLayer(source->layer());
    piece->SetTag(source->tag());
    engine::Transform* t = piece->transform();
    engine::Transform* from = source->transform();
    // The geometry is still in the source's local space, so the piece needs the same parent and
    // local transform to appear exactly where the source was.
    t->SetParent(from->parent(), false);
    t->SetLocalPositionAndRotation(from->localPosition(), from->localRotation());
    t->SetLocalScale(from->localScale());

    engine::Engine& engine = engine::Engine::Get();
    Mesh* mesh = nullptr;
    if (SkinnedPieces()) {
        // A skinned renderer without bones draws its mesh as it is; character code that looks
        // for skinned renderers on the pieces finds them.
        mesh = engine.CreateAsset<Mesh>();
        auto* skin = piece->AddComponent<engine::SkinnedMeshRenderer>();
        skin->SetSharedMesh(mesh);
        skin->SetSharedMaterials(materials);
    } else {
        // The filter's own mesh goes with the piece.
        mesh = piece->AddComponent<engine::MeshFilter>()->mesh();
        piece->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(materials);
    }
    mesh->SetName(piece->name());
    GeometryToMesh(geometry, *mesh);

    // The collider gets a mesh of its own that holds only the chosen points and no triangles,
    // which is why it is used as a convex shape.
    Mesh* hull = engine.CreateAsset<Mesh>();
    HullPoints(geometry.positions, Scratch().hull);
    hull->SetVertices(Scratch().hull);
    auto* collider = piece->AddComponent<engine::MeshCollider>();
    collider->SetConvex(true);
    collider->SetSharedMesh(hull);
    auto* body = piece->AddComponent<engine::Rigidbody>();
    body->SetMass(mass);
    // The pieces carry on with the motion of a simulated source. With no body or a kinematic one,
    // no velocity is copied.
    if (auto* sourceBody = source->GetComponent<engine::Rigidbody>();
        sourceBody && !sourceBody->isKinematic()) {
        body->SetVelocity(sourceBody->velocity());
        body->SetAngularVelocity(sourceBody->angularVelocity());
    }

    // Creating the component by type name lets this base class give the piece the source's own
    // kind of target.
    if (auto* target = dynamic_cast<SliceTarget*>(piece->AddComponentByName(TypeName()))) {
        CopySettingsTo(*target);
        // Counting up from the source bounds the whole chain. With maxSliceCount 3 the original
        // has 0 and its descendants 1, 2 and 3, and Slice turns away those with 3.
        target->m_SliceCount = m_SliceCount + 1;
        target->m_SliceId = sliceId;
        target->m_OwnedHull = hull;
        if (SkinnedPieces()) target->m_OwnedMesh = mesh;
    } else {
        engine::Debug::LogErrorFormat("{}: {} is not a registered component type; its pieces cannot be cut",
                                      source->name(), TypeName());
    }
    return piece;
}

// A later time than the one already set is ignored, and an earlier one replaces it. With
// destruction due at 15, a call at 12 for 5 seconds (17) does nothing, while one for 1 second
// moves it to 13. Slice reads m_DestroyAt to pass the remaining time on.
void SliceTarget::DestroyAfter(float seconds) {
    const double at = engine::Time::timeAsDouble() + std::max(0.0f, seconds);
    if (m_DestroyAt >= 0 && m_DestroyAt <= at) return;
    m_DestroyAt = at;
    engine::Object::Destroy(gameObject(), seconds);
}

// Going through the target records the time in m_DestroyAt, so a later cut of the piece can hand
// it down.
void SliceTarget::DestroyPieceAfter(GameObject* piece, float seconds) {
    if (!piece) return;
    if (auto* target = piece->GetComponent<SliceTarget>())
        target->DestroyAfter(seconds);
    else
        engine::Object::Destroy(piece, seconds);
}

SliceResult SliceTarget::Slice(const engine::Plane& worldPlane, int sliceId) {
    SliceResult result;
    result.plane = worldPlane;
    result.sliceId = sliceId;
    GameObject* source = gameObject();
    // A successful cut switches the source off, so this test also turns away a second cut of the
    // same object.
    if (!source->activeInHierarchy() || m_SliceCount >= maxSliceCount) return result;
    std::optional<SliceData> data = PrepareSlice(worldPlane);
    if (!data) return result;
    result.plane = data->plane;

    CutScratch& s = Scratch();
    std::vector<Material*> materials;
    if (!Gather(s.source, materials)) return result;
    // A piece's last sub-mesh already holds its caps.
    const bool recut = m_SliceCount > 0 && !s.source.subMeshes.empty();
    CutOptions options;
    // An index reuses the existing cap sub-mesh, while -1 goes with the extra material pushed
    // after the cut. A first cut of two sub-meshes thus ends with three materials; recutting a
    // piece with three passes index 2 and adds none.
    options.capSubMesh = recut ? int(s.source.subMeshes.size()) - 1 : -1;
    options.capUVScale = capUVScale;
    const engine::Plane local = ToLocal(result.plane, source->transform()->localToWorldMatrix());
    if (!s.cutter.Cut(s.source, local, s.negative, s.positive, options).cut()) return result;
    if (!recut)
        materials.push_back(insideMaterial ? insideMaterial.get()
                                           : (materials.empty() ? nullptr : materials[0]));

    // Only the ratio of the volumes matters, so local space will do: the transform scales both
    // alike. Negative volumes count as zero, and two zeros split the mass in half. A mass of 10
    // with volumes 1 and 3 gives 2.5 and 7.5.
    const double vn = std::max(SignedVolume(s.negative), 0.0), vp = std::max(SignedVolume(s.positive), 0.0);
    auto* sourceBody = source->GetComponent<engine::Rigidbody>();
    const float total = sourceBody ? sourceBody->mass() : pieceMass;
    const double share = vn + vp > 0 ? vn / (vn + vp) : 0.5;
    // A sliver gets at least one percent of the mass, so the two masses can add up to slightly
    // more than the total.
    const float minMass = total * 0.01f;
    GameObject* negative =
        BuildPiece(s.negative, materials, " (negative)", std::max(float(total * share), minMass), sliceId);
    GameObject* positive = BuildPiece(s.positive, materials, " (positive)",
                                      std::max(float(total * (1 - share)), minMass), sliceId);
    result.negative = negative;
    result.positive = positive;
    if (separationSpeed != 0) {
        // Each piece takes half the speed on top of what it inherited: a speed of 3 gives -1.5 and
        // +1.5 along the normal. BuildPiece adds a body to every piece, so neither pointer is
        // tested.
        const Vector3 push = result.plane.normal * (separationSpeed * 0.5f);
        auto* nb = negative->GetComponent<engine::Rigidbody>();
        auto* pb = positive->GetComponent<engine::Rigidbody>();
        nb->SetVelocity(nb->velocity() - push);
        pb->SetVelocity(pb->velocity() + push);
    }

    if (MovesChildrenToPieces()) {
        // The list is copied because reparenting changes the source's own list during the loop. It
        // runs before SetActive(false), as children still under the source would go inactive with
        // it.
        const std::vector<engine::Transform*> children = source->transform()->children();
        for (engine::Transform* child : children)
            child->SetParent((result.plane.GetSide(child->position()) ? positive : negative)->transform(),
                             true);
    }
    source->SetActive(false);

    // HandlePieces sees the source already off but not yet dead, and result.cut and result.data
    // not yet filled in; those are set for onSliced and OnSliceFinished.
    HandlePieces(result);
    m_Dead = true;
    result.cut = true;
    result.data = std::move(*data);
    onSliced.Invoke(result);
    OnSliceFinished(result);
    // Checked after all handlers so that a time they set counts. A source due at 20 and cut at
    // 17.5 gives its pieces 2.5 seconds, except a piece whose target already has a time.
    if (m_DestroyAt >= 0) {
        const float left = float(std::max(0.0, m_DestroyAt - engine::Time::timeAsDouble()));
        for (GameObject* piece : {result.negative.get(), result.positive.get()}) {
            auto* target = piece ? piece->GetComponent<SliceTarget>() : nullptr;
            if (piece && (!target || target->m_DestroyAt < 0)) DestroyPieceAfter(piece, left);
        }
    }
    return result;
}

// Either reference may be empty: an original owns no hull, and m_OwnedMesh is set only for skinned
// pieces.
void SliceTarget::OnDestroy() {
    if (Mesh* m = m_OwnedHull.get()) engine::Object::Destroy(m);
    if (Mesh* m = m_OwnedMesh.get()) engine::Object::Destroy(m);
}

// Only the settings are visited; the cut count, slice id, dead flag and destroy time are left out.
void SliceTarget::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("maxSliceCount", maxSliceCount);
    v.Field("insideMaterial", insideMaterial);
    v.Field("pieceMass", pieceMass);
    v.Field("capUVScale", capUVScale);
    v.Field("separationSpeed", separationSpeed);
}

}  // namespace slicing
