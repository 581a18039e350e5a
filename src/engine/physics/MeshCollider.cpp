/*
 * Turns a mesh into the shape the physics world uses, either a convex hull or exact triangles, and
 * notes which mesh and version that shape came from so that a later check can tell when it is
 * stale.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/render/Mesh.h"
#include "engine/serialize/FieldVisitor.h"

namespace engine {

void MeshCollider::SetSharedMesh(Mesh* mesh) {
    m_Mesh = mesh;
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (m_Convex == convex) return;
    m_Convex = convex;
    ShapeChanged();
}

// The answer depends on the trigger flag and the body as well as on m_Convex, so PhysicsSystem
// refreshes the shape when either of those changes.
bool MeshCollider::usesConvexHull() const {
    return m_Convex || isTrigger() || attachedRigidbody() != nullptr;
}

physics::ShapeDesc MeshCollider::ShapeDescInternal() {
    const Mesh* mesh = m_Mesh.get();
    // Noted before the null return below, so that a collider whose mesh was cleared counts as up
    // to date too.
    m_BuiltMesh = mesh;
    m_BuiltVersion = mesh ? mesh->changeVersion() : 0;
    physics::ShapeDesc s;
    s.type = usesConvexHull() ? physics::ShapeType::ConvexHull : physics::ShapeType::TriangleMesh;
    if (!mesh) return s;
    s.vertices = mesh->vertices();
    if (s.type == physics::ShapeType::TriangleMesh) {
        m_Indices.clear();
        for (int i = 0; i < mesh->subMeshCount(); ++i) {
            const std::vector<uint32_t>& sub = mesh->GetIndices(i);
            m_Indices.insert(m_Indices.end(), sub.begin(), sub.end());
        }
        s.indices = m_Indices;
    }
    return s;
}

bool MeshCollider::ShapeOutdatedInternal() const {
    const Mesh* mesh = m_Mesh.get();
    return mesh != m_BuiltMesh || (mesh && mesh->changeVersion() != m_BuiltVersion);
}

void MeshCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("sharedMesh", m_Mesh);
    bool convex = m_Convex;
    v.Field("convex", convex);
    if (v.reading()) {
        m_Convex = convex;
        ShapeChanged();
    }
}

}  // namespace engine
