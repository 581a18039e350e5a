/*
 * Checks how Transform computes world and local poses through parents, how reparenting keeps one
 * or the other, and how path, sibling and component lookups walk the hierarchy. Each test builds a
 * few objects with GameObject::Create while the fixture's Harness is alive, writes through one
 * accessor and reads back through others. Poses are compared with a tolerance, because rotations
 * go through float quaternions.
 */
#include <gtest/gtest.h>

#include "harness/Harness.h"

using namespace engine;
using namespace engine::test;

namespace {

struct Marker : Behaviour {
    LS_COMPONENT(Marker, Behaviour)
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class Transforms : public ::testing::Test {
protected:
    Harness h;
};

TEST_F(Transforms, WorldPoseThroughParentsAndBack) {
    Transform* p = GameObject::Create("P")->transform();
    Transform* c = GameObject::Create("C")->transform();
    c->SetParent(p, false);
    p->SetPosition({10, 0, 0});
    p->SetRotation(Quaternion::Euler(0, 90, 0));
    p->SetLocalScale({2, 2, 2});
    // Scale, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), turns into (2, 0, 0)
    // and moves to (12, 0, 0).
    c->SetLocalPosition({0, 0, 1});
    // Left-handed: yaw +90 turns forward (+Z) into right (+X).
    ExpectNear(c->position(), {12, 0, 0});
    ExpectNear(c->forward(), {1, 0, 0});
    ExpectNear(p->InverseTransformPoint(c->position()), {0, 0, 1});
    ExpectNear(p->TransformDirection({0, 0, 1}), {1, 0, 0});
    // Only this call applies the parent's scale, so the length becomes 2, while TransformDirection
    // above keeps length 1.
    ExpectNear(p->TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(c->lossyScale(), {2, 2, 2});
    uint64_t v = c->changeVersion();
    p->SetPosition({0, 0, 0});
    EXPECT_GT(c->changeVersion(), v);  // a parent's move changes the child's world pose
}

TEST_F(Transforms, SetParentKeepsWorldPoseOrLocalValues) {
    Transform* p = GameObject::Create("P")->transform();
    p->SetPositionAndRotation({0, 5, 0}, Quaternion::Euler(0, 0, 90));
    Transform* a = GameObject::Create("A")->transform();
    a->SetPosition({1, 1, 1});
    a->SetParent(p, true);
    ExpectNear(a->position(), {1, 1, 1});
    Transform* b = GameObject::Create("B")->transform();
    b->SetPosition({1, 1, 1});
    // With false the local values stay and the world pose changes: (1, 1, 1) turned by 90 degrees
    // about Z is (-1, 1, 1), and the parent's offset lifts y to 6.
    b->SetParent(p, false);
    ExpectNear(b->localPosition(), {1, 1, 1});
    EXPECT_NE(b->position().y, 1.0f);
    a->SetParent(nullptr, true);
    ExpectNear(a->position(), {1, 1, 1});
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(Transforms, HierarchyFindSiblingsAndCycles) {
    Transform* root = GameObject::Create("Root")->transform();
    Transform* body = GameObject::Create("Body")->transform();
    Transform* arm = GameObject::Create("Arm")->transform();
    Transform* leg = GameObject::Create("Leg")->transform();
    body->SetParent(root);
    arm->SetParent(body);
    leg->SetParent(body);
    EXPECT_EQ(root->Find("Body/Arm"), arm);
    EXPECT_EQ(root->Find("Body/Nope"), nullptr);
    EXPECT_EQ(arm->GetSiblingIndex(), 0);
    // Moves leg in front of arm, which was attached first and so had index 0.
    leg->SetSiblingIndex(0);
    EXPECT_EQ(body->GetChild(0), leg);
    EXPECT_EQ(arm->GetPath(), "Root/Body/Arm");
    {
        // The capture must exist before SetParent runs, since the refusal is reported through the
        // log and the parent stays null.
        LogCapture log;
        root->SetParent(arm);  // would make a cycle
        EXPECT_TRUE(log.Contains(LogLevel::Error, "descendant"));
    }
    EXPECT_EQ(root->parent(), nullptr);
}

TEST_F(Transforms, LookAtAndEulerAngles) {
    Transform* t = GameObject::Create("T")->transform();
    t->SetPosition({0, 0, 0});
    t->LookAt(Vector3{0, 0, -5});
    ExpectNear(t->forward(), {0, 0, -1});
    ExpectNear(t->eulerAngles(), {0, 180, 0}, 1e-3f);
    t->SetEulerAngles({90, 0, 0});
    ExpectNear(t->forward(), {0, -1, 0});  // pitch down
}

TEST_F(Transforms, ComponentLookupsFollowTheHierarchyAndActiveState) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->transform()->SetParent(root->transform());
    b->transform()->SetParent(a->transform());
    auto* mb = b->AddComponent<Marker>();
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), mb);
    EXPECT_EQ(b->GetComponentInParent<Transform>(), b->transform());
    EXPECT_EQ(b->GetComponentInParent<Marker>(), mb);
    // This makes b inactive through its parent, so the default search skips the Marker until
    // inactive objects are asked for.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), mb);
    // A search by base type finds the derived Marker, and the three Transforms do not count as
    // Behaviour.
    EXPECT_EQ(root->GetComponentsInChildren<Behaviour>(true).size(), 1u);
}

}  // namespace
