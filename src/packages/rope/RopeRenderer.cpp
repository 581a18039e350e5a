/*
 * Copies the simulated rope into a drawable mesh once per LateUpdate. Refresh takes the particles
 * into local space, builds geometry for each part into m_Data, then uploads it and updates the
 * colour. When no pixels are drawn, LateUpdate only marks the data stale after the first build,
 * and meshData catches up on demand.
 */
#include "packages/rope/RopeRenderer.h"

#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/serialize/FieldVisitor.h"
#include "packages/rope/Rope.h"

namespace rope {

using engine::Vector3;

void RopeRenderer::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("sides", sides);
    v.Field("subdivisions", subdivisions);
}

namespace {
// Without a render system this also answers false.
bool SomethingIsDrawn() {
    engine::RenderSystem* render = engine::RenderSystem::Get();
    return render && render->device().drawsPixels();
}
}  // namespace

void RopeRenderer::LateUpdate() {
    // A mesh nobody sees is not worth rebuilding; the first build still gives the renderer its
    // bounds and draws.
    if (m_Built && !SomethingIsDrawn())
        m_Stale = true;
    else
        Refresh();
}

const RopeMeshData& RopeRenderer::meshData() {
    if (m_Stale) Refresh();
    return m_Data;
}

void RopeRenderer::Refresh() {
    if (!m_Rope) m_Rope = gameObject()->GetComponent<Rope>();
    Rope* rope = m_Rope.get();
    // Leaving here keeps m_Built false, so LateUpdate tries again each frame until a Rope is
    // found.
    if (!rope) return;
    const RopeSimulation& sim = rope->simulation();

    // The particles in this object's space, where the mesh is drawn.
    const engine::Transform* t = transform();
    // Sized anew on every refresh, because each split adds a particle.
    m_Local.resize(size_t(sim.particleCount()));
    for (int i = 0; i < sim.particleCount(); ++i)
        m_Local[size_t(i)] = t->InverseTransformPoint(sim.position(i));

    m_Data.Clear();
    TubeStyle tube;
    tube.radius = rope->thickness * 0.5f;
    tube.sides = sides;
    tube.subdivisions = subdivisions;
    for (const RopeSimulation::Part& part : sim.parts()) {
        // Both part bounds are inclusive: particles 0 to 10 make 11 points and 10 links. Separate
        // spans keep geometry from bridging a cut.
        const std::span<const Vector3> points(m_Local.data() + part.first,
                                              size_t(part.last - part.first + 1));
        if (rope->look == RopeLook::Chain)
            AppendChainLinks(points, rope->thickness, part.first, m_Data);
        else
            AppendTube(points, tube, m_Data);
    }

    // Looked up again whenever the reference is empty, and added only if the object has none.
    if (!m_Filter) {
        m_Filter = gameObject()->GetComponent<engine::MeshFilter>();
        if (!m_Filter) m_Filter = gameObject()->AddComponent<engine::MeshFilter>();
    }
    if (!m_Renderer) {
        m_Renderer = gameObject()->GetComponent<engine::MeshRenderer>();
        if (!m_Renderer) m_Renderer = gameObject()->AddComponent<engine::MeshRenderer>();
    }
    if (engine::Mesh* mesh = m_Filter->mesh()) {
        mesh->MarkDynamic();
        mesh->Clear();
        mesh->SetVertices(m_Data.vertices);
        mesh->SetNormals(m_Data.normals);
        mesh->SetUVs(0, m_Data.uvs);
        mesh->SetColors(m_Data.colors);
        mesh->SetTriangles(std::span<const uint32_t>(m_Data.indices), 0);
    }
    m_Built = true;
    m_Stale = false;
    const engine::Color c = rope->drawColor();
    // The material is written only when the colour differs from the last one applied, not on every
    // rebuild.
    if (!(c == m_Applied)) {
        if (engine::Material* m = m_Renderer->material()) m->SetColor(c);
        m_Applied = c;
    }
}

}  // namespace rope
