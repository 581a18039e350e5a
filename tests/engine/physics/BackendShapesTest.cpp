// Shapes, compounds and queries of the world.
#include <cmath>
#include <limits>

#include "WorldFixture.h"
#include "engine/math/MathTestUtil.h"

namespace engine::physics::test {
namespace {

using mathtest::Near;

// A closed strip of boxes around a polyline in the XY plane, like the blade's collider: for
// every point, four corners at +-halfWidth in Y and +-halfDepth in Z.
std::vector<Vector3> StripPoints(int points, float offsetX, float halfWidth = 0.05f, float halfDepth = 0.2f) {
    // Each polyline point yields four corners, so 60 points give 240 vertices, and the steps of
    // 0.05 carry them from offsetX to offsetX + 2.95.
    std::vector<Vector3> out;
    for (int i = 0; i < points; ++i) {
        const float x = offsetX + i * 0.05f;
        const float y = 0.3f * std::sin(i * 0.2f);
        for (float dy : {-halfWidth, halfWidth})
            for (float dz : {-halfDepth, halfDepth}) out.push_back({x, y + dy, dz});
    }
    return out;
}

TEST_F(WorldTest, MasksAndTriggerOptionFilterRays) {
    // Three boxes stand in a row along the ray, each on its own layer and the nearest a trigger,
    // so the box that is hit tells which filter was applied.
    ColliderId nearTrigger = Static(BoxShape({1, 1, 1}), {0, 0, 2}, 0, true);
    ColliderId onLayer3 = Static(BoxShape({1, 1, 1}), {0, 0, 4}, 3);
    ColliderId onLayer5 = Static(BoxShape({1, 1, 1}), {0, 0, 6}, 5);
    struct Case {
        uint32_t mask;
        bool hitTriggers;
        ColliderId expected;
    };
    // The expected collider is the nearest one that passes both the mask and the trigger option.
    // With layers 3 and 5 allowed and triggers off, that is the box at z = 4; a mask naming only
    // the unused layer 7 expects an empty id, which stands for a miss.
    const Case cases[] = {
        {~0u, true, nearTrigger},      {~0u, false, onLayer3},
        {1u << 5, true, onLayer5},     {(1u << 3) | (1u << 5), false, onLayer3},
        {1u << 7, true, ColliderId{}},
    };
    for (const Case& c : cases) {
        RayHit hit;
        const bool any = world.Raycast({0, 0, 0}, Vector3::forward, 100, {c.mask, c.hitTriggers}, &hit);
        EXPECT_EQ(any, bool(c.expected)) << c.mask;
        if (any) {
            EXPECT_EQ(hit.collider, c.expected) << c.mask;
        }
    }
    RayHit hit;
    // The nearest face, the trigger's, is at z = 1.5 and the first solid one at 3.5, so a ray of
    // length 1.2 ends before both.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, Vector3::forward, 1.2f, {~0u, false}, &hit)) << "max distance";
}

TEST_F(WorldTest, RaycastAllGivesEveryColliderOnceNearestFirst) {
    // Created in the order far, near, middle, so a result in creation order would fail the checks
    // below. The middle one is a trigger, which the default filter has to include for the count of
    // three.
    ColliderId a = Static(BoxShape({1, 1, 1}), {0, 0, 6});
    ColliderId b = Static(BoxShape({1, 1, 1}), {0, 0, 2});
    ColliderId c = Static(BoxShape({1, 1, 1}), {0, 0, 4}, 0, true);
    std::vector<RayHit> hits;
    world.RaycastAll({0, 0, 0}, Vector3::forward, 100, {}, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, b);
    EXPECT_EQ(hits[1].collider, c);
    EXPECT_EQ(hits[2].collider, a);
    EXPECT_NEAR(hits[2].distance, 5.5f, 1e-3f);
}

TEST_F(WorldTest, QueriesDoNotReportWhatTheyStartInside) {
    // This box surrounds the origin, where both queries begin; they must pass out through it and
    // report the next box instead.
    Static(BoxShape({2, 2, 2}), {0, 0, 0});
    ColliderId beyond = Static(BoxShape({1, 1, 1}), {0, 0, 5});
    RayHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, Vector3::forward, 100, {}, &hit));
    EXPECT_EQ(hit.collider, beyond);
    ASSERT_TRUE(world.SphereCast({0, 0, 0}, 0.25f, Vector3::forward, 100, {}, &hit));
    EXPECT_EQ(hit.collider, beyond);
    // A sweep's distance is how far the centre travels: the face is at z = 4.5, less the radius of
    // 0.25.
    EXPECT_NEAR(hit.distance, 4.25f, 2e-2f);
}

TEST_F(WorldTest, RaysAndSweepsReportTheTouchingPointAndTheSurfaceFacingThem) {
    // A box whose near face is at z = 4, and beyond it a two-triangle square tilted back, through
    // (0, 0, 10): its normal is not its local up, and a sphere touches it off the sweep's line.
    const Vector3 facing{0, 0.6f, -0.8f};
    ColliderId box = Static(BoxShape({2, 2, 2}), {0, 0, 5});
    const std::vector<Vector3> corners = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    // The two triangles share the diagonal from corner 0 to corner 2, which runs through the
    // square's middle. The ray along Z meets the mesh exactly there, so it could count both
    // triangles.
    const std::vector<uint32_t> triangles = {0, 1, 2, 0, 2, 3};
    ShapeDesc square;
    square.type = ShapeType::TriangleMesh;
    square.vertices = corners;
    square.indices = triangles;
    ColliderId mesh = Static(square, {0, 0, 10}, 0, false, Quaternion::FromToRotation(Vector3::up, facing));

    struct Case {
        const char* name;
        float radius;  // 0: a ray
        Vector3 from;
        ColliderId collider;
        Vector3 point;
        Vector3 normal;
        float distance;
        bool triangle;
    };
    // The mesh cases start at z = 7, past the box's far face at z = 6, so that the box is not hit
    // first. For the last row the centre stops at z = 9.375, having travelled 2.375; going 0.5
    // against the normal (0, 0.6, -0.8) from there gives the touching point (0, -0.3, 9.775).
    const Case cases[] = {
        {"ray at the box", 0, {0, 0, 0}, box, {0, 0, 4}, Vector3::back, 4, false},
        {"sphere at the box", 0.5f, {0, 0, 0}, box, {0, 0, 4}, Vector3::back, 3.5f, false},
        {"ray at the mesh", 0, {0, 0, 7}, mesh, {0, 0, 10}, facing, 3, true},
        // The centre stops 0.5 before the plane, at z = 10 - 0.5 / 0.8; the touch is 0.5 below along the
        // normal.
        {"sphere at the mesh", 0.5f, {0, 0, 7}, mesh, {0, -0.3f, 9.775f}, facing, 2.375f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RayHit hit;
        const bool found = c.radius > 0 ? world.SphereCast(c.from, c.radius, Vector3::forward, 100, {}, &hit)
                                        : world.Raycast(c.from, Vector3::forward, 100, {}, &hit);
        ASSERT_TRUE(found);
        EXPECT_EQ(hit.collider, c.collider);
        EXPECT_TRUE(Near(hit.point, c.point, 2e-2f)) << hit.point;
        EXPECT_TRUE(Near(hit.normal, c.normal, 1e-3f)) << hit.normal;
        EXPECT_NEAR(hit.distance, c.distance, 2e-2f);
        // Only a triangle mesh gives an index of zero or more; for the box it must be negative.
        EXPECT_EQ(hit.triangleIndex >= 0, c.triangle) << hit.triangleIndex;

        // All along the path from the origin: each collider once (both of the mesh's triangles
        // lie on it), nearest first.
        std::vector<RayHit> all;
        if (c.radius > 0)
            world.SphereCastAll({0, 0, 0}, c.radius, Vector3::forward, 100, {}, all);
        else
            world.RaycastAll({0, 0, 0}, Vector3::forward, 100, {}, all);
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0].collider, box);
        EXPECT_EQ(all[1].collider, mesh);
        EXPECT_LT(all[0].distance, all[1].distance);
    }
}

TEST_F(WorldTest, BadQueryArgumentsFindNothing) {
    // The box lies straight ahead of the queries, so a miss below comes from the bad argument and
    // not from an empty scene. The infinite distance is the counterexample: it is a valid length
    // and must still hit.
    Static(BoxShape({1, 1, 1}), {0, 0, 2});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RayHit hit;
    EXPECT_FALSE(world.Raycast({0, 0, 0}, Vector3::zero, 100, {}, &hit));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {nan, 0, 1}, 100, {}, &hit));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, Vector3::forward, -1, {}, &hit));
    EXPECT_FALSE(world.SphereCast({0, 0, 0}, -1, Vector3::forward, 100, {}, &hit));
    EXPECT_TRUE(world.Raycast({0, 0, 0}, Vector3::forward, std::numeric_limits<float>::infinity(), {}, &hit));
    std::vector<ColliderId> found;
    world.OverlapSphere({0, 0, 2}, nan, {}, found);
    EXPECT_TRUE(found.empty());
}

TEST_F(WorldTest, OverlapQueriesHonourMasksAndTriggers) {
    // The solid box is in the middle, and the two spheres begin 0.7 from the origin on either
    // side, so a query of radius 1 there touches all three. The box at y = 10 is out of its reach.
    ColliderId solid = Static(BoxShape({1, 1, 1}), {0, 0, 0}, 2);
    ColliderId trigger = Static(SphereShape(0.5f), {1.2f, 0, 0}, 4, true);
    BodyId body = Body({-1.2f, 0, 0}, BodyType::Kinematic);
    ColliderId bodyCollider = Attach(body, SphereShape(0.5f), {-1.2f, 0, 0}, 2);
    ColliderId farAway = Static(BoxShape({1, 1, 1}), {0, 10, 0});

    std::vector<ColliderId> found;
    world.OverlapSphere({0, 0, 0}, 1.0f, {}, found);
    EXPECT_EQ(found, (std::vector<ColliderId>{solid, trigger, bodyCollider}));
    // The same vector is passed to query after query, so each call has to replace the old
    // contents; appending would break the exact comparisons. These compare order as well as
    // membership.
    world.OverlapSphere({0, 0, 0}, 1.0f, {~0u, false}, found);
    EXPECT_EQ(found, (std::vector<ColliderId>{solid, bodyCollider}));
    world.OverlapSphere({0, 0, 0}, 1.0f, {1u << 4, true}, found);
    EXPECT_EQ(found, (std::vector<ColliderId>{trigger}));

    world.OverlapBox({0, 10, 0}, {0.1f, 0.1f, 0.1f}, Quaternion::identity, {}, found);
    EXPECT_EQ(found, (std::vector<ColliderId>{farAway}));
    // A thin upright capsule at x = -1.2 reaches only to x = -1.1, well clear of the solid box,
    // whose side is at -0.5.
    world.OverlapCapsule({-1.2f, -3, 0}, {-1.2f, 3, 0}, 0.1f, {}, found);
    EXPECT_EQ(found, (std::vector<ColliderId>{bodyCollider}));

    // The box's underside is at y = 9.5. A sphere of radius 0.2 at 9.4 reaches 9.6 and overlaps
    // it, while one at 8.0 stops at 8.2.
    EXPECT_TRUE(world.CheckSphere({0, 9.4f, 0}, 0.2f, {}));
    EXPECT_FALSE(world.CheckSphere({0, 8.0f, 0}, 0.2f, {}));
    EXPECT_TRUE(world.CheckBox({1.2f, 0, 0}, {0.1f, 0.1f, 0.1f}, Quaternion::identity, {}));
    // Only the trigger sphere occupies this spot, so leaving triggers out must turn the answer to
    // false.
    EXPECT_FALSE(world.CheckBox({1.2f, 0, 0}, {0.1f, 0.1f, 0.1f}, Quaternion::identity, {~0u, false}));
}

TEST_F(WorldTest, ARaycastHitsAHullRebuiltThisFrame) {
    BodyId blade = Body({0, 0, 0}, BodyType::Kinematic);
    // The strip begins far to the left, from x = -10 to -7.05, so the first ray at x = 0.5 has
    // nothing to hit.
    std::vector<Vector3> points = StripPoints(60, -10);
    ColliderDesc d;
    d.shape = HullShape(points);
    d.body = blade;
    d.isTrigger = true;
    ColliderId mesh = world.CreateCollider(d);
    ASSERT_EQ(points.size(), 240u);
    RayHit hit;
    EXPECT_FALSE(world.Raycast({0.5f, 0, -5}, Vector3::forward, 100, {}, &hit));
    // Rebuild in place (the same buffer, moved over the ray), then ask at once.
    points = StripPoints(60, 0);
    world.SetColliderShape(mesh, HullShape(points), Vector3::one);
    // No step runs between the rebuild and this ray, so the query must already see the new hull.
    // At x = 0.5 the wave itself is near y = 0.27; the ray at y = 0 hits because the convex hull
    // fills the hollow beneath it.
    ASSERT_TRUE(world.Raycast({0.5f, 0, -5}, Vector3::forward, 100, {}, &hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.point.z, -0.2f, 0.02f);
    // Scale is baked in: twice as deep.
    world.SetColliderShape(mesh, HullShape(points), {1, 1, 2});
    ASSERT_TRUE(world.Raycast({0.5f, 0, -5}, Vector3::forward, 100, {}, &hit));
    // The strip's half depth of 0.2 times the Z scale of 2 puts the near face at z = -0.4.
    EXPECT_NEAR(hit.point.z, -0.4f, 0.02f);
}

TEST_F(WorldTest, RebuildingAHullKeepsItsPairs) {
    // A small sphere in the strip's path gives the hull one lasting overlap, whose events are then
    // followed through the rebuilds.
    ColliderId target = Static(SphereShape(0.3f), {0.5f, 0, 0});
    BodyId blade = Body({0, 0, 0}, BodyType::Kinematic);
    std::vector<Vector3> points = StripPoints(30, 0);
    ColliderDesc d;
    d.shape = HullShape(points);
    d.body = blade;
    d.isTrigger = true;
    ColliderId mesh = world.CreateCollider(d);
    world.Step(kDt);
    ASSERT_EQ(EventsOf(mesh), (std::vector<std::string>{"TEnter"}));
    for (int i = 0; i < 5; ++i) {
        // The shift grows to 0.04 at most, too little to lose the sphere.
        points = StripPoints(30, 0.01f * i);
        world.SetColliderShape(mesh, HullShape(points), Vector3::one);
        world.Step(kDt);
        // Exactly one stay per step is expected. If a rebuild dropped and remade the pair, an exit
        // or a new enter would appear here.
        EXPECT_EQ(EventsOf(mesh), (std::vector<std::string>{"TStay"}));
    }
    // Fewer than two points: the collider has no shape and leaves (its pairs end).
    points.clear();
    world.SetColliderShape(mesh, HullShape(points), Vector3::one);
    world.Step(kDt);
    EXPECT_EQ(EventsOf(mesh), (std::vector<std::string>{"TExit"}));
    RayHit hit;
    EXPECT_FALSE(world.Raycast({0.3f, 0, -5}, Vector3::forward, 4.5f, {}, &hit));
    points = StripPoints(30, 0);
    world.SetColliderShape(mesh, HullShape(points), Vector3::one);
    world.Step(kDt);
    // Giving the points back revives the collider under its old id, and the overlap counts as a
    // new one.
    EXPECT_EQ(EventsOf(mesh), (std::vector<std::string>{"TEnter"}));
    (void)target;
}

TEST_F(WorldTest, TriangleMeshesAreHitFromTheFrontAndCarryBodies) {
    // A 10 x 10 floor at y = 0 facing up (front face: Cross(b - a, c - a) points up).
    const std::vector<Vector3> v = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    // Index 99 lies outside the four vertices. The bad triangle must not cost the mesh its two
    // good ones, which the ray and the ball below rely on.
    const std::vector<uint32_t> idx = {0, 1, 2, 0, 2, 3, 0, 1, 99};  // the last triangle is broken
    ShapeDesc s;
    s.type = ShapeType::TriangleMesh;
    s.vertices = v;
    s.indices = idx;
    // Guards the premise of the test: the edges (0, 0, 10) and (10, 0, 10) give a cross product
    // with y = 100, so the front face looks up. With the opposite winding the hit and miss checks
    // would swap.
    ASSERT_GT(Vector3::Cross(v[1] - v[0], v[2] - v[0]).y, 0.0f);
    ColliderId floor = Static(s, {0, 0, 0});
    RayHit hit;
    ASSERT_TRUE(world.Raycast({1, 5, 1}, Vector3::down, 100, {}, &hit));
    EXPECT_EQ(hit.collider, floor);
    EXPECT_TRUE(Near(hit.normal, Vector3::up, 1e-3f));
    EXPECT_GE(hit.triangleIndex, 0);
    EXPECT_FALSE(world.Raycast({1, -5, 1}, Vector3::up, 100, {}, &hit)) << "back faces are not hit";

    ColliderId ball;
    BodyId b = Body({0, 2, 0});
    ball = Attach(b, SphereShape(0.5f), {0, 2, 0});
    Steps(120);
    // The ball's centre comes to rest one radius above the floor, which shows that the mesh stops
    // bodies as well as rays.
    EXPECT_NEAR(world.GetBodyPose(b).position.y, 0.5f, 0.03f);
    (void)ball;
}

TEST_F(WorldTest, CollidersOnChildrenFormOneCompoundBody) {
    Ground();
    // A dumbbell: two boxes 2 apart on one body whose own object sits at the left box.
    BodyId body = Body({-1, 2, 0});
    ColliderId left = Attach(body, BoxShape({0.5f, 0.5f, 0.5f}), {-1, 2, 0});
    ColliderId right = Attach(body, BoxShape({0.5f, 0.5f, 0.5f}), {1, 2, 0});
    // The centre of mass is given relative to the body's origin, here the left box: equal boxes at
    // 0 and 2 balance at 1.
    EXPECT_TRUE(Near(world.GetCenterOfMass(body), Vector3{1, 0, 0}, 1e-4f));
    EXPECT_EQ(world.GetColliderBody(right), body);

    RayHit hit;
    ASSERT_TRUE(world.Raycast({1, 10, 0}, Vector3::down, 100, {}, &hit));
    EXPECT_EQ(hit.collider, right);
    // A hit names both the child collider and the body shared by the children.
    EXPECT_EQ(hit.body, body);
    ASSERT_TRUE(world.Raycast({-1, 10, 0}, Vector3::down, 100, {}, &hit));
    EXPECT_EQ(hit.collider, left);

    std::vector<std::string> leftEvents;
    // Events are gathered over all the steps because the moment of landing is not known
    // beforehand; the first one recorded must be the enter.
    for (int i = 0; i < 200; ++i) {
        world.Step(kDt);
        for (const std::string& e : EventsOf(left)) leftEvents.push_back(e);
    }
    // Lands level on both boxes; the events name the child that touches.
    const Pose p = world.GetBodyPose(body);
    // The body's origin is the left box's centre, so level rest means half of that box's height,
    // 0.25. A tilted landing would shift this height or the x below.
    EXPECT_NEAR(p.position.y, 0.25f, 0.03f);
    EXPECT_NEAR(p.position.x, -1.0f, 0.05f);
    EXPECT_FALSE(leftEvents.empty());
    EXPECT_EQ(leftEvents.front(), "Enter");

    // Removing a child moves the centre of mass and keeps the other one simulated.
    world.DestroyCollider(right);
    // Only the left box is left, and it is centred on the body's origin.
    EXPECT_TRUE(Near(world.GetCenterOfMass(body), Vector3{0, 0, 0}, 1e-4f));
    ASSERT_TRUE(world.Raycast({-1, 10, 0}, Vector3::down, 100, {}, &hit));
    EXPECT_EQ(hit.collider, left);
    EXPECT_FALSE(world.Raycast({1, 10, 0}, Vector3::down, 9, {}, &hit));
}

TEST_F(WorldTest, HullBodiesWeighWhereTheirVolumeIs) {
    // Hulls lying on the ground; a wedge's mass sits at its centroid, not its box's centre
    // (which is on its long edge: balanced there, it tipped over and sank).
    struct Case {
        const char* name;
        std::vector<Vector3> points;  // a prism 1 high, standing on y = 0
        Vector3 centroid;
    };
    // Copies a flat outline to y = 0 and y = 1, using only its x and z, to give the corners of an
    // upright prism.
    auto prism = [](std::vector<Vector3> outline) {
        std::vector<Vector3> points;
        for (float y : {0.0f, 1.0f})
            for (const Vector3& p : outline) points.push_back({p.x, y, p.z});
        return points;
    };
    // A triangle's centroid is the mean of its corners, so for the wedge x = (0 + 2 + 0) / 3 =
    // 2/3. The extra points of the third case lie inside the outline and add no volume: averaging
    // all the points would give x = 0.625, so the mass has to come from the volume.
    const Case cases[] = {
        {"a box", prism({{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}), {1, 0.5f, 1}},
        {"a wedge", prism({{0, 0, 0}, {2, 0, 0}, {0, 0, 2}}), {2.0f / 3, 0.5f, 2.0f / 3}},
        {"a wedge and inner points",
         prism({{0, 0, 0}, {2, 0, 0}, {0, 0, 2}, {0.5f, 0, 0.5f}}),
         {2.0f / 3, 0.5f, 2.0f / 3}},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        ColliderDesc ground;
        // The slab is 0.1 thick and centred at y = -0.05, so its top is at y = 0, where the prisms
        // stand from the start.
        ground.shape = BoxShape({20, 0.1f, 20});
        ground.pose.position = {0, -0.05f, 0};
        w.CreateCollider(ground);
        BodyDesc bd;
        const BodyId b = w.CreateBody(bd);
        ColliderDesc hull;
        hull.shape.type = ShapeType::ConvexHull;
        hull.shape.vertices = c.points;
        hull.body = b;
        w.CreateCollider(hull);
        EXPECT_TRUE(Near(w.GetCenterOfMass(b), c.centroid, 1e-4f)) << c.name;
        for (int i = 0; i < 240; ++i) w.Step(kDt);
        EXPECT_TRUE(Near(w.GetBodyPose(b).position, Vector3{0, 0.01f, 0}, 0.02f))
            << c.name << ": " << w.GetBodyPose(b).position;
        // Being asleep shows that the hull has settled, where a pose check alone could catch it in
        // slow motion.
        EXPECT_TRUE(w.IsSleeping(b)) << c.name;
    }
}

TEST_F(WorldTest, AHullAwayFromItsBodysOriginStaysWhereItsPointsAre) {
    // A cut piece's hull lies off its object's origin; the body spins about the hull's centre.
    BodyDesc bd;
    // The quarter turn about Y makes mistakes in frames visible: local (2, 0, 0) lands at world
    // (1, 2, -2), and local (0, 0, 3) at (4, 2, 0).
    bd.pose = {{1, 2, 0}, Quaternion::Euler(0, 90, 0)};
    bd.useGravity = false;
    const BodyId body = world.CreateBody(bd);
    ColliderDesc d;
    const std::vector<Vector3> first = CubePoints({2, 0, 0}, 0.5f), second = CubePoints({0, 0, 3}, 0.5f);
    d.shape = HullShape(first);
    d.body = body;
    // The collider shares the body's pose, so the hull's points can be read directly in the body's
    // frame.
    d.pose = bd.pose;
    const ColliderId hull = world.CreateCollider(d);
    struct Where {
        const char* name;
        Vector3 centre;  // in the world
        bool square;     // faces along the world axes
    };
    // Bounds, a ray from above and the closest point must all agree on where the hull is. The side
    // check needs a cube aligned with the world axes; the top stays at 0.5 above the centre even
    // after the spin, since that turns about the vertical.
    auto check = [&](const Where& w) {
        EXPECT_TRUE(Near(world.GetColliderBounds(hull).center, w.centre, 0.02f))
            << w.name << ": " << world.GetColliderBounds(hull).center;
        RayHit hit;
        ASSERT_TRUE(world.Raycast(w.centre + Vector3{0, 10, 0}, Vector3::down, 100, {}, &hit)) << w.name;
        EXPECT_EQ(hit.collider, hull) << w.name;
        EXPECT_NEAR(hit.point.y, w.centre.y + 0.5f, 0.02f) << w.name;
        if (w.square) {
            EXPECT_TRUE(Near(world.ClosestPoint(hull, w.centre + Vector3{5, 0, 0}),
                             w.centre + Vector3{0.5f, 0, 0}, 0.02f))
                << w.name;
        }
    };
    // Measured in the body's own frame, so neither the position nor the quarter turn appears in
    // it.
    EXPECT_TRUE(Near(world.GetCenterOfMass(body), Vector3{2, 0, 0}, 1e-4f));
    check({"as made", {1, 2, -2}, true});
    // New points in place: the centre of mass follows them.
    world.SetColliderShape(hull, HullShape(second), Vector3::one);
    EXPECT_TRUE(Near(world.GetCenterOfMass(body), Vector3{0, 0, 3}, 1e-4f));
    check({"rebuilt", {4, 2, 0}, true});
    // The hull's centre is 3 away from the body's origin. A spin about the centre of mass leaves
    // the centre in place and sends the origin round it; a spin about the origin would do the
    // reverse.
    world.SetAngularVelocity(body, {0, 3, 0});
    Steps(30);
    check({"spun about its centre", {4, 2, 0}, false});
    EXPECT_FALSE(Near(world.GetBodyPose(body).position, Vector3{1, 2, 0}, 0.1f)) << "the origin went round";
}

TEST_F(WorldTest, MovingAChildColliderMovesItInsideTheBody) {
    world.SetGravity({0, 0, 0});
    BodyId body = Body({0, 0, 0}, BodyType::Kinematic);
    ColliderId child = Attach(body, BoxShape({1, 1, 1}), {0, 0, 0});
    // A second child makes the body a compound, so the move below has to change one part and not
    // the whole body.
    Attach(body, BoxShape({1, 1, 1}), {0, 5, 0});
    world.SetColliderPose(child, {{3, 0, 0}, {}});
    RayHit hit;
    ASSERT_TRUE(world.Raycast({3, 10, 0}, Vector3::down, 100, {}, &hit));
    EXPECT_EQ(hit.collider, child);
    // Moving the body carries the child along.
    world.SetBodyPose(body, {{0, 0, 10}, {}}, true);
    // The child keeps its offset of 3 along X, so it is now at (3, 0, 10), and the ray must find
    // it there without a step in between.
    ASSERT_TRUE(world.Raycast({3, 10, 10}, Vector3::down, 100, {}, &hit));
    EXPECT_EQ(hit.collider, child);
}

TEST_F(WorldTest, ShapesFollowTheObjectScale) {
    struct Case {
        ShapeDesc shape;
        Vector3 scale;
        Vector3 expectedExtents;
    };
    ShapeDesc capsuleX;
    capsuleX.type = ShapeType::Capsule;
    capsuleX.radius = 0.5f;
    capsuleX.height = 2.0f;
    capsuleX.direction = 0;
    // Extents are half sizes: the first box is (1, 2, 3) times (2, 1, 0.5) = (2, 2, 1.5), halved
    // to (1, 1, 0.75). A negative scale mirrors the centre but leaves the size positive. A sphere
    // stays round by taking the largest factor, 0.5 * 3 = 1.5. The capsule lies along X, so its
    // height grows to 4 while its radius follows the other two axes.
    const Case cases[] = {
        {BoxShape({1, 2, 3}), {2, 1, 0.5f}, {1, 1, 0.75f}},
        {BoxShape({1, 1, 1}, {1, 0, 0}), {-2, 1, 1}, {1, 0.5f, 0.5f}},  // the centre is scaled too
        {SphereShape(0.5f), {1, 3, 2}, {1.5f, 1.5f, 1.5f}},
        {capsuleX, {2, 1, 1}, {2, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        ColliderDesc d;
        d.shape = c.shape;
        d.scale = c.scale;
        ColliderId id = world.CreateCollider(d);
        const Bounds b = world.GetColliderBounds(id);
        EXPECT_TRUE(Near(b.extents, c.expectedExtents, 1e-3f)) << b.extents;
        EXPECT_TRUE(Near(b.center, Vector3::Scale(c.shape.center, c.scale), 1e-4f));
        world.DestroyCollider(id);
    }
}

TEST_F(WorldTest, ClosestPointOnEachShape) {
    ShapeDesc capsule;
    capsule.type = ShapeType::Capsule;
    capsule.radius = 0.5f;
    capsule.height = 3.0f;
    const std::vector<Vector3> cube = {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1},
                                       {-1, -1, 1},  {1, -1, 1},  {-1, 1, 1},  {1, 1, 1}};
    struct Case {
        ShapeDesc shape;
        Vector3 query;
        Vector3 expected;
        float eps;
    };
    // The capsule is 3 high with radius 0.5, so its cap centres are at y = 1 and -1. From (0, 1,
    // 0) to the query (3, 5, 0) is (3, 4, 0), of length 5; half a unit along it gives (0.3, 1.4,
    // 0). Queries inside a shape return themselves, hence their much tighter tolerance.
    const Case cases[] = {
        {BoxShape({2, 2, 2}), {5, 0.5f, 0}, {1, 0.5f, 0}, 1e-4f},
        {BoxShape({2, 2, 2}), {0.2f, 0.3f, 0}, {0.2f, 0.3f, 0}, 1e-6f},  // inside: the point itself
        {SphereShape(1), {0, 4, 0}, {0, 1, 0}, 1e-4f},
        {capsule, {3, 5, 0}, {0.3f, 1.4f, 0}, 1e-4f},  // towards the top cap's centre
        {capsule, {0, -0.5f, 0.2f}, {0, -0.5f, 0.2f}, 1e-6f},
        {HullShape(cube), {4, 0, 0}, {1, 0, 0}, 2e-2f},  // hulls carry a thin margin
        {HullShape(cube), {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, 1e-6f},
    };
    for (const Case& c : cases) {
        ColliderDesc d;
        d.shape = c.shape;
        ColliderId id = world.CreateCollider(d);
        EXPECT_TRUE(Near(world.ClosestPoint(id, c.query), c.expected, c.eps)) << c.query;
        // Every case sits at the origin, so each collider is removed before the next one is made.
        world.DestroyCollider(id);
    }
}

TEST_F(WorldTest, DebugLinesCoverTheColliders) {
    struct Sink : DebugLineSink {
        int lines = 0;
        // Counts the lines and ignores where they go, so the test does not depend on how a shape
        // is drawn.
        void Line(const Vector3&, const Vector3&, const Color&) override { ++lines; }
    } sink;
    world.DebugDraw(sink);
    EXPECT_EQ(sink.lines, 0);
    Static(BoxShape({1, 1, 1}), {0, 0, 0});
    world.DebugDraw(sink);
    // A box has 12 edges. The count carries on from the empty world's zero, and more lines than
    // that are allowed.
    EXPECT_GE(sink.lines, 12);
}

}  // namespace
}  // namespace engine::physics::test
