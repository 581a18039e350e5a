/*
 * Lends scratch meshes and turns each submitted draw into an item carrying the values it is sorted
 * by. Both pool and items must be set before use.
 */
#include "engine/render/RenderContext.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

TransientMeshPool::TransientMeshPool() = default;
TransientMeshPool::~TransientMeshPool() = default;

// A mesh is created only when all are handed out; unique_ptr keeps earlier pointers valid as the
// vector grows.
Mesh* TransientMeshPool::Acquire() {
    if (m_Next == m_Meshes.size()) {
        auto m = std::make_unique<Mesh>();
        m->SetName("Transient");
        m->MarkDynamic();
        m_Meshes.push_back(std::move(m));
    }
    Mesh* m = m_Meshes[m_Next++].get();
    m->Clear();
    m->SetSubMeshCount(1);
    return m;
}

void RenderContext::Add(const Mesh* mesh, int submesh, const Material* material, const Matrix4x4& model,
                        Vector3 center, int sortingOrder, const Texture* texture, Color tint) {
    if (!mesh) return;
    if (!material) material = MissingMaterial();
    DrawItem item;
    item.call.mesh = mesh;
    item.call.submesh = submesh;
    item.call.material = material;
    item.call.model = model;
    item.call.texture = texture;
    item.call.tint = tint;
    item.queue = material->renderQueue();
    item.sortingOrder = sortingOrder;
    // Signed distance along the view axis: a camera at z=-10 facing +Z sees a centre at z=5 at
    // depth 15.
    item.depth = Vector3::Dot(center - cameraPosition, cameraForward);
    item.seq = uint32_t(items->size());
    items->push_back(item);
}

const Material* RenderContext::MissingMaterial() {
    // Built on the first call, then shared and never deleted.
    static Material* missing = [] {
        auto* m = new Material(Shader::Find("Unlit"));
        m->SetName("Missing");
        m->SetColor(Color::magenta);
        return m;
    }();
    return missing;
}

}  // namespace engine
