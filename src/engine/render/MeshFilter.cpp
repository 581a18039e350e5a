/*
 * Refers to a shared mesh until mesh() is called, then swaps in a private copy that this component
 * also destroys.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Engine.h"
#include "engine/serialize/FieldVisitor.h"

namespace engine {

void MeshFilter::SetSharedMesh(Mesh* mesh) {
    m_Mesh = mesh;
}

Mesh* MeshFilter::mesh() {
    Mesh* current = m_Mesh.get();
    if (current && current == m_Instance.get()) return current;
    if (!Engine::Exists()) return current;
    Mesh* copy = Engine::Get().CreateAsset<Mesh>();
    if (current) {
        copy->CopyFrom(*current);
        copy->SetName(current->name() + " (Instance)");
    }
    // An older copy is still held when SetSharedMesh replaced it after an earlier call; nothing
    // else here would destroy it.
    if (Mesh* old = m_Instance.get()) Object::Destroy(old);
    m_Instance = copy;
    m_Mesh = copy;
    return copy;
}

void MeshFilter::OnDestroyInternal() {
    if (Mesh* m = m_Instance.get()) Object::Destroy(m);
}

void MeshFilter::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("mesh", m_Mesh);
}

}  // namespace engine
