/*
 * Turns a ShapeDesc and a scale into a Bullet shape with its offset, volume and centroid. Build
 * resizes or refills the current shape where it can and reports InPlace; otherwise it retires the
 * old shape, makes a new one and reports Replaced, so the caller knows that the pointer changed.
 * One retired shape stays alive, with its mesh arrays, until the next Retire or DropRetired.
 * Boxes, spheres and capsules come from the pools, hulls and meshes from the heap. Hull volume is
 * left for WeighHull to work out later.
 */
#include "engine/physics/backend/ColliderShape.h"

#include <algorithm>
#include <cmath>

#include <LinearMath/btConvexHullComputer.h>

#include "engine/physics/backend/BulletConvert.h"

namespace engine::physics {
namespace {

// Hulls keep a thin margin: Bullet inflates them by it, and blade strips are thin.
constexpr btScalar kHullMargin = btScalar(0.01);
constexpr btScalar kDefaultMargin = btScalar(0.04);
// Floor for half extents and radii, so a zero size or scale still gives a primitive with some
// volume.
constexpr btScalar kMinExtent = btScalar(1e-4);
constexpr btScalar kPi = SIMD_PI;

btVector3 Abs(const btVector3& v) {
    return btVector3(btFabs(v.x()), btFabs(v.y()), btFabs(v.z()));
}

// Box margins sit inside the box; thin boxes (knife blades) need a thinner one.
btScalar BoxMargin(const btVector3& half) {
    // Half extents (1, 0.02, 0.1) give a margin of 0.005; a cube with half extent 0.5 gets the
    // default 0.04.
    btScalar smallest = std::min({half.x(), half.y(), half.z()});
    return std::min(kDefaultMargin, smallest * btScalar(0.25));
}

// The hull is the convex hull of its points: Bullet's support mapping over the point set needs
// no explicit hull, so replacing the points is a copy into a buffer that only ever grows.
class ReusableHull final : public btConvexHullShape {
public:
    ReusableHull() { setMargin(kHullMargin); }
    template <class F>
    void SetPoints(size_t count, F&& point) {
        m_unscaledPoints.resize(static_cast<int>(count));
        for (size_t i = 0; i < count; ++i) m_unscaledPoints[static_cast<int>(i)] = point(i);
        // Writing to the point array does not update the cached bounds, so they are recomputed
        // after every change.
        recalcLocalAabb();
    }
    const btAlignedObjectArray<btVector3>& PointsInternal() const { return m_unscaledPoints; }
    void TransformPoints(const btTransform& t) {
        for (int i = 0; i < m_unscaledPoints.size(); ++i) m_unscaledPoints[i] = t * m_unscaledPoints[i];
        recalcLocalAabb();
    }
};

// Volume and centroid of the convex hull of the points: tetrahedra from a point inside to
// every face. False for a flat or empty hull.
bool HullVolume(const btAlignedObjectArray<btVector3>& points, btScalar& volume, btVector3& centroid) {
    if (points.size() < 4) return false;
    btConvexHullComputer hull;
    hull.compute(&points[0][0], static_cast<int>(sizeof(btVector3)), points.size(), 0, 0);
    if (hull.vertices.size() < 4) return false;
    // The average of the vertices lies inside a convex hull, so the tetrahedra of all faces have
    // the same sign and none cancels another.
    btVector3 inside(0, 0, 0);
    for (int i = 0; i < hull.vertices.size(); ++i) inside += hull.vertices[i];
    inside /= btScalar(hull.vertices.size());
    btScalar sixTimes = 0;
    btVector3 weighted(0, 0, 0);
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const btVector3& a = hull.vertices[first->getSourceVertex()];
        // Walks the face as a fan around its first vertex: a face a, b, c, d gives the triangles
        // a-b-c and a-c-d, and the loop stops at the edge that returns to a.
        for (const btConvexHullComputer::Edge* e = first->getNextEdgeOfFace();
             e->getTargetVertex() != first->getSourceVertex(); e = e->getNextEdgeOfFace()) {
            const btVector3& b = hull.vertices[e->getSourceVertex()];
            const btVector3& c = hull.vertices[e->getTargetVertex()];
            const btScalar v = (a - inside).dot((b - inside).cross(c - inside));
            sixTimes += v;
            // Each tetrahedron's centroid is the sum of its corners over 4, weighted by six times
            // its volume. The division by 4 * sixTimes below removes both factors, and the sign of
            // the winding with them.
            weighted += v * (inside + a + b + c);
        }
    }
    // Written as a negated comparison so that a NaN volume is rejected too.
    if (!(btFabs(sixTimes) > btScalar(1e-9))) return false;
    volume = btFabs(sixTimes) / 6;
    centroid = weighted / (4 * sixTimes);
    return true;
}

}  // namespace

ResizableBox::ResizableBox(const btVector3& half) : btBoxShape(half) {
    Resize(half);
}

void ResizableBox::Resize(const btVector3& half) {
    btScalar margin = BoxMargin(half);
    // Box dimensions are stored without the margin: a half extent of 0.5 with margin 0.04 is kept
    // as 0.46, and Bullet adds the margin back. Both values must change together or the box would
    // change size.
    btConvexInternalShape::setMargin(margin);
    m_implicitShapeDimensions = half - btVector3(margin, margin, margin);
}

// Bullet's capsule keeps radius and half height in its implicit dimensions and uses the
// radius as margin; writing both resizes it in place.
ResizableCapsule::ResizableCapsule(int axis, btScalar radius, btScalar halfHeight) {
    m_upAxis = axis;
    Resize(radius, halfHeight);
}

void ResizableCapsule::Resize(btScalar radius, btScalar halfHeight) {
    m_collisionMargin = radius;
    btVector3 dims(radius, radius, radius);
    dims[m_upAxis] = halfHeight;
    m_implicitShapeDimensions = dims;
}

ColliderShape::~ColliderShape() {
    DropRetired();
    Delete(m_Shape, m_Type);
}

void ColliderShape::Delete(btCollisionShape* shape, ShapeType type) {
    // Returns before m_Pools is used, since only Build sets it.
    if (!shape) return;
    // The type must be the one the shape was made with: it selects both the cast and the pool that
    // takes the shape back.
    switch (type) {
        case ShapeType::Box:
            m_Pools->boxes.Free(static_cast<ResizableBox*>(shape));
            break;
        case ShapeType::Sphere:
            m_Pools->spheres.Free(static_cast<btSphereShape*>(shape));
            break;
        case ShapeType::Capsule:
            m_Pools->capsules.Free(static_cast<ResizableCapsule*>(shape));
            break;
        case ShapeType::ConvexHull:
        case ShapeType::TriangleMesh:
            delete shape;
            break;
    }
}

// Sets the current shape aside instead of freeing it, and leaves m_Shape null. Only one shape is
// held this way, so an earlier retired one is freed first.
void ColliderShape::Retire() {
    DropRetired();
    m_RetiredShape = m_Shape;
    m_RetiredType = m_Type;
    m_Shape = nullptr;
    m_RetiredArray = std::move(m_MeshArray);
    // The retired mesh shape still points into these arrays.
    m_RetiredVertices.swap(m_MeshVertices);
    // Swapping keeps the buffers at their addresses, which the retired mesh relies on, and hands
    // the emptied old buffers back for reuse.
    m_RetiredIndices.swap(m_MeshIndices);
}

void ColliderShape::DropRetired() {
    // The shape goes before the arrays, because a mesh shape points into them.
    Delete(m_RetiredShape, m_RetiredType);
    m_RetiredShape = nullptr;
    m_RetiredArray.reset();
    m_RetiredVertices.clear();
    m_RetiredIndices.clear();
}

ColliderShape::Change ColliderShape::Build(const ShapeDesc& desc, const btVector3& rawScale, void* tagPointer,
                                           int tagIndex, ShapePools& pools) {
    m_Pools = &pools;
    const btVector3 scale = Abs(rawScale);
    // The centre takes the signed scale and the sizes its absolute value: with x scale -2, a
    // centre at 1 moves to -2 and a box of size 1 gets half extent 1.
    const btVector3 center = ToBt(desc.center) * rawScale;
    Change change = Change::InPlace;
    m_Empty = false;
    m_HullMassDue = false;

    switch (desc.type) {
        case ShapeType::Box: {
            btVector3 half = Abs(ToBt(desc.size)) * scale * btScalar(0.5);
            half.setMax(btVector3(kMinExtent, kMinExtent, kMinExtent));
            if (m_Shape && m_Type == ShapeType::Box) {
                static_cast<ResizableBox*>(m_Shape)->Resize(half);
            } else {
                Retire();
                m_Shape = pools.boxes.Make(half);
                change = Change::Replaced;
            }
            m_Offset = btTransform(btQuaternion::getIdentity(), center);
            m_Volume = 8 * half.x() * half.y() * half.z();
            m_Centroid = center;
            break;
        }
        case ShapeType::Sphere: {
            btScalar r =
                std::max(kMinExtent, btFabs(desc.radius) * std::max({scale.x(), scale.y(), scale.z()}));
            if (m_Shape && m_Type == ShapeType::Sphere) {
                static_cast<btSphereShape*>(m_Shape)->setUnscaledRadius(r);
            } else {
                Retire();
                m_Shape = pools.spheres.Make(r);
                change = Change::Replaced;
            }
            m_Offset = btTransform(btQuaternion::getIdentity(), center);
            m_Volume = btScalar(4.0 / 3.0) * kPi * r * r * r;
            m_Centroid = center;
            break;
        }
        case ShapeType::Capsule: {
            int axis = std::clamp(desc.direction, 0, 2);
            // The larger scale of the two axes across the capsule widens it, and the scale along
            // it stretches the height. With axis 1, scale (2, 3, 1), radius 0.5 and height 2, the
            // radius becomes 1, the total height 6 and the half cylinder 2.
            btScalar radialScale = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            btScalar r = std::max(kMinExtent, btFabs(desc.radius) * radialScale);
            btScalar total = btFabs(desc.height) * scale[axis];
            // The height includes both caps; one shorter than the diameter leaves a plain sphere.
            btScalar halfCylinder = std::max(btScalar(0), total * btScalar(0.5) - r);
            // Resize does not change the axis, so another direction needs a new capsule.
            if (m_Shape && m_Type == ShapeType::Capsule && m_CapsuleAxis == axis) {
                static_cast<ResizableCapsule*>(m_Shape)->Resize(r, halfCylinder);
            } else {
                Retire();
                m_Shape = pools.capsules.Make(axis, r, halfCylinder);
                change = Change::Replaced;
            }
            m_CapsuleAxis = axis;
            m_Offset = btTransform(btQuaternion::getIdentity(), center);
            m_Volume = kPi * r * r * (2 * halfCylinder) + btScalar(4.0 / 3.0) * kPi * r * r * r;
            m_Centroid = center;
            break;
        }
        case ShapeType::ConvexHull:
            if (m_Type != ShapeType::ConvexHull) {
                // Retire records m_Type as the old shape's type, so it must run before the new
                // type is stored.
                Retire();
                m_Type = desc.type;
            }
            change = SetHull(desc, rawScale);
            break;
        case ShapeType::TriangleMesh:
            if (m_Type != ShapeType::TriangleMesh) {
                // This leaves m_Shape null, so SetMesh does not retire a second time, which would
                // free the shape just set aside.
                Retire();
                m_Type = desc.type;
            }
            change = SetMesh(desc, rawScale);
            break;
    }
    m_Type = desc.type;
    if (m_Shape) {
        // Tags are written on every build, since a replaced shape starts without them.
        m_Shape->setUserPointer(tagPointer);
        m_Shape->setUserIndex(tagIndex);
    }
    return change;
}

ColliderShape::Change ColliderShape::SetHull(const ShapeDesc& desc, const btVector3& scale) {
    Change change = Change::InPlace;
    if (!m_Shape) {
        m_Shape = new ReusableHull();
        change = Change::Replaced;
    }
    const btVector3 center = ToBt(desc.center) * scale;
    auto* hull = static_cast<ReusableHull*>(m_Shape);
    // Scale and centre are baked into the points, so the offset is the identity and a mirrored
    // scale needs no special case.
    hull->SetPoints(desc.vertices.size(), [&](size_t i) { return ToBt(desc.vertices[i]) * scale + center; });
    m_Offset.setIdentity();
    m_Empty = desc.vertices.empty();
    if (m_Empty) {
        m_Volume = 0;
        m_Centroid = center;
        return change;
    }
    // Worked out when a body first weighs it: a blade rebuilt every frame as a trigger never is.
    m_HullMassDue = true;
    return change;
}

// Rewrites the points for a new offset without moving the hull: with an identity offset before and
// a shift of (1, 0, 0) now, the point (3, 0, 0) becomes (2, 0, 0). The centroid is not rewritten
// and stays in the frame it was weighed in. Returns false, changing nothing, for other types and
// empty hulls.
bool ColliderShape::MoveHullFrame(const btTransform& offset) {
    if (m_Type != ShapeType::ConvexHull || !m_Shape || m_Empty) return false;
    if (m_HullMassDue) WeighHull();  // weighed in the frame the points were given in
    static_cast<ReusableHull*>(m_Shape)->TransformPoints(offset.inverse() * m_Offset);
    m_Offset = offset;
    return true;
}

// Fills the cached volume and centroid on demand, which is why it can be const.
void ColliderShape::WeighHull() const {
    m_HullMassDue = false;
    const auto* hull = static_cast<const ReusableHull*>(m_Shape);
    // The mass sits where the volume is: a wedge balanced on its box's centre would tip over.
    if (HullVolume(hull->PointsInternal(), m_Volume, m_Centroid)) return;
    btVector3 lo, hi;
    // Fallback for a flat hull: its bounding box. The bounds include the margin, so the volume
    // does not drop to zero.
    hull->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 ext = (hi - lo).absolute();
    m_Volume = ext.x() * ext.y() * ext.z();
    m_Centroid = (lo + hi) * btScalar(0.5);
}

ColliderShape::Change ColliderShape::SetMesh(const ShapeDesc& desc, const btVector3& scale) {
    // The bounding-volume tree must be rebuilt for new triangles, so a mesh is a new shape.
    if (m_Shape) Retire();
    m_Offset.setIdentity();

    const btVector3 center = ToBt(desc.center) * scale;
    m_MeshVertices.resize(desc.vertices.size());
    for (size_t i = 0; i < desc.vertices.size(); ++i)
        m_MeshVertices[i] = ToBt(desc.vertices[i]) * scale + center;
    // Only whole triangles that name existing vertices; a bad index must not reach Bullet.
    m_MeshIndices.clear();
    const size_t n = desc.vertices.size();
    // An incomplete triangle at the end is dropped: 8 indices give two triangles.
    for (size_t t = 0; t + 2 < desc.indices.size(); t += 3) {
        uint32_t a = desc.indices[t], b = desc.indices[t + 1], c = desc.indices[t + 2];
        if (a >= n || b >= n || c >= n) continue;
        m_MeshIndices.push_back(static_cast<int>(a));
        m_MeshIndices.push_back(static_cast<int>(b));
        m_MeshIndices.push_back(static_cast<int>(c));
    }
    m_Empty = m_MeshIndices.empty();
    if (m_Empty) {
        // With no usable triangle an empty shape stands in, so m_Shape is still set and can carry
        // the tags.
        m_Shape = new btEmptyShape();
        m_Volume = 0;
        m_Centroid = center;
        return Change::Replaced;
    }
    // Bullet keeps pointers into both vectors rather than copies, so they must stay untouched
    // while the shape lives. At least one triangle passed the index check, so vertex 0 exists.
    m_MeshArray = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(m_MeshIndices.size() / 3), m_MeshIndices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(m_MeshVertices.size()), const_cast<btScalar*>(&m_MeshVertices[0][0]),
        static_cast<int>(sizeof(btVector3)));
    // The flags ask for a quantized tree, built at once.
    m_Shape = new btBvhTriangleMeshShape(m_MeshArray.get(), true, true);
    btVector3 lo, hi;
    m_Shape->getAabb(btTransform::getIdentity(), lo, hi);
    // A triangle mesh is given no volume; its centroid is the middle of its bounds.
    m_Volume = 0;
    m_Centroid = (lo + hi) * btScalar(0.5);
    return Change::Replaced;
}

}  // namespace engine::physics
