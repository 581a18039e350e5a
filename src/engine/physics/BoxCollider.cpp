/*
 * Keeps the centre and size of a box and describes them to the physics world. The setters and a
 * read that changes something end in ShapeChanged, which refreshes the world's shape if the
 * collider is in it.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/serialize/FieldVisitor.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& center) {
    m_Center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    m_Size = size;
    ShapeChanged();
}

void BoxCollider::OnAttachedInternal() {
    // Fitted when added; a scene file's own centre and size are read afterwards and win.
    if (MeshFilter* filter = GetComponent<MeshFilter>())
        if (Mesh* mesh = filter->sharedMesh(); mesh && mesh->vertexCount() > 0) {
            // Without a mesh that has vertices, the default size of 1 on each axis stays.
            m_Center = mesh->bounds().center;
            m_Size = mesh->bounds().size();
        }
}

physics::ShapeDesc BoxCollider::ShapeDescInternal() {
    physics::ShapeDesc s;
    s.type = physics::ShapeType::Box;
    s.center = m_Center;
    s.size = m_Size;
    return s;
}

void BoxCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    // The visitor works on copies, so the old values are still there to compare with after a read.
    Vector3 center = m_Center, size = m_Size;
    v.Field("center", center);
    v.Field("size", size);
    // Reading back the same values must not cost a shape refresh.
    if (v.reading() && !(center == m_Center && size == m_Size)) {
        m_Center = center;
        m_Size = size;
        ShapeChanged();
    }
}

}  // namespace engine
