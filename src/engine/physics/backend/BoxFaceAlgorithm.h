#pragma once
// A convex shape against a static box (the ground, a floor, a platform). While the shape lies
// over one face, well inside the box's other faces, touching the box is touching that face's
// plane: Bullet's plane test (one support point, a few tilted ones for a full set of contacts)
// takes the place of a GJK search against the box. Elsewhere (over an edge, at a corner) the
// general convex test runs, with tilted tries so that a piece across an edge is held on both sides.
#include <btBulletCollisionCommon.h>

namespace engine::physics {

class BoxFaceAlgorithm final : public btCollisionAlgorithm {
public:
    BoxFaceAlgorithm(const btCollisionAlgorithmConstructionInfo& info, bool boxFirst);
    ~BoxFaceAlgorithm() override;

    // A static box and a convex shape that Bullet would test by a search (not a box or a
    // sphere: those have exact tests of their own).
    static bool Handles(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, bool& boxFirst);

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

private:
    class FacePlane final : public btStaticPlaneShape {
    public:
        FacePlane() : btStaticPlaneShape(btVector3(0, 1, 0), 0) {}
        void Set(const btVector3& normal, btScalar constant) {
            m_planeNormal = normal;
            m_planeConstant = constant;
        }
    };

    // Which face the shape lies over (axis * 2 + side), or -1 when no face alone decides.
    static int FaceUnder(const btBoxShape& box, const btTransform& boxPose,
                         const btCollisionObjectWrapper& other);
    void Destroy(btCollisionAlgorithm*& algorithm);
    static void Clear(btCollisionAlgorithm* algorithm);

    bool m_BoxFirst;
    int m_Face = -1;
    FacePlane m_Plane;
    btCollisionAlgorithm* m_OnPlane = nullptr;
    btCollisionAlgorithm* m_General = nullptr;
};

}  // namespace engine::physics
