/*
 * Collects stroke points and turns them into one mesh that is owned here and shown through a mesh
 * filter. AddPoint and SetPoses both end in GenLineMesh, which creates the mesh on first need and
 * then refills it. BeginNewRender and OnDestroy give the mesh up through DropMesh.
 */
#include "blade/ZLineRenderer.h"

#include "base/GameDebug.h"
#include "blade/StripMesh.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/serialize/FieldVisitor.h"

namespace game {

engine::Mesh* ZLineRenderer::mesh() const {
    return m_Mesh.get();
}

engine::MeshFilter* ZLineRenderer::ResolveFilter() {
    if (!meshFilter) meshFilter = GetComponent<engine::MeshFilter>();
    return meshFilter.get();
}

void ZLineRenderer::DropMesh() {
    // The filter is cleared only if it still shows this strip; a mesh set by other code stays.
    if (engine::MeshFilter* f = meshFilter.get(); f && m_Mesh && f->sharedMesh() == m_Mesh.get())
        f->SetSharedMesh(nullptr);
    if (m_Mesh) engine::Object::Destroy(m_Mesh.get());
    m_Mesh = nullptr;
}

void ZLineRenderer::Start() {
    // A filter already set, by the template or by a stroke begun before Start, keeps what it
    // shows.
    if (meshFilter) return;
    engine::MeshFilter* own = ResolveFilter();
    if (!own) return;
    // Whatever the template showed is not a stroke.
    engine::Mesh* shown = own->sharedMesh();
    own->SetSharedMesh(nullptr);
    // A mesh with a resource path is left alive; only one without a path is destroyed.
    if (shown && shown != m_Mesh.get() && shown->resourcePath().empty()) engine::Object::Destroy(shown);
}

void ZLineRenderer::OnDestroy() {
    DropMesh();
}

void ZLineRenderer::BeginNewRender() {
    m_Poses.clear();
    // Comes before DropMesh, which reads meshFilter directly and could not detach the strip from
    // an unresolved filter.
    ResolveFilter();
    DropMesh();
}

void ZLineRenderer::AddPoint(const engine::Vector3& pos) {
    m_Poses.push_back(pos);
    // The first point of every stroke is no strip yet, and no error either.
    if (m_Poses.size() < 2) return;
    GenLineMesh(m_Poses, width);
}

void ZLineRenderer::SetPoses(const std::vector<engine::Vector3>& poses, float renderWidth) {
    // poses() hands out m_Poses itself, and assigning a vector from its own range is undefined
    // behaviour.
    if (&poses != &m_Poses) m_Poses.assign(poses.begin(), poses.end());
    GenLineMesh(m_Poses, renderWidth);
}

void ZLineRenderer::TestRenderMesh() {
    std::vector<engine::Vector3> points;
    for (auto& t : testPoses)
        if (t) points.push_back(t->position());
    SetPoses(points, width);
}

void ZLineRenderer::GenLineMesh(const std::vector<engine::Vector3>& poses, float renderWidth) {
    engine::MeshFilter* filter = ResolveFilter();
    if (poses.size() < 2) {
        GameDebug::LogError(fmt::format("points count:{}", poses.size()));
        // Only hides the strip: m_Mesh is kept and refilled by the next call with enough points.
        if (filter) filter->SetSharedMesh(nullptr);
        return;
    }
    if (!m_Mesh) {
        engine::Mesh* created = engine::Engine::Get().CreateAsset<engine::Mesh>();
        created->SetName("ZLineRenderer strip");
        created->MarkDynamic();
        m_Mesh = created;
    }
    engine::Mesh& mesh = *m_Mesh;
    strip::FlatStripVertices(poses, transform()->position(), renderWidth, widthCurve, m_Vertices, m_UVs);
    // A blade in flight redraws as many points every frame: its triangles and normals stay.
    if (size_t(mesh.vertexCount()) == m_Vertices.size() &&
        mesh.indexCount() == strip::FlatStripIndexCount(poses.size()) &&
        mesh.normals().size() == m_Vertices.size()) {
        mesh.SetVertices(m_Vertices);
        mesh.SetUVs(0, m_UVs);
        // The points move even when their number stays, so the old bounds would no longer enclose
        // the strip.
        mesh.RecalculateBounds();
    } else {
        strip::FlatStripIndices(poses.size(), m_Indices);
        // Cleared first, so that old triangles never refer to vertices a shorter stroke no longer
        // has.
        mesh.Clear();
        mesh.SetVertices(m_Vertices);
        mesh.SetTriangles(std::span<const int>(m_Indices));
        mesh.SetUVs(0, m_UVs);
        // The strip lies across the stroke in the x-y plane: one normal, towards the viewer.
        m_Normals.assign(m_Vertices.size(), engine::Vector3::back);
        mesh.SetNormals(m_Normals);
    }
    if (filter && filter->sharedMesh() != &mesh) filter->SetSharedMesh(&mesh);
}

void ZLineRenderer::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("meshFilter", meshFilter);
    v.Field("width", width);
    v.Field("widthCurve", widthCurve);
    v.Field("testPoses", testPoses);
}

}  // namespace game
