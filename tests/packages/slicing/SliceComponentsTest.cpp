// The knife, the sliceable prop and the character slicer as the game uses them: what a cut
// does to the source and its pieces, refusals, dead flags, the knife's plane and when the
// sliced callback comes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SliceFixture.h"
#include "TestShapes.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/ModelInstance.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/Resources.h"
#include "packages/slicing/CharacterSlicer.h"
#include "packages/slicing/Knife.h"
#include "packages/slicing/MeshConversion.h"
#include "packages/slicing/Sliceable.h"

namespace slicing::test {
namespace {

using engine::GameObject;
using engine::Plane;
using engine::Vector3;

// Stands in for the game's component that holds pieces in place.
class Marker : public engine::Behaviour {
    LS_COMPONENT(Marker, Behaviour)
};

// A prop that refuses every cut.
class Stubborn : public Sliceable {
    LS_COMPONENT(Stubborn, Sliceable)
public:
    // An empty result is how a target refuses a cut; Slice then has to return with cut unset.
    std::optional<SliceData> PrepareSlice(const Plane&) override { return std::nullopt; }
};

// Writes trigger entries into a shared log.
class TriggerLog : public engine::Behaviour {
    LS_COMPONENT(TriggerLog, Behaviour)
public:
    // Borrowed from the test, which must set it before the first trigger entry and keep the vector
    // alive while steps run.
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(engine::Collider*) override { log->push_back("trigger"); }
};

// The object must have a Rigidbody, as the result of the lookup is used directly.
float MassOf(GameObject* go) {
    return go->GetComponent<engine::Rigidbody>()->mass();
}

using SliceableTest = SliceFixture;

TEST_F(SliceableTest, PiecesAreTreatedAndEverySliceableMarkedDead) {
    engine::ComponentRegistry::Get().Register<Marker>();
    // This setting is static and shared by all props, so the test clears it again at its end. The
    // type is given by name, which is why Marker is registered first.
    Sliceable::stayComponentType = "Marker";
    Sliceable* box = MakeCube<Sliceable>("Box");
    box->slicedAddStay = true;
    box->delayDestroyTime = 0.5f;
    auto* body = box->gameObject()->AddComponent<engine::Rigidbody>();
    // The source is kinematic on purpose: the pieces are checked below to be moved by physics all
    // the same.
    body->SetIsKinematic(true);
    body->SetMass(4);
    // The two children lie on opposite sides of the cut at x = 0.25: the gem at 0.4 on the
    // positive side, the label at -0.3 on the negative one. Only the gem has a rigid body, so only
    // it should be released to the root.
    GameObject* gem = GameObject::Create("Gem");
    gem->transform()->SetParent(box->transform(), false);
    gem->transform()->SetLocalPosition({0.4f, 0, 0});
    gem->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    GameObject* label = GameObject::Create("Label");
    label->transform()->SetParent(box->transform(), false);
    label->transform()->SetLocalPosition({-0.3f, 0, 0});
    int calls = 0;
    SliceResult seen;
    // The result is copied out so that it can be compared with the one Slice returns. The checks
    // inside the handler matter because they see the state at the moment of the call, not after
    // Slice has finished.
    box->onSliced.AddHandler([&](const SliceResult& r) {
        ++calls;
        seen = r;
        // Everything is in place by the time the handler runs.
        EXPECT_TRUE(box->isDead());
        EXPECT_TRUE(r.negative->GetComponent<Sliceable>()->isDead());
    });

    // The plane is normal * p + distance = 0, so a distance of -0.25 puts it at x = 0.25. The cube
    // reaches from -0.5 to 0.5, which leaves 0.75 of its volume on the negative side.
    const SliceResult r = box->Slice(Plane({1, 0, 0}, -0.25f));
    ASSERT_TRUE(r.cut);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen.negative.get(), r.negative.get());
    EXPECT_TRUE(box->isDead());
    EXPECT_FALSE(box->gameObject()->activeSelf());
    for (GameObject* piece : {r.negative.get(), r.positive.get()}) {
        SCOPED_TRACE(piece->name());
        EXPECT_TRUE(piece->GetComponent<Sliceable>()->isDead());
        EXPECT_TRUE(piece->GetComponent<Marker>());
        const auto* renderer = piece->GetComponent<engine::MeshRenderer>();
        // Slot 0 keeps the source's own material and slot 1 holds the one for the cut faces.
        ASSERT_EQ(renderer->sharedMaterials().size(), 2u);
        EXPECT_EQ(renderer->sharedMaterials()[0].get(), m_Outside);
        EXPECT_EQ(renderer->sharedMaterials()[1].get(), m_Inside);
        EXPECT_TRUE(piece->GetComponent<engine::MeshCollider>()->convex());
        // A piece may carry several box colliders; one trigger among them is enough.
        bool trigger = false;
        std::vector<engine::BoxCollider*> boxes;
        piece->GetComponents(boxes);
        for (auto* b : boxes) trigger |= b->isTrigger();
        EXPECT_TRUE(trigger);
        EXPECT_FALSE(piece->GetComponent<engine::Rigidbody>()->isKinematic());
    }
    // The source's mass, shared by volume: 3/4 below x = 0.25, 1/4 above.
    EXPECT_NEAR(MassOf(r.negative.get()), 3.0f, 1e-3f);
    EXPECT_NEAR(MassOf(r.positive.get()), 1.0f, 1e-3f);
    // Children go with the piece on their side; rigid bodies among them leave for the root.
    EXPECT_EQ(label->transform()->parent(), r.negative->transform());
    EXPECT_EQ(gem->transform()->parent(), nullptr);
    EXPECT_FALSE(gem->GetComponent<engine::Rigidbody>()->isKinematic());

    // The delay is 0.5 s, so 0.6 s is past it. The references turn false once their objects are
    // destroyed, while the gem, no longer a child of a piece, has to survive.
    h.StepSeconds(0.6);
    EXPECT_FALSE(r.negative);
    EXPECT_FALSE(r.positive);
    EXPECT_TRUE(engine::Ref<GameObject>(gem));
    Sliceable::stayComponentType.clear();
}

TEST_F(SliceableTest, RefusalsAndMissesChangeNothing) {
    struct Case {
        const char* name;
        Sliceable* target;
        Plane plane;
    };
    // The targets stand 3 units apart so that the unit cubes don't touch. The pointer is to the
    // base class; the refusal comes through the virtual PrepareSlice.
    Sliceable* refusing = MakeCube<Stubborn>("Refuses", {-3, 0, 0});
    Sliceable* uncuttable = MakeCube<Sliceable>("Uncuttable", {0, 0, 0});
    uncuttable->maxSliceCount = 0;
    Sliceable* missed = MakeCube<Sliceable>("Missed", {3, 0, 0});
    // The first two planes pass through the middle of their cubes, so only the refusal or the
    // limit can stop the cut. The third lies at x = 5, while its cube ends at 3.5.
    const Case cases[] = {
        {"prepare refuses", refusing, Plane({1, 0, 0}, Vector3{-3, 0, 0})},
        {"no cuts allowed", uncuttable, Plane({1, 0, 0}, 0)},
        {"plane misses", missed, Plane({1, 0, 0}, Vector3{5, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        c.target->onSliced.AddHandler([&](const SliceResult&) { ++calls; });
        const SliceResult r = c.target->Slice(c.plane);
        EXPECT_FALSE(r.cut);
        EXPECT_FALSE(r.negative);
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(c.target->isDead());
        EXPECT_TRUE(c.target->gameObject()->activeSelf());
    }
}

// The count goes from 0 on the box to 1 on the halves and 2 on the quarters. With a limit of 2 the
// third cut is refused. Pieces are marked dead as soon as they are made, yet can still be cut, so
// the dead flag must not block Slice.
TEST_F(SliceableTest, PiecesAreCutAgainUntilTheCountIsReached) {
    Sliceable* box = MakeCube<Sliceable>("Box");
    box->maxSliceCount = 2;
    const SliceResult first = box->Slice(Plane({1, 0, 0}, 0));
    ASSERT_TRUE(first.cut);
    auto* half = first.positive->GetComponent<Sliceable>();
    EXPECT_EQ(half->sliceCount(), 1);
    // No step runs between the cuts, so the half still lies where the box was and y = 0 goes
    // through its middle.
    const SliceResult second = half->Slice(Plane({0, 1, 0}, 0));
    ASSERT_TRUE(second.cut);
    // The caps of the second cut join the first's sub-mesh: still two materials.
    EXPECT_EQ(second.negative->GetComponent<engine::MeshRenderer>()->sharedMaterials().size(), 2u);
    EXPECT_EQ(second.negative->GetComponent<engine::MeshFilter>()->sharedMesh()->subMeshCount(), 2);
    auto* quarter = second.negative->GetComponent<Sliceable>();
    EXPECT_EQ(quarter->sliceCount(), 2);
    EXPECT_FALSE(quarter->Slice(Plane({0, 0, 1}, 0)).cut);
    // Two cuts through the centre at right angles leave a quarter of the cube. Comparing volumes
    // also shows that the caps close the mesh, since an open one would give a wrong signed volume.
    const double whole = SignedVolume(GeometryFromMesh(*m_Cube));
    const double part =
        SignedVolume(GeometryFromMesh(*second.negative->GetComponent<engine::MeshFilter>()->sharedMesh()));
    EXPECT_NEAR(part, whole / 4, 1e-5);
}

// A piece cut again leaves pieces that must go too: a character's pieces get their time from
// the game's handler on the first cut only, so theirs go with the first ones; a prop gives
// each piece its own delay.
TEST_F(SliceableTest, PiecesOfPiecesAreDestroyedInTime) {
    struct Case {
        const char* name;
        bool character;
        double recutPiecesAliveAt, recutPiecesGoneBy;  // seconds after the first cut
    };
    // The first cut is at 0 s, the second at about 0.5 and the third at about 0.7. The character's
    // pieces all go at 1 s, so they are checked at 0.9 and 1.1. The prop's later pieces live 1 s
    // from their own cut, until about 1.5 and 1.7, so they are checked at 1.4 and 1.8.
    const Case cases[] = {
        {"character", true, 0.9, 1.1},
        {"prop", false, 1.4, 1.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SliceTarget* target = nullptr;
        if (c.character) {
            target = MakeCube<CharacterSlicer>("Body");
            // Plays the part of the game's handler: it sets a time only for the two pieces of the
            // cut it is told about.
            target->onSliced.AddHandler([](const SliceResult& r) {
                for (const auto& piece : {r.negative, r.positive})
                    SliceTarget::DestroyPieceAfter(piece.get(), 1);
            });
        } else {
            auto* prop = MakeCube<Sliceable>("Prop");
            prop->delayDestroyTime = 1;
            target = prop;
        }
        const double start = engine::Time::timeAsDouble();
        // Times count from the first cut. The loop runs whole steps until the time is reached, so
        // it can overshoot by up to one step, which the margins in the table allow for.
        auto stepTo = [&](double t) {
            while (engine::Time::timeAsDouble() - start < t) h.Step();
        };
        const SliceResult first = target->Slice(Plane({1, 0, 0}, 0));
        ASSERT_TRUE(first.cut);
        stepTo(0.5);
        // The pieces fall meanwhile: each cut goes through the middle of what it cuts.
        auto cutThrough = [](const engine::Ref<GameObject>& piece, Vector3 normal) {
            const Vector3 centre = piece->GetComponent<engine::Renderer>()->bounds().center;
            return piece->GetComponent<SliceTarget>()->Slice(Plane(normal, centre));
        };
        const SliceResult second = cutThrough(first.positive, {0, 1, 0});
        ASSERT_TRUE(second.cut);
        stepTo(0.7);
        const SliceResult third = cutThrough(second.positive, {0, 0, 1});
        ASSERT_TRUE(third.cut);
        // These are the pieces that were not cut further. The positive piece of the second cut is
        // left out because it was itself the source of the third.
        const std::vector<engine::Ref<GameObject>> later = {second.negative, third.negative, third.positive};
        stepTo(c.recutPiecesAliveAt);
        for (const auto& piece : later) EXPECT_TRUE(piece) << "gone too early";
        stepTo(c.recutPiecesGoneBy);
        EXPECT_FALSE(first.negative);
        for (const auto& piece : later) EXPECT_FALSE(piece) << "outlived its time";
        // Both cases build their target at the origin, so the old source is removed at once before
        // the next one is made.
        engine::Object::DestroyImmediate(target->gameObject());
    }
}

// A piece lies and is hit where it is drawn: its convex collider reaches out as far as its mesh
// in every direction, within a hair of the piece's size, or round pieces sink into the ground.
// Flat pieces still get only a handful of hull points.
TEST_F(SliceableTest, APiecesHullReachesAsFarAsItsMesh) {
    struct Case {
        const char* name;
        MeshGeometry shape;
        // Only the shapes with flat faces have a bound; round ones may need many hull points.
        size_t maxPoints;  // 0: no bound
    };
    const Case cases[] = {
        {"box", Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}), 16},
        {"sphere", Sphere(0.5f, 24, 16), 0},
        {"torus", Torus(0.5f, 0.15f, 24, 12), 0},
        {"L-block", LBlock(), 16},
    };
    // A fixed seed gives the same directions on every run, and all shapes are measured with the
    // same set.
    engine::RandomStream random(7);
    std::vector<Vector3> directions;
    for (int i = 0; i < 400; ++i) directions.push_back(random.onUnitSphere());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sliceable* target = MakeCube<Sliceable>(c.name);
        // Each shape gets a mesh of its own; writing into the fixture's shared cube would change
        // every other object that uses it.
        auto* mesh = engine::Engine::Get().CreateAsset<engine::Mesh>();
        GeometryToMesh(c.shape, *mesh);
        target->GetComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
        // The plane is tilted and off centre, so the cut lines up with no face or axis of the
        // shapes and the two pieces differ.
        const SliceResult r =
            target->Slice(Plane(Vector3{0.3f, 1, 0.2f}.normalized(), Vector3{0.05f, 0.1f, 0}));
        ASSERT_TRUE(r.cut);
        for (const auto& piece : {r.negative, r.positive}) {
            const auto& drawn = piece->GetComponent<engine::MeshFilter>()->sharedMesh()->vertices();
            const auto& hull = piece->GetComponent<engine::MeshCollider>()->sharedMesh()->vertices();
            // Starts at the first vertex with no size; starting from a default box could pull in
            // the origin and make the tolerance too generous.
            engine::Bounds box(drawn[0], Vector3::zero);
            for (const Vector3& v : drawn) box.Encapsulate(v);
            float worst = 0;
            // For each direction, compares the farthest drawn vertex with the farthest hull
            // vertex. If the mesh reaches 0.50 and the hull 0.49, the shortfall is 0.01. Only the
            // largest shortfall is kept; a hull that reaches farther than the mesh gives a
            // negative value and doesn't count.
            for (const Vector3& d : directions) {
                float far = -1e9f, reach = -1e9f;
                for (const Vector3& v : drawn) far = std::max(far, Vector3::Dot(d, v));
                for (const Vector3& v : hull) reach = std::max(reach, Vector3::Dot(d, v));
                worst = std::max(worst, far - reach);
            }
            // The limit is 1.5 % of the bounding box's diagonal: for a whole unit cube, with a
            // diagonal of 1.73, about 0.026.
            EXPECT_LT(worst, 0.015f * box.size().magnitude()) << piece->name();
            if (c.maxPoints) {
                EXPECT_LE(hull.size(), c.maxPoints) << piece->name();
            }
        }
        engine::Object::DestroyImmediate(target->gameObject());
    }
}

// The first Invoke adds "ab" and the second only "c". Had SetHandler appended instead of
// replacing, the text would be "ababc".
TEST(SliceEventTest, AddsHandlersInOrderAndReplacesThemAll) {
    SliceEvent e;
    std::string calls;
    e.AddHandler([&](const SliceResult&) { calls += "a"; });
    e.AddHandler([&](const SliceResult&) { calls += "b"; });
    e.Invoke({});
    e.SetHandler([&](const SliceResult&) { calls += "c"; });
    e.Invoke({});
    EXPECT_EQ(calls, "abc");
    EXPECT_EQ(e.size(), 1u);
}

using KnifeTest = SliceFixture;

// The plane contains the blade (in the world) and the way the knife moved between steps.
TEST_F(KnifeTest, PlaneContainsTheBladeAndTheMotion) {
    struct Case {
        Vector3 euler, blade, from, to;
    };
    // In every case the blade and the motion point in different directions, as two parallel ones
    // would not fix a plane. The rotated knives show that the blade direction is turned into world
    // space first.
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 1, 0}},
        {{0, 0, 45}, {1, 0, 0}, {0, 0, 0}, {0.5f, 0, 1}},
        {{30, 60, 0}, {0, 1, 0}, {1, 1, 1}, {1, 1.2f, 0.3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler << " " << c.blade);
        GameObject* go = GameObject::Create("Knife");
        go->transform()->SetEulerAngles(c.euler);
        auto* knife = go->AddComponent<Knife>();
        knife->bladeDirection = c.blade;
        // Called before the steps, as the game does at the start of a swing.
        knife->BeginNewSlice();
        go->transform()->SetPosition(c.from);
        h.Step();
        go->transform()->SetPosition(c.to);
        h.Step();
        // Motion is the move between the last two steps: the first step sees the knife at its
        // start and the second at its end, so both are needed before the plane is asked for.
        EXPECT_LT((knife->motion() - (c.to - c.from)).magnitude(), 1e-5f);
        // The contact is moved off the knife's position, so a plane drawn through the knife
        // instead of the contact would fail the distance check.
        const Vector3 contact = c.to + Vector3{0.1f, -0.2f, 0.3f};
        const Plane p = knife->CutPlane(contact);
        EXPECT_NEAR(Vector3::Dot(p.normal, knife->worldBladeDirection()), 0, 1e-5f);
        EXPECT_NEAR(Vector3::Dot(p.normal, (c.to - c.from).normalized()), 0, 1e-5f);
        EXPECT_NEAR(p.GetDistanceToPoint(contact), 0, 1e-5f);
        // Standing still, the knife's forward direction takes the motion's place.
        h.Step();
        // The knife didn't move during the last step, so its motion is zero and can't give a
        // direction for the plane.
        const Plane still = knife->CutPlane(contact);
        EXPECT_NEAR(Vector3::Dot(still.normal, knife->worldBladeDirection()), 0, 1e-5f);
        EXPECT_NEAR(Vector3::Dot(still.normal, go->transform()->forward()), 0, 1e-5f);
        engine::Object::DestroyImmediate(go);
    }
}

// The box carries both a trigger log and a sliced handler writing to one list, so the order of the
// entries shows whether the cut waited for the trigger callbacks.
TEST_F(KnifeTest, CutsWhatItEntersOnceAfterTheStepsTriggerCallbacks) {
    std::vector<std::string> log;
    Sliceable* box = MakeCube<Sliceable>("Box");
    box->gameObject()->AddComponent<TriggerLog>()->log = &log;
    box->onSliced.AddHandler([&](const SliceResult& r) {
        log.push_back("sliced");
        // Motion straight down, blade along x: the cut is the plane z = 0 through the contact.
        EXPECT_NEAR(std::abs(r.plane.normal.z), 1, 1e-4f);
        EXPECT_NEAR(r.plane.distance, 0, 1e-4f);
        // The centres of the two halves must lie on the sides their names promise: negative behind
        // the plane, positive in front of it.
        const Vector3 n = r.negative->GetComponent<engine::MeshRenderer>()->bounds().center;
        const Vector3 p = r.positive->GetComponent<engine::MeshRenderer>()->bounds().center;
        EXPECT_LT(r.plane.GetDistanceToPoint(n), 0);
        EXPECT_GT(r.plane.GetDistanceToPoint(p), 0);
    });
    GameObject* blade = GameObject::Create("Blade");
    blade->transform()->SetPosition({0, 1.2f, 0});
    auto* trigger = blade->AddComponent<engine::BoxCollider>();
    // Three units long in x, so the blade sticks out on both sides of the unit cube, and thin in
    // the other two directions.
    trigger->SetSize({3, 0.05f, 0.05f});
    trigger->SetIsTrigger(true);
    blade->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* knife = blade->AddComponent<Knife>();
    knife->BeginNewSlice();
    // The blade sinks 0.2 per step from y = 1.2. At 0.6 its lower edge is still above the box's
    // top at 0.5; at 0.4, on the fifth pass, it is inside. It goes on down to -1, below where the
    // box stood, and still only one cut may be logged.
    for (int i = 0; i < 12; ++i) {
        blade->transform()->SetPosition({0, 1.2f - 0.2f * float(i), 0});
        h.Step();
    }
    // Stops the test before an empty log is indexed below.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "trigger");
    EXPECT_EQ(std::count(log.begin(), log.end(), "sliced"), 1);
    EXPECT_EQ(log.back(), "sliced");
    EXPECT_TRUE(box->isDead());
}

using CharacterSlicerTest = SliceFixture;

TEST_F(CharacterSlicerTest, CutsThePosedCharacterIntoPhysicalPieces) {
    // The body hangs under a holder so that the test can check where the pieces go: beside the
    // body, not under it, where they would be inactive with it.
    GameObject* holder = GameObject::Create("Enemy");
    GameObject* body = engine::InstantiateModel(engine::Resources::Load<engine::Model>("Models/Player"),
                                                holder->transform(), "Body");
    auto* slicer = body->AddComponent<CharacterSlicer>();
    // The fixture makes its materials only in MakeCube, which this test doesn't use, so the inside
    // material is made here.
    m_Inside = engine::Engine::Get().CreateAsset<engine::Material>();
    slicer->insideMaterial = m_Inside;
    int ragdolls = 0, bleeds = 0, calls = 0;
    // Both callbacks are counted because they must come once for each piece, so one cut gives two
    // of each.
    slicer->ragdoll = [&](GameObject*) { ++ragdolls; };
    slicer->bleeding = [&](GameObject*) { ++bleeds; };
    slicer->onSliced.AddHandler([&](const SliceResult& r) {
        ++calls;
        EXPECT_TRUE(slicer->IsDead());
        EXPECT_TRUE(r.positive->GetComponent<CharacterSlicer>()->IsDead());
    });
    h.Step();
    // A slightly tilted plane through the point one unit above the ground. Its normal points
    // mostly up, which makes the legs the negative piece and the upper body the positive one.
    const SliceResult r = slicer->Slice(Plane(Vector3{0.2f, 1, 0}.normalized(), Vector3{0, 1.0f, 0}));
    ASSERT_TRUE(r.cut);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ragdolls, 2);
    EXPECT_EQ(bleeds, 2);
    EXPECT_FALSE(body->activeSelf());
    for (GameObject* piece : {r.negative.get(), r.positive.get()}) {
        SCOPED_TRACE(piece->name());
        EXPECT_EQ(piece->transform()->parent(), holder->transform());
        EXPECT_TRUE(piece->GetComponent<CharacterSlicer>()->IsDead());
        const auto* skin = piece->GetComponent<engine::SkinnedMeshRenderer>();
        ASSERT_TRUE(skin);
        // More than 100 indices means over 33 triangles, so neither piece is just a sliver or a
        // bare cap.
        EXPECT_GT(skin->sharedMesh()->indexCount(), 100u);
        // The cut faces come last, after however many materials the model has.
        EXPECT_EQ(skin->sharedMaterials().back().get(), m_Inside);
        EXPECT_TRUE(piece->GetComponent<engine::MeshCollider>()->convex());
        EXPECT_GT(MassOf(piece), 0.0f);
    }
    // The legs' piece lies below the waist, the rest above.
    EXPECT_LT(r.negative->GetComponent<engine::Renderer>()->bounds().center.y, 1.0f);
    EXPECT_GT(r.positive->GetComponent<engine::Renderer>()->bounds().center.y, 1.0f);
    // A piece is cut again from what its skinned renderer draws.
    const SliceResult again = r.positive->GetComponent<CharacterSlicer>()->Slice(Plane({1, 0, 0}, 0));
    EXPECT_TRUE(again.cut);
}

}  // namespace
}  // namespace slicing::test
