// Physics: a fixed step of a busy scene (300 dynamic boxes, 50 moving kinematic triggers)
// through the engine's components and through a bare Bullet loop of the same scene, so that
// the layer's overhead reads off the two medians; 120 convex pieces among 50 moving box, capsule
// and sphere triggers; 10,000 raycasts against 500 colliders; the
// blade's 60-point strip mesh collider rebuilt every step; loading and unloading a scene of
// 1,000 to 20,000 resting bodies, which should grow with their number, not its square; a step
// of a world of sleeping bodies.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <time.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "StepCycle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInstall.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "harness/Harness.h"

using namespace engine;

namespace {

constexpr int kBoxes = 300;
constexpr int kTriggers = 50;
constexpr float kDt = 1.0f / 60.0f;
// Steps before the scene is put back: boxes fall, pile up and get stirred by the triggers;
// few of them fall asleep before the reset.
constexpr int kCycle = 180;
constexpr float kBoxHalf = 0.25f;
constexpr float kTriggerHalf = 0.3f;

Vector3 BoxStart(int i) {
    const int x = i % 10, z = (i / 10) % 10, y = i / 100;
    // A little jitter so that the layers tumble instead of stacking neatly.
    return {(x - 4.5f) * 0.6f + 0.05f * std::sin(i * 1.7f), 0.6f + y * 0.8f + 0.2f * (z % 2),
            (z - 4.5f) * 0.6f + 0.05f * std::cos(i * 2.3f)};
}

Vector3 TriggerAt(int j, int step) {
    const float a = j * (6.2831853f / kTriggers) + step * 0.03f;
    const float r = 1.0f + (j % 5) * 0.5f;
    return {r * std::cos(a), 0.3f + (j % 3) * 0.5f, r * std::sin(a)};
}

// What listens to the triggers (the engine makes trigger pairs only for colliders someone
// hears, as a game's triggers are).
class TriggerCounter : public Behaviour {
    LS_COMPONENT(TriggerCounter, Behaviour)
public:
    int enters = 0;
    void OnTriggerEnter(Collider*) override { ++enters; }
};

test::HarnessOptions PhysicsOptions() {
    test::HarnessOptions o;
    o.install = [](Engine& e) { InstallPhysics(e); };
    return o;
}

// --- the scene through the engine ----------------------------------------------------------

// What both engine scenes share: bodies put back at their starts, triggers moved along their
// circles, one fixed step.
struct TriggerSceneBase {
    test::Harness h{PhysicsOptions()};
    std::vector<Rigidbody*> bodies;
    std::vector<Transform*> triggers;
    PhysicsSystem* physics = nullptr;

    TriggerSceneBase() {
        Time::SetFixedDeltaTime(kDt);
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    }
    void Reset() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->transform()->SetPositionAndRotation(BoxStart(static_cast<int>(i)),
                                                           Quaternion::identity);
            bodies[i]->SetVelocity({});
            bodies[i]->SetAngularVelocity({});
        }
    }
    void Step(int k) {
        for (int j = 0; j < kTriggers; ++j) triggers[j]->SetPosition(TriggerAt(j, k));
        physics->Simulate(kDt);
    }
    double Pairs() { return double(physics->world().pairCount()); }
};

struct EngineScene : TriggerSceneBase {
    EngineScene() {
        for (int i = 0; i < kBoxes; ++i) {
            GameObject* go = GameObject::Create("Box");
            go->transform()->SetPosition(BoxStart(i));
            go->AddComponent<BoxCollider>()->SetSize({2 * kBoxHalf, 2 * kBoxHalf, 2 * kBoxHalf});
            bodies.push_back(go->AddComponent<Rigidbody>());
        }
        for (int j = 0; j < kTriggers; ++j) {
            GameObject* go = GameObject::Create("Trigger");
            go->transform()->SetPosition(TriggerAt(j, 0));
            auto* box = go->AddComponent<BoxCollider>();
            box->SetSize({2 * kTriggerHalf, 2 * kTriggerHalf, 2 * kTriggerHalf});
            box->SetIsTrigger(true);
            go->AddComponent<Rigidbody>()->SetIsKinematic(true);
            go->AddComponent<TriggerCounter>();
            triggers.push_back(go->transform());
        }
        physics = PhysicsSystem::Instance();
    }
};

// --- cut pieces in triggers ------------------------------------------------------------------

// What a battle's step holds: convex pieces (hulls of 8 to 24 points) tumbling through moving
// kinematic triggers of every kind (boxes, long capsules, spheres), many of them deep inside one.
constexpr int kPieces = 120;

struct PiecesScene : TriggerSceneBase {
    PiecesScene() {
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        for (int i = 0; i < kPieces; ++i) {
            Mesh* mesh = h.engine().CreateAsset<Mesh>();
            std::vector<Vector3> points(static_cast<size_t>(8 + i % 17));
            for (Vector3& p : points) p = Vector3{u(rng), u(rng), u(rng)} * kBoxHalf;
            mesh->SetVertices(points);
            GameObject* go = GameObject::Create("Piece");
            go->transform()->SetPosition(BoxStart(i));
            auto* collider = go->AddComponent<MeshCollider>();
            collider->SetConvex(true);
            collider->SetSharedMesh(mesh);
            bodies.push_back(go->AddComponent<Rigidbody>());
        }
        for (int j = 0; j < kTriggers; ++j) {
            GameObject* go = GameObject::Create("Trigger");
            go->transform()->SetPosition(TriggerAt(j, 0));
            Collider* c = nullptr;
            switch (j % 3) {
                case 0: {
                    auto* box = go->AddComponent<BoxCollider>();
                    box->SetSize({4 * kTriggerHalf, 2 * kTriggerHalf, 2 * kTriggerHalf});
                    c = box;
                    break;
                }
                case 1: {
                    auto* capsule = go->AddComponent<CapsuleCollider>();
                    capsule->SetRadius(kTriggerHalf);
                    capsule->SetHeight(6 * kTriggerHalf);
                    capsule->SetDirection(j % 2 == 0 ? 0 : 2);
                    c = capsule;
                    break;
                }
                default: {
                    auto* sphere = go->AddComponent<SphereCollider>();
                    sphere->SetRadius(1.5f * kTriggerHalf);
                    c = sphere;
                    break;
                }
            }
            c->SetIsTrigger(true);
            go->AddComponent<Rigidbody>()->SetIsKinematic(true);
            go->AddComponent<TriggerCounter>();
            triggers.push_back(go->transform());
        }
        physics = PhysicsSystem::Instance();
    }
};

// --- the same scene in plain Bullet ----------------------------------------------------------

struct BareScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(10, 0.5f, 10)};
    btBoxShape boxShape{btVector3(kBoxHalf, kBoxHalf, kBoxHalf)};
    btBoxShape triggerShape{btVector3(kTriggerHalf, kTriggerHalf, kTriggerHalf)};
    std::unique_ptr<btRigidBody> ground;
    std::vector<std::unique_ptr<btRigidBody>> boxes;
    std::vector<std::unique_ptr<btCollisionObject>> triggers;
    // What a game would copy into its transforms after the step.
    std::vector<btTransform> poses = std::vector<btTransform>(kBoxes);

    static btVector3 Bt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
    static constexpr int kTriggerGroup = 1 << 6;

    BareScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        const btScalar friction = btScalar(0.7745967);  // the engine's per-object default
        btRigidBody::btRigidBodyConstructionInfo gi(0, nullptr, &groundShape);
        gi.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
        gi.m_friction = friction;
        ground = std::make_unique<btRigidBody>(gi);
        world.addRigidBody(ground.get());
        btVector3 inertia;
        boxShape.calculateLocalInertia(1, inertia);
        // The engine's angular drag of 0.05 at this step length.
        const btScalar angularDamping = btScalar(1 - std::pow(1.0 / (1.0 + 0.05 * kDt), 1.0 / kDt));
        for (int i = 0; i < kBoxes; ++i) {
            btRigidBody::btRigidBodyConstructionInfo bi(1, nullptr, &boxShape, inertia);
            bi.m_startWorldTransform.setOrigin(Bt(BoxStart(i)));
            bi.m_friction = friction;
            bi.m_angularDamping = angularDamping;
            bi.m_linearSleepingThreshold = 0.1f;
            bi.m_angularSleepingThreshold = 0.1f;
            boxes.push_back(std::make_unique<btRigidBody>(bi));
            world.addRigidBody(boxes.back().get());
        }
        for (int j = 0; j < kTriggers; ++j) {
            auto t = std::make_unique<btCollisionObject>();
            t->setCollisionShape(&triggerShape);
            t->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
            t->forceActivationState(DISABLE_DEACTIVATION);
            t->getWorldTransform().setOrigin(Bt(TriggerAt(j, 0)));
            // The pairs the engine makes for a heard trigger of a kinematic body: with the
            // boxes, the ground and the other triggers (Bullet's default filter would leave out
            // the last two).
            world.addCollisionObject(t.get(), kTriggerGroup, btBroadphaseProxy::AllFilter);
            triggers.push_back(std::move(t));
        }
    }
    ~BareScene() {
        for (auto& t : triggers) world.removeCollisionObject(t.get());
        for (auto& b : boxes) world.removeRigidBody(b.get());
        world.removeRigidBody(ground.get());
    }
    void Reset() {
        for (int i = 0; i < kBoxes; ++i) {
            btRigidBody* b = boxes[static_cast<size_t>(i)].get();
            btTransform t(btQuaternion::getIdentity(), Bt(BoxStart(i)));
            b->setWorldTransform(t);
            b->setInterpolationWorldTransform(t);
            b->setLinearVelocity(btVector3(0, 0, 0));
            b->setAngularVelocity(btVector3(0, 0, 0));
            b->activate(true);
        }
    }
    void Step(int k) {
        for (int j = 0; j < kTriggers; ++j) {
            btCollisionObject* t = triggers[static_cast<size_t>(j)].get();
            t->getWorldTransform().setOrigin(Bt(TriggerAt(j, k)));
        }
        world.stepSimulation(kDt, 0, kDt);
        for (int i = 0; i < kBoxes; ++i)
            if (boxes[static_cast<size_t>(i)]->isActive())
                poses[static_cast<size_t>(i)] = boxes[static_cast<size_t>(i)]->getWorldTransform();
        benchmark::DoNotOptimize(poses.data());
    }
    double Pairs() { return double(world.getPairCache()->getNumOverlappingPairs()); }
};

// One fixed step with 300 dynamic boxes and 50 kinematic triggers: transform sync, the step,
// the write-back to 300 transforms and the trigger/collision diff.
void BM_FixedStep_300Boxes_50Triggers_Engine(benchmark::State& state) {
    RunStepCycle<EngineScene>(state, kCycle);
}
// Whole cycles only, so that both variants time the same mix of falling, piling and resting.
BENCHMARK(BM_FixedStep_300Boxes_50Triggers_Engine)->Iterations(kCycle * 6)->Unit(benchmark::kMicrosecond);

// 120 tumbling convex pieces among 50 moving box, capsule and sphere triggers: the trigger
// pairs' narrow phase is much of it.
void BM_FixedStep_120Pieces_50Triggers(benchmark::State& state) {
    RunStepCycle<PiecesScene>(state, kCycle);
}
BENCHMARK(BM_FixedStep_120Pieces_50Triggers)->Iterations(kCycle * 6)->Unit(benchmark::kMicrosecond);

// The same scene stepped by Bullet alone (the 50 triggers moved, 300 poses copied out).
void BM_FixedStep_300Boxes_50Triggers_BareBullet(benchmark::State& state) {
    RunStepCycle<BareScene>(state, kCycle);
}
BENCHMARK(BM_FixedStep_300Boxes_50Triggers_BareBullet)->Iterations(kCycle * 6)->Unit(benchmark::kMicrosecond);

// Both scenes side by side, stepped in turn (which goes first alternates), timed in this
// thread's CPU time: a loaded machine slows both alike, so the median of the per-cycle ratios
// is the layer's overhead even when the two medians above drift apart.
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

template <class Scene>
double TimedStep(Scene& scene, int k) {
    const double t0 = ThreadCpuSeconds();
    scene.Step(k);
    return ThreadCpuSeconds() - t0;
}

void BM_FixedStep_EngineOverBareBullet_Interleaved(benchmark::State& state) {
    EngineScene engine;
    BareScene bare;
    std::vector<double> ratios;
    for (auto _ : state) {
        engine.Reset();
        bare.Reset();
        double e = 0, b = 0;
        for (int k = 0; k < kCycle; ++k) {
            if (k % 2 == 0) {
                e += TimedStep(engine, k);
                b += TimedStep(bare, k);
            } else {
                b += TimedStep(bare, k);
                e += TimedStep(engine, k);
            }
        }
        ratios.push_back(e / b);
    }
    std::sort(ratios.begin(), ratios.end());
    const size_t n = ratios.size();
    const double median = n % 2 ? ratios[n / 2] : 0.5 * (ratios[n / 2 - 1] + ratios[n / 2]);
    state.counters["overhead_pct"] = (median - 1) * 100;
    state.counters["spread_pct"] = (ratios.back() - ratios.front()) * 100;
}
BENCHMARK(BM_FixedStep_EngineOverBareBullet_Interleaved)->Iterations(15)->Unit(benchmark::kMillisecond);

// --- queries ----------------------------------------------------------------------------------

void BM_Raycasts_10000_Against500Colliders(benchmark::State& state) {
    test::Harness h(PhysicsOptions());
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int i = 0; i < 500; ++i) {
        GameObject* go = GameObject::Create("Prop");
        go->transform()->SetPosition({u(rng) * 20, u(rng) * 5, u(rng) * 20});
        go->transform()->SetRotation(Quaternion::Euler(u(rng) * 180, u(rng) * 180, 0));
        switch (i % 3) {
            case 0:
                go->AddComponent<BoxCollider>()->SetSize({0.5f + u(rng) * 0.4f, 1.0f, 0.8f});
                break;
            case 1:
                go->AddComponent<SphereCollider>()->SetRadius(0.4f);
                break;
            default:
                go->AddComponent<CapsuleCollider>();
                break;
        }
    }
    struct RayCase {
        Vector3 origin, direction;
    };
    std::vector<RayCase> rays;
    for (int i = 0; i < 10000; ++i) {
        Vector3 o{u(rng) * 22, u(rng) * 6, u(rng) * 22};
        Vector3 d{u(rng), u(rng) * 0.3f, u(rng)};
        rays.push_back({o, d.normalized()});
    }
    h.Step(1);
    int hits = 0;
    for (auto _ : state) {
        for (const RayCase& r : rays) {
            RaycastHit hit;
            hits += Physics::Raycast(r.origin, r.direction, hit, 30.0f) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits_per_10k"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.counters["ns_per_ray"] =
        benchmark::Counter(10000.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Raycasts_10000_Against500Colliders)->Unit(benchmark::kMicrosecond);

// --- the blade's strip mesh -------------------------------------------------------------------

// A closed strip of boxes around 60 stroke points: 4 vertices per point (240), quads between
// neighbours, rebuilt in the same buffers every time.
struct Strip {
    std::vector<Vector3> points = std::vector<Vector3>(60);
    std::vector<Vector3> verts;
    std::vector<uint32_t> tris;
    void Build(Mesh& mesh, float phase) {
        for (size_t i = 0; i < points.size(); ++i) {
            const float t = static_cast<float>(i) / 59.0f;
            points[i] = {-1.5f + 3.0f * t, 0.6f * std::sin(3.0f * t + phase), 2.0f};
        }
        verts.clear();
        tris.clear();
        for (const Vector3& p : points)
            for (float dy : {-0.05f, 0.05f})
                for (float dz : {-0.2f, 0.2f}) verts.push_back(p + Vector3{0, dy, dz});
        for (uint32_t i = 0; i + 4 < verts.size(); i += 4) {
            const uint32_t q[] = {i, i + 4, i + 6, i, i + 6, i + 2, i + 1, i + 3, i + 7, i + 1, i + 7, i + 5,
                                  i, i + 1, i + 5, i, i + 5, i + 4, i + 2, i + 6, i + 7, i + 2, i + 7, i + 3};
            tris.insert(tris.end(), std::begin(q), std::end(q));
        }
        mesh.Clear();
        mesh.SetVertices(verts);
        mesh.SetTriangles(tris);
    }
};

struct BladeScene {
    test::Harness h{PhysicsOptions()};
    Mesh* mesh = nullptr;
    MeshCollider* collider = nullptr;
    Transform* blade = nullptr;
    Strip strip;
    BladeScene() {
        Time::SetFixedDeltaTime(kDt);
        GameObject* go = GameObject::Create("KnifeLight");
        go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        collider = go->AddComponent<MeshCollider>();
        collider->SetIsTrigger(true);
        mesh = h.engine().CreateAsset<Mesh>();
        mesh->MarkDynamic();
        blade = go->transform();
        // Enemies waiting in the blade's path, each with a trigger capsule.
        for (int i = 0; i < 20; ++i) {
            GameObject* e = GameObject::Create("Enemy");
            e->transform()->SetPosition({-2.0f + 0.2f * i, 0, 2.0f + (i % 4) * 0.5f});
            e->AddComponent<CapsuleCollider>()->SetIsTrigger(true);
            e->AddComponent<Rigidbody>()->SetIsKinematic(true);
        }
    }
    void Rebuild(int k) {
        strip.Build(*mesh, 0.05f * static_cast<float>(k));
        collider->SetSharedMesh(mesh);
    }
};

// Mesh rebuilt in place and reassigned to the collider (the hull's points are replaced).
void BM_StripMeshCollider_Rebuild(benchmark::State& state) {
    BladeScene s;
    int k = 0;
    for (auto _ : state) s.Rebuild(k++);
    state.counters["vertices"] = static_cast<double>(s.mesh->vertexCount());
}
BENCHMARK(BM_StripMeshCollider_Rebuild)->Unit(benchmark::kMicrosecond);

// The same, plus the blade moving and a fixed step with its triggers against 20 enemies.
void BM_StripMeshCollider_RebuildAndStep(benchmark::State& state) {
    BladeScene s;
    int k = 0;
    for (auto _ : state) {
        s.Rebuild(k);
        s.blade->SetPosition({0, 0, 0.01f * static_cast<float>(k % 200)});
        PhysicsSystem::Instance()->Simulate(kDt);
        ++k;
    }
}
BENCHMARK(BM_StripMeshCollider_RebuildAndStep)->Unit(benchmark::kMicrosecond);

// A scene of n bodies (a box and a rigidbody each, resting on one ground, so that each has a
// pair): made, stepped once so that Bullet pairs them, and torn down again. With `cold`, the
// caches are emptied before each round (not timed): a scene of a few thousand bodies stays in
// the cache from one round to the next, a larger one does not, so a cold round makes a small
// scene from memory as a large one always does (its step and unload still find what the load
// just touched).
void LoadUnloadBodies(benchmark::State& state, bool cold) {
    const int n = static_cast<int>(state.range(0));
    test::Harness h{PhysicsOptions()};
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    PhysicsSystem* physics = PhysicsSystem::Instance();
    // Larger than any cache here; written so that no line of the scene survives.
    std::vector<unsigned char> sweep(cold ? size_t(64) << 20 : 0);
    // Where the time goes, per phase (CPU time of the whole loop is the benchmark's figure).
    using Clock = std::chrono::steady_clock;
    Clock::duration load{}, step{}, unload{};
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            for (size_t i = 0; i < sweep.size(); i += 64) sweep[i] = static_cast<unsigned char>(sweep[i] + 1);
            benchmark::DoNotOptimize(sweep.data());
            state.ResumeTiming();
        }
        const auto t0 = Clock::now();
        GameObject* root = GameObject::Create("Scene");
        for (int i = 0; i < n; ++i) {
            GameObject* go = GameObject::Create("Body");
            go->transform()->SetParent(root->transform(), false);
            go->transform()->SetPosition({float(i % 100) * 1.5f - 75, 0.25f, float(i / 100) * 1.5f - 75});
            go->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
            go->AddComponent<Rigidbody>();
        }
        const auto t1 = Clock::now();
        physics->Simulate(kDt);
        const auto t2 = Clock::now();
        Object::DestroyImmediate(root);
        const auto t3 = Clock::now();
        load += t1 - t0;
        step += t2 - t1;
        unload += t3 - t2;
    }
    const double iterations = static_cast<double>(state.iterations());
    auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / iterations;
    };
    state.counters["load_ms"] = ms(load);
    state.counters["step_ms"] = ms(step);
    state.counters["unload_ms"] = ms(unload);
    state.SetComplexityN(n);
}
void BM_LoadUnloadBodies(benchmark::State& state) {
    LoadUnloadBodies(state, false);
}
void BM_LoadUnloadBodiesCold(benchmark::State& state) {
    LoadUnloadBodies(state, true);
}
// A step of a world where n bodies lie asleep (the same scene, settled): what the engine
// spends per step on bodies that do not move.
void BM_StepRestingBodies(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    test::Harness h{PhysicsOptions()};
    Time::SetFixedDeltaTime(kDt);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("Body");
        go->transform()->SetPosition({float(i % 100) * 1.5f - 75, 0.25f, float(i / 100) * 1.5f - 75});
        go->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        bodies.push_back(go->AddComponent<Rigidbody>());
    }
    PhysicsSystem* physics = PhysicsSystem::Instance();
    for (int i = 0; i < 300; ++i) physics->Simulate(kDt);
    size_t asleep = 0;
    for (Rigidbody* b : bodies) asleep += b->IsSleeping() ? 1 : 0;
    for (auto _ : state) physics->Simulate(kDt);
    size_t asleepAfter = 0;
    for (Rigidbody* b : bodies) asleepAfter += b->IsSleeping() ? 1 : 0;
    state.counters["asleep"] = double(asleep);
    state.counters["asleepAfter"] = double(asleepAfter);
    state.SetComplexityN(n);
}
BENCHMARK(BM_StepRestingBodies)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_LoadUnloadBodies)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_LoadUnloadBodiesCold)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
