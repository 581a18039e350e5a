#pragma once
// Holds the mesh a MeshRenderer on the same object draws (and a mesh collider may use).
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
    LS_COMPONENT(MeshFilter, Component)
public:
    Mesh* sharedMesh() const { return m_Mesh.get(); }
    void SetSharedMesh(Mesh* mesh);
    // This filter's own copy of the mesh, made on first use (an empty mesh when there is none),
    // so that editing it leaves the shared asset alone.
    Mesh* mesh();
    void SetMesh(Mesh* mesh) { SetSharedMesh(mesh); }

    void OnDestroyInternal() override;
    void VisitFields(FieldVisitor& v) override;

private:
    Ref<Mesh> m_Mesh;
    Ref<Mesh> m_Instance;
};

}  // namespace engine
