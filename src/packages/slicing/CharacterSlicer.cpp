/*
 * Supplies the character's own steps of a slice to the SliceTarget base. Gather turns the posed
 * skins into one mesh whose vertex attributes line up by index, with one material entry per
 * sub-mesh. HandlePieces marks the pieces dead, runs the hooks and places the effects.
 * CopySettingsTo hands the hooks and effects on to a piece, so that they are there when the piece
 * itself is cut.
 */
#include "packages/slicing/CharacterSlicer.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serialize/FieldVisitor.h"

namespace slicing {

using engine::Vector3;

bool CharacterSlicer::Gather(MeshGeometry& mesh, std::vector<engine::Material*>& materials) {
    std::vector<engine::SkinnedMeshRenderer*> skins;
    gameObject()->GetComponentsInChildren(skins);
    if (skins.empty()) return SliceTarget::Gather(mesh, materials);

    engine::Mesh baked;
    mesh.Clear();
    mesh.subMeshes.clear();
    materials.clear();
    const engine::Matrix4x4 toThis = transform()->worldToLocalMatrix();
    for (engine::SkinnedMeshRenderer* skin : skins) {
        if (!skin->enabled() || !skin->sharedMesh()) continue;
        skin->BakeMesh(baked);
        const engine::Matrix4x4 m = toThis * skin->transform()->localToWorldMatrix();
        // Taken before this skin's vertices are added: with 100 vertices already gathered, its
        // index 5 becomes 105 below.
        const uint32_t base = uint32_t(mesh.positions.size());
        const size_t n = baked.vertices().size();
        // Attributes one renderer lacks are filled in, so that they line up across renderers.
        for (const Vector3& p : baked.vertices()) mesh.positions.push_back(m.MultiplyPoint3x4(p));
        for (size_t i = 0; i < n; ++i)
            mesh.normals.push_back(
                i < baked.normals().size() ? m.MultiplyVector(baked.normals()[i]).normalized() : Vector3::up);
        for (size_t i = 0; i < n; ++i)
            mesh.uvs.push_back(i < baked.uv().size() ? baked.uv()[i] : engine::Vector2::zero);
        for (size_t i = 0; i < n; ++i)
            mesh.colors.push_back(i < baked.colors().size() ? baked.colors()[i] : engine::Color::white);
        const auto& mats = skin->sharedMaterials();
        for (int s = 0; s < baked.subMeshCount(); ++s) {
            std::vector<uint32_t> tris = baked.GetIndices(s);
            for (uint32_t& i : tris) i += base;
            mesh.subMeshes.push_back(std::move(tris));
            // One entry per sub-mesh, null if the skin has no materials. Surplus sub-meshes reuse
            // the last one: with 2 materials, sub-mesh 2 gets material 1.
            materials.push_back(mats.empty() ? nullptr : mats[std::min(size_t(s), mats.size() - 1)].get());
        }
    }
    // False when every skin was disabled, had no mesh or baked to no vertices; the base gathering
    // is not tried in that case.
    return !mesh.positions.empty();
}

namespace {

// On the cut face next to the piece, so that it rides with the piece.
void PlaceOnCut(engine::GameObject* effect, engine::GameObject* piece, const engine::Plane& plane) {
    engine::GameObject* e = engine::Instantiate(effect, piece->transform(), false);
    // The piece must have a renderer. Its centre is projected onto the plane: for a cut at y = 1,
    // centre (0, 3, 0) gives (0, 1, 0).
    const engine::Vector3 centre = piece->GetComponent<engine::Renderer>()->bounds().center;
    e->transform()->SetPosition(plane.ClosestPointOnPlane(centre));
}

}  // namespace

void CharacterSlicer::HandlePieces(SliceResult& result) {
    const bool recut = sliceCount() > 0;
    for (engine::GameObject* piece : {result.negative.get(), result.positive.get()}) {
        // Marked first, so that the hooks below see a dead piece.
        if (auto* s = piece->GetComponent<CharacterSlicer>()) s->SetDead(true);
        if (ragdoll) ragdoll(piece);
        if (bleeding) bleeding(piece);
        if (engine::GameObject* effect = bleedingEffect.get(); effect && !recut)
            PlaceOnCut(effect, piece, result.plane);
    }
    // One effect serves both pieces, carried by the positive one.
    if (engine::GameObject* effect = recutEffect.get(); effect && recut)
        PlaceOnCut(effect, result.positive.get(), result.plane);
}

void CharacterSlicer::CopySettingsTo(SliceTarget& piece) const {
    SliceTarget::CopySettingsTo(piece);
    if (auto* c = dynamic_cast<CharacterSlicer*>(&piece)) {
        c->ragdoll = ragdoll;
        c->bleeding = bleeding;
        c->bleedingEffect = bleedingEffect;
        c->recutEffect = recutEffect;
    }
}

void CharacterSlicer::VisitFields(engine::FieldVisitor& v) {
    SliceTarget::VisitFields(v);
    v.Field("bleedingEffect", bleedingEffect);
    v.Field("recutEffect", recutEffect);
}

}  // namespace slicing
