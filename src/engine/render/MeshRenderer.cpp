/*
 * Finds the mesh through the MeshFilter on the same object, caches its world bounds and queues the
 * draws. ComputeWorldBounds has to run before Collect, because Collect takes the draw centre from
 * the cached bounds without refreshing them.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/RenderContext.h"

namespace engine {

const Mesh* MeshRenderer::CurrentMesh() const {
    MeshFilter* f = m_Filter.get();
    if (!f) {
        f = gameObject()->GetComponent<MeshFilter>();
        m_Filter = f;
    }
    return f ? f->sharedMesh() : nullptr;
}

bool MeshRenderer::ComputeWorldBounds(Bounds& out) const {
    const Mesh* mesh = CurrentMesh();
    if (!mesh || mesh->vertexCount() == 0) return false;
    const Transform* t = transform();
    // The id is compared as well because two different meshes can carry the same change version,
    // and a swapped mesh would then keep the old box.
    if (t->changeVersion() != m_BoundsTransformVersion || mesh->changeVersion() != m_BoundsMeshVersion ||
        mesh->GetInstanceID() != m_BoundsMeshId) {
        m_WorldBounds = TransformBounds(t->localToWorldMatrix(), mesh->bounds());
        m_BoundsTransformVersion = t->changeVersion();
        m_BoundsMeshVersion = mesh->changeVersion();
        m_BoundsMeshId = mesh->GetInstanceID();
    }
    out = m_WorldBounds;
    return true;
}

void MeshRenderer::Collect(RenderContext& ctx) {
    const Mesh* mesh = CurrentMesh();
    if (!mesh) return;
    const Matrix4x4& model = transform()->localToWorldMatrix();
    const Vector3 center = m_WorldBounds.center;
    const int subMeshes = mesh->subMeshCount();
    if (subMeshes <= 0) return;
    // Extra materials draw the last sub-mesh again; sub-meshes without a material are skipped.
    const size_t draws = std::max(materialCount(), size_t(1));
    // With three materials and two sub-meshes this draws sub-meshes 0, 1 and 1.
    for (size_t i = 0; i < draws; ++i) {
        const int sub = std::min(int(i), subMeshes - 1);
        ctx.Add(mesh, sub, MaterialAt(i), model, center, sortingOrder());
    }
}

}  // namespace engine
