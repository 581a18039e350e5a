/*
 * Drives PhysicsWorld through descriptors and ids, with no game objects in between. The free shape
 * functions fill in a ShapeDesc, which Static, Attach and BodyWithShape wrap in a ColliderDesc and
 * hand to the world. A body has to be created before its collider, because the collider's
 * descriptor carries the body's id. Steps then advances the world, and EventsOf turns the reported
 * pairs into short strings a test can compare.
 */
#pragma once
// A physics world and a few builders for the backend tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine::physics::test {

// Sixty steps make one simulated second.
constexpr float kDt = 1.0f / 60.0f;

inline ShapeDesc BoxShape(Vector3 size, Vector3 center = {}) {
    ShapeDesc s;
    s.type = ShapeType::Box;
    s.size = size;
    s.center = center;
    return s;
}

inline ShapeDesc SphereShape(float radius) {
    ShapeDesc s;
    s.type = ShapeType::Sphere;
    s.radius = radius;
    return s;
}

inline ShapeDesc CapsuleShape(float radius, float height, int direction = 1) {
    ShapeDesc s;
    s.type = ShapeType::Capsule;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

// The shape only points at the vertices: keep them alive.
inline ShapeDesc HullShape(const std::vector<Vector3>& points) {
    ShapeDesc s;
    s.type = ShapeType::ConvexHull;
    // A descriptor made from a temporary vector must not be used after the full expression that
    // created it.
    s.vertices = points;
    return s;
}

// The corners of a cube around `centre`.
inline std::vector<Vector3> CubePoints(Vector3 centre, float half) {
    std::vector<Vector3> out;
    // Gives eight points with z changing fastest: for a half of 0.5 around the origin, the first
    // is (-0.5, -0.5, -0.5) and the second (-0.5, -0.5, 0.5).
    for (float x : {-half, half})
        for (float y : {-half, half})
            for (float z : {-half, half}) out.push_back(centre + Vector3{x, y, z});
    return out;
}

// A body in `w` with one collider on its own object.
inline BodyId BodyWithShape(PhysicsWorld& w, const ShapeDesc& shape, const Pose& pose,
                            BodyType type = BodyType::Dynamic) {
    BodyDesc bd;
    bd.pose = pose;
    bd.type = type;
    const BodyId body = w.CreateBody(bd);
    ColliderDesc d;
    d.shape = shape;
    d.body = body;
    // The same pose as the body's, so the collider sits on the body without an offset.
    d.pose = pose;
    w.CreateCollider(d);
    return body;
}

class WorldTest : public ::testing::Test {
protected:
    PhysicsWorld world;

    ColliderId Static(ShapeDesc shape, Vector3 position, int layer = 0, bool trigger = false,
                      Quaternion rotation = {}) {
        // The body field is left at its default, and that is what sets this apart from Attach.
        ColliderDesc d;
        d.shape = shape;
        d.pose = {position, rotation};
        d.layer = layer;
        d.isTrigger = trigger;
        return world.CreateCollider(d);
    }

    BodyId Body(Vector3 position, BodyType type = BodyType::Dynamic, float mass = 1.0f) {
        BodyDesc d;
        d.pose.position = position;
        d.type = type;
        d.mass = mass;
        return world.CreateBody(d);
    }

    // The position is not an offset from the body: BoxBody passes the body's own position here to
    // put the box right on it.
    ColliderId Attach(BodyId body, ShapeDesc shape, Vector3 position, int layer = 0, bool trigger = false) {
        ColliderDesc d;
        d.shape = shape;
        d.body = body;
        d.pose = {position, {}};
        d.layer = layer;
        d.isTrigger = trigger;
        return world.CreateCollider(d);
    }

    // A body with one box on its own object.
    BodyId BoxBody(Vector3 position, Vector3 size = {1, 1, 1}, BodyType type = BodyType::Dynamic,
                   bool trigger = false, int layer = 0, ColliderId* collider = nullptr) {
        BodyId b = Body(position, type);
        ColliderId c = Attach(b, BoxShape(size), position, layer, trigger);
        // An optional way out for the collider's id, which EventsOf needs and the returned body id
        // does not give.
        if (collider) *collider = c;
        return b;
    }

    // The top face is at y = 0, so a unit box resting on it has its centre near y = 0.5.
    ColliderId Ground(int layer = 0) { return Static(BoxShape({20, 1, 20}), {0, -0.5f, 0}, layer); }

    void Steps(int n) {
        // After several steps the world's events describe the last one, so an Enter from an
        // earlier step is no longer there to be read; step one at a time to catch it.
        for (int i = 0; i < n; ++i) world.Step(kDt);
    }

    // Events of the last step involving `c`, as "Enter", "Stay", "Exit" (prefixed "T" for
    // trigger pairs).
    std::vector<std::string> EventsOf(ColliderId c) const {
        std::vector<std::string> out;
        for (const PairEvent& e : world.events()) {
            // The collider may be on either side of the pair, so a test need not know in which
            // order the world stores the two.
            if (!(e.a == c) && !(e.b == c)) continue;
            const char* phase = e.phase == PairPhase::Enter  ? "Enter"
                                : e.phase == PairPhase::Stay ? "Stay"
                                                             : "Exit";
            // A trigger pair that stays gives "TStay". The other collider is not named, so a
            // collider touching two others yields two strings that do not tell them apart.
            out.push_back(std::string(e.trigger ? "T" : "") + phase);
        }
        return out;
    }
};

}  // namespace engine::physics::test
