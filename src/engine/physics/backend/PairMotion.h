#pragma once
// How far two shapes have moved against each other since a pair test: the most any point of
// the second shape can have moved in the first one's frame. Two shapes that were farther apart
// than that cannot touch yet.
#include <btBulletCollisionCommon.h>

namespace engine::physics {

class PairMotion {
public:
    // Notes the poses and shapes of a pair just tested.
    void Record(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b);
    // How far since the last Record; BT_LARGE_FLOAT before the first one or once either shape
    // has changed (a collider resized in place keeps its shape object, not its bounds).
    btScalar Since(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b) const;

    // The most a point within `reach` of b's origin moves between two poses of b in a's frame.
    static btScalar Displacement(const btTransform& before, const btTransform& after, btScalar reach);

private:
    bool m_Recorded = false;
    btTransform m_Relative;  // b's pose in a's frame
    btVector3 m_BoundsA[2], m_BoundsB[2];
    btScalar m_ReachB = 0;
};

}  // namespace engine::physics
