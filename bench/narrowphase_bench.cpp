// Narrow phase of a cut-up scene: 160 pieces (box and wedge hulls lying off their objects'
// origins, as cut pieces do) dropped on a large ground box, with 12 kinematic triggers (boxes,
// spheres and capsules) sweeping through the heap. The same scene runs through the engine's
// physics world and through a bare Bullet loop set up as a plain mapping would (a compound of
// one hull per piece, Bullet's own pair tests), so the two medians show what the engine's
// shape set-up and pair tests save.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "StepCycle.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;
using namespace engine::physics;

namespace {

constexpr int kPieces = 160;
constexpr int kTriggers = 12;
constexpr float kDt = 1.0f / 60.0f;
// Steps before the scene is put back: pieces fall, pile up, get swept and settle.
constexpr int kCycle = 180;

// A piece's points in its object's frame: a box, or a wedge (two top corners pulled in).
std::vector<Vector3> PiecePoints(int i) {
    const Vector3 centre{0.2f, 0, 0.1f};
    std::vector<Vector3> out;
    for (float x : {-0.3f, 0.3f})
        for (float y : {-0.2f, 0.2f})
            for (float z : {-0.25f, 0.25f}) {
                const bool pulled = i % 2 == 1 && y > 0 && x > 0;
                out.push_back(centre + Vector3{pulled ? -0.3f : x, y, z});
            }
    return out;
}

Vector3 PieceStart(int i) {
    const int x = i % 8, z = (i / 8) % 5, y = i / 40;
    return {(x - 3.5f) * 0.8f + 0.07f * std::sin(i * 1.7f), 0.4f + y * 0.7f + 0.15f * (z % 2),
            (z - 2.0f) * 0.8f + 0.07f * std::cos(i * 2.3f)};
}

Vector3 TriggerAt(int j, int step) {
    const float a = j * (6.2831853f / kTriggers) + step * 0.025f;
    const float r = 1.0f + (j % 4) * 0.6f;
    return {r * std::cos(a), 0.3f + (j % 3) * 0.4f, r * std::sin(a)};
}

ShapeDesc TriggerShape(int j) {
    ShapeDesc s;
    switch (j % 3) {
        case 0:
            s.type = ShapeType::Box;
            s.size = {0.6f, 0.6f, 0.6f};
            break;
        case 1:
            s.type = ShapeType::Sphere;
            s.radius = 0.4f;
            break;
        default:
            s.type = ShapeType::Capsule;
            s.radius = 0.25f;
            s.height = 1.2f;
            s.direction = 1;
            break;
    }
    return s;
}

struct Points {
    std::vector<std::vector<Vector3>> pieces;
    Points() {
        for (int i = 0; i < 2; ++i) pieces.push_back(PiecePoints(i));
    }
    const std::vector<Vector3>& Of(int i) const { return pieces[size_t(i % 2)]; }
};

// --- through the engine's physics world -------------------------------------------------------

void AddGround(PhysicsWorld& world, Vector3 size) {
    ColliderDesc ground;
    ground.shape.type = ShapeType::Box;
    ground.shape.size = size;
    ground.pose.position = {0, -0.5f, 0};
    world.CreateCollider(ground);
}

// A dynamic body of one hull; the world keeps pointing at `points`.
BodyId AddHullBody(PhysicsWorld& world, std::span<const Vector3> points, Vector3 position) {
    BodyDesc bd;
    bd.pose.position = position;
    const BodyId body = world.CreateBody(bd);
    ColliderDesc d;
    d.shape.type = ShapeType::ConvexHull;
    d.shape.vertices = points;
    d.body = body;
    d.pose = bd.pose;
    world.CreateCollider(d);
    return body;
}

struct EngineScene {
    Points points;
    PhysicsWorld world;
    std::vector<BodyId> pieces, triggers;

    EngineScene() {
        AddGround(world, {100, 1, 200});
        for (int i = 0; i < kPieces; ++i) pieces.push_back(AddHullBody(world, points.Of(i), PieceStart(i)));
        for (int j = 0; j < kTriggers; ++j) {
            BodyDesc bd;
            bd.type = BodyType::Kinematic;
            bd.pose.position = TriggerAt(j, 0);
            triggers.push_back(world.CreateBody(bd));
            ColliderDesc d;
            d.shape = TriggerShape(j);
            d.isTrigger = true;
            d.body = triggers.back();
            d.pose = bd.pose;
            world.CreateCollider(d);
        }
    }
    void Reset() {
        for (int i = 0; i < kPieces; ++i) {
            const BodyId b = pieces[size_t(i)];
            world.SetBodyPose(b, {PieceStart(i), {}}, true);
            world.SetVelocity(b, {});
            world.SetAngularVelocity(b, {});
            world.WakeUp(b);
        }
    }
    void Step(int k) {
        for (int j = 0; j < kTriggers; ++j)
            world.SetBodyPose(triggers[size_t(j)], {TriggerAt(j, k), {}}, false);
        world.Step(kDt);
        benchmark::DoNotOptimize(world.movedBodies().data());
    }
};

// --- the same scene in plain Bullet ------------------------------------------------------------

struct BareScene {
    Points points;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(50, 0.5f, 100)};
    std::vector<std::unique_ptr<btConvexHullShape>> hulls;
    std::vector<std::unique_ptr<btCompoundShape>> compounds;
    std::vector<std::unique_ptr<btCollisionShape>> triggerShapes;
    std::unique_ptr<btRigidBody> ground;
    std::vector<std::unique_ptr<btRigidBody>> pieces;
    std::vector<std::unique_ptr<btCollisionObject>> triggers;
    std::vector<btVector3> centres;

    static btVector3 Bt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }

    BareScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        btRigidBody::btRigidBodyConstructionInfo gi(0, nullptr, &groundShape);
        gi.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
        ground = std::make_unique<btRigidBody>(gi);
        world.addRigidBody(ground.get());
        for (int i = 0; i < 2; ++i) {
            auto hull = std::make_unique<btConvexHullShape>();
            btVector3 centre(0, 0, 0);
            for (const Vector3& p : points.Of(i)) {
                hull->addPoint(Bt(p), false);
                centre += Bt(p);
            }
            hull->recalcLocalAabb();
            hull->setMargin(btScalar(0.01));
            centre /= btScalar(points.Of(i).size());
            // The hull hangs off the body's centre of mass, so it sits in a compound.
            auto compound = std::make_unique<btCompoundShape>();
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), -centre), hull.get());
            hulls.push_back(std::move(hull));
            compounds.push_back(std::move(compound));
            centres.push_back(centre);
        }
        for (int i = 0; i < kPieces; ++i) {
            btCompoundShape* shape = compounds[size_t(i % 2)].get();
            btVector3 inertia;
            shape->calculateLocalInertia(1, inertia);
            btRigidBody::btRigidBodyConstructionInfo bi(1, nullptr, shape, inertia);
            bi.m_startWorldTransform.setOrigin(Bt(PieceStart(i)) + centres[size_t(i % 2)]);
            bi.m_linearSleepingThreshold = 0.1f;
            bi.m_angularSleepingThreshold = 0.1f;
            pieces.push_back(std::make_unique<btRigidBody>(bi));
            world.addRigidBody(pieces.back().get());
        }
        for (int j = 0; j < kTriggers; ++j) {
            const ShapeDesc d = TriggerShape(j);
            if (d.type == ShapeType::Box)
                triggerShapes.push_back(std::make_unique<btBoxShape>(Bt(d.size) * btScalar(0.5)));
            else if (d.type == ShapeType::Sphere)
                triggerShapes.push_back(std::make_unique<btSphereShape>(d.radius));
            else
                triggerShapes.push_back(std::make_unique<btCapsuleShape>(d.radius, d.height - 2 * d.radius));
            auto t = std::make_unique<btCollisionObject>();
            t->setCollisionShape(triggerShapes.back().get());
            t->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
            t->forceActivationState(DISABLE_DEACTIVATION);
            t->getWorldTransform().setOrigin(Bt(TriggerAt(j, 0)));
            world.addCollisionObject(t.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
            triggers.push_back(std::move(t));
        }
    }
    ~BareScene() {
        for (auto& t : triggers) world.removeCollisionObject(t.get());
        for (auto& b : pieces) world.removeRigidBody(b.get());
        world.removeRigidBody(ground.get());
    }
    void Reset() {
        for (int i = 0; i < kPieces; ++i) {
            btRigidBody* b = pieces[size_t(i)].get();
            const btTransform t(btQuaternion::getIdentity(), Bt(PieceStart(i)) + centres[size_t(i % 2)]);
            b->setWorldTransform(t);
            b->setInterpolationWorldTransform(t);
            b->setLinearVelocity(btVector3(0, 0, 0));
            b->setAngularVelocity(btVector3(0, 0, 0));
            b->activate(true);
        }
    }
    void Step(int k) {
        for (int j = 0; j < kTriggers; ++j)
            triggers[size_t(j)]->getWorldTransform().setOrigin(Bt(TriggerAt(j, k)));
        world.stepSimulation(kDt, 0, kDt);
        benchmark::DoNotOptimize(pieces.data());
    }
};

// One fixed step of the cut-up scene: the engine's world (hull bodies without compounds,
// plane contacts on the ground, overlap-only trigger pairs, the pair diff on top).
void BM_CutPiecesStep_Engine(benchmark::State& state) {
    RunStepCycle<EngineScene>(state, kCycle);
}
// Whole cycles only, so that both time the same mix of falling, piling and resting.
BENCHMARK(BM_CutPiecesStep_Engine)->Iterations(kCycle * 6)->Unit(benchmark::kMicrosecond);

// The same scene stepped by Bullet alone, set up the plain way.
void BM_CutPiecesStep_BareBullet(benchmark::State& state) {
    RunStepCycle<BareScene>(state, kCycle);
}
BENCHMARK(BM_CutPiecesStep_BareBullet)->Iterations(kCycle * 6)->Unit(benchmark::kMicrosecond);

// --- a heap of cut halves ----------------------------------------------------------------------

// Cuts as a battle leaves them: boxes split along a slanted plane into two wedge halves that
// start face to face, pushed apart along the cut, tumbling onto the ground and onto each other
// in a tight heap. No triggers: the cost is that of pieces touching pieces.
constexpr int kHeapCuts = 24;
constexpr int kHeapCycle = 240;

// Half of a box of half size `h` on one side of the plane x + y = 0 (points on the plane kept).
std::vector<Vector3> HalfBoxPoints(bool upper) {
    const float h = 0.25f;
    std::vector<Vector3> out;
    for (float x : {-h, h})
        for (float y : {-h, h})
            for (float z : {-h, h})
                if ((upper ? x + y >= 0.0f : x + y <= 0.0f)) out.push_back({x, y, z});
    return out;
}

struct CutHeapScene {
    const std::vector<Vector3> upper = HalfBoxPoints(true), lower = HalfBoxPoints(false);
    PhysicsWorld world;
    std::vector<BodyId> halves;

    static Vector3 CutAt(int i) {
        return {(i % 4) * 0.45f - 0.7f, 0.4f + (i / 12) * 0.6f, ((i / 4) % 3) * 0.45f - 0.45f};
    }

    CutHeapScene() {
        AddGround(world, {40, 1, 40});
        for (int i = 0; i < kHeapCuts * 2; ++i)
            halves.push_back(AddHullBody(world, i % 2 == 0 ? upper : lower, CutAt(i / 2)));
        Reset();
    }
    void Reset() {
        for (int i = 0; i < kHeapCuts * 2; ++i) {
            const BodyId b = halves[size_t(i)];
            const float side = i % 2 == 0 ? 1.0f : -1.0f;
            world.SetBodyPose(b, {CutAt(i / 2), {}}, true);
            // Apart along the cut's normal, with a little spin about the cut line.
            world.SetVelocity(b, Vector3{0.35f, 0.35f, 0} * side);
            world.SetAngularVelocity(b, {0, 0, 1.5f * side + 0.2f * std::sin(float(i))});
            world.WakeUp(b);
        }
    }
    void Step(int) {
        world.Step(kDt);
        benchmark::DoNotOptimize(world.movedBodies().data());
    }
};

// One fixed step of the heap, averaged over whole cycles of fall, tumble and settling.
void BM_CutHeapStep_Engine(benchmark::State& state) {
    RunStepCycle<CutHeapScene>(state, kHeapCycle);
}
BENCHMARK(BM_CutHeapStep_Engine)->Iterations(kHeapCycle * 8)->Unit(benchmark::kMicrosecond);

}  // namespace
