#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace engine {

class Mesh;

// A collider made from a mesh. Triggers, colliders of rigid bodies and convex ones use the
// convex hull of the mesh's vertices; static ones use its triangles exactly. Assigning a mesh
// (also the same one, rebuilt in place) rebuilds the collider at once, cheaply enough for
// every frame; an edited mesh is also picked up before the next step or query.
class MeshCollider final : public Collider {
    LS_COMPONENT(MeshCollider, Collider)
public:
    Mesh* sharedMesh() const { return m_Mesh.get(); }
    void SetSharedMesh(Mesh* mesh);
    bool convex() const { return m_Convex; }
    void SetConvex(bool convex);
    // What the collider is made of right now.
    bool usesConvexHull() const;

    void VisitFields(FieldVisitor& v) override;
    physics::ShapeDesc ShapeDescInternal() override;
    bool ShapeOutdatedInternal() const override;

private:
    Ref<Mesh> m_Mesh;
    bool m_Convex = false;
    uint32_t m_BuiltVersion = 0;
    const Mesh* m_BuiltMesh = nullptr;
    std::vector<uint32_t> m_Indices;  // all sub-meshes, for the triangle mesh
};

}  // namespace engine
