#pragma once
// One collider's Bullet shape, built from a ShapeDesc and the object's lossy scale. The scale
// is baked into the dimensions (non-uniform on boxes, hulls and meshes). Rebuilding with the
// same kind of shape rewrites it in place, so a collider resized or re-meshed every step
// costs no allocation once its buffers have grown.
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/backend/ObjectPool.h"

namespace engine::physics {

// Primitive shapes that can be resized in place.
class ResizableBox final : public btBoxShape {
public:
    explicit ResizableBox(const btVector3& half);
    void Resize(const btVector3& half);
};

class ResizableCapsule final : public btCapsuleShape {
public:
    ResizableCapsule(int axis, btScalar radius, btScalar halfHeight);
    void Resize(btScalar radius, btScalar halfHeight);
};

// One per world: the primitive shapes of its colliders, side by side.
struct ShapePools {
    ObjectPool<ResizableBox> boxes;
    ObjectPool<btSphereShape> spheres;
    ObjectPool<ResizableCapsule> capsules;
};

class ColliderShape {
public:
    ColliderShape() = default;
    ~ColliderShape();
    ColliderShape(const ColliderShape&) = delete;
    ColliderShape& operator=(const ColliderShape&) = delete;

    enum class Change { None, InPlace, Replaced };
    // `tag` is stored in the shape (user pointer / index) so that contact and query code can
    // find the collider from a (child) shape.
    Change Build(const ShapeDesc& desc, const btVector3& scale, void* tagPointer, int tagIndex,
                 ShapePools& pools);

    btCollisionShape* shape() const { return m_Shape; }
    // A replaced shape stays allocated until this call, so that the owner can take it out of
    // compounds and pair caches first.
    void DropRetired();
    // Hulls and meshes without usable points: the collider sits out of the world.
    bool empty() const { return m_Empty; }
    ShapeType type() const { return m_Type; }
    bool convex() const { return m_Type != ShapeType::TriangleMesh; }
    // Placement of the shape in its object's frame (the scaled centre).
    const btTransform& offset() const { return m_Offset; }
    // Hulls only: moves the shape's own frame to `offset` (in the object's frame) without moving
    // the hull, so that a body of one hull can have its centre of mass at the shape's origin.
    bool MoveHullFrame(const btTransform& offset);
    // Rough volume and centre (object frame) for the centre of mass of a compound body.
    btScalar volume() const {
        if (m_HullMassDue) WeighHull();
        return m_Volume;
    }
    const btVector3& centroid() const {
        if (m_HullMassDue) WeighHull();
        return m_Centroid;
    }
    // Triangle meshes: vertices (scaled) and indices, for the closest-point search.
    const std::vector<btVector3>& meshVertices() const { return m_MeshVertices; }

private:
    void Retire();
    Change SetHull(const ShapeDesc& desc, const btVector3& scale);
    void WeighHull() const;
    Change SetMesh(const ShapeDesc& desc, const btVector3& scale);

    ShapeType m_Type = ShapeType::Box;
    int m_CapsuleAxis = -1;
    btCollisionShape* m_Shape = nullptr;
    bool m_Empty = false;
    btTransform m_Offset = btTransform::getIdentity();
    mutable btScalar m_Volume = 0;
    mutable btVector3 m_Centroid{0, 0, 0};
    mutable bool m_HullMassDue = false;

    // Triangle mesh storage (Bullet reads the arrays in place).
    std::vector<btVector3> m_MeshVertices;
    std::vector<int> m_MeshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> m_MeshArray;

    void Delete(btCollisionShape* shape, ShapeType type);

    ShapePools* m_Pools = nullptr;
    btCollisionShape* m_RetiredShape = nullptr;
    ShapeType m_RetiredType = ShapeType::Box;
    std::unique_ptr<btTriangleIndexVertexArray> m_RetiredArray;
    std::vector<btVector3> m_RetiredVertices;
    std::vector<int> m_RetiredIndices;
};

}  // namespace engine::physics
