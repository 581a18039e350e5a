// SkinnedMeshRenderer: the posed mesh follows its bones, bounds follow the pose, and vertices
// are posed only for a camera that draws them.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderInstall.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "harness/Harness.h"
#include "harness/OffscreenFixture.h"

namespace engine {
namespace {

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Character object (moved and scaled, so that object space differs from world space) with two
// bones: Upper at the object's origin and Lower one unit above it. Vertex 0 belongs to Upper,
// vertex 1 to Lower, vertex 2 is shared half and half.
struct TwoBoneRig {
    GameObject* root = nullptr;
    Transform* upper = nullptr;
    Transform* lower = nullptr;
    SkinnedMeshRenderer* skin = nullptr;
    Mesh mesh;

    TwoBoneRig() {
        root = GameObject::Create("Figure");
        root->transform()->SetPosition({5, 0, -2});
        root->transform()->SetLocalScale({2, 2, 2});
        upper = GameObject::Create("Upper")->transform();
        upper->SetParent(root->transform(), false);
        lower = GameObject::Create("Lower")->transform();
        lower->SetParent(upper, false);
        lower->SetLocalPosition({0, 1, 0});

        const Vector3 v[] = {{0.5f, 0.5f, 0}, {0.5f, 1.5f, 0}, {0.5f, 1.0f, 0}};
        const Vector3 n[] = {Vector3::right, Vector3::right, Vector3::right};
        mesh.SetVertices(v);
        mesh.SetNormals(n);
        const int tri[] = {0, 1, 2};
        mesh.SetTriangles(tri);
        BoneWeight w[3];
        w[0].boneIndex[0] = 0, w[0].weight[0] = 1;
        w[1].boneIndex[0] = 1, w[1].weight[0] = 1;
        w[2].boneIndex[0] = 0, w[2].weight[0] = 0.5f, w[2].boneIndex[1] = 1, w[2].weight[1] = 0.5f;
        mesh.SetBoneWeights(w);
        // Rest poses in the object's space: Upper at the origin, Lower at y = 1.
        const Matrix4x4 bind[] = {Matrix4x4::identity, Matrix4x4::Translate({0, -1, 0})};
        mesh.SetBindposes(bind);

        skin = root->AddComponent<SkinnedMeshRenderer>();
        skin->SetSharedMesh(&mesh);
        skin->SetBones({upper, lower});
    }

    // Where a rest-mesh point rides with one bone, in the object's space.
    Vector3 Follow(Transform* bone, Vector3 restPoint, Vector3 boneRest) const {
        return root->transform()->InverseTransformPoint(bone->TransformPoint(restPoint - boneRest));
    }

    // The baked mesh holds the bones' current pose, vertex by vertex.
    void ExpectBakedPose() {
        Mesh baked;
        skin->BakeMesh(baked);
        ASSERT_EQ(baked.vertexCount(), 3);
        ExpectNear(baked.vertices()[0], Follow(upper, {0.5f, 0.5f, 0}, {0, 0, 0}),
                   "vertex on the upper bone");
        ExpectNear(baked.vertices()[1], Follow(lower, {0.5f, 1.5f, 0}, {0, 1, 0}),
                   "vertex on the lower bone");
        // Linear blending: halfway between where each bone alone would carry the shared vertex.
        const Vector3 sharedByUpper = Follow(upper, {0.5f, 1, 0}, {0, 0, 0});
        const Vector3 sharedByLower = Follow(lower, {0.5f, 1, 0}, {0, 1, 0});
        ExpectNear(baked.vertices()[2], (sharedByUpper + sharedByLower) * 0.5f, "shared vertex");
        // Normals turn with the bone and stay unit length.
        const Vector3 normal =
            root->transform()->InverseTransformDirection(lower->TransformDirection(Vector3::right));
        ExpectNear(baked.normals()[1], normal, "normal on the lower bone");
        EXPECT_EQ(baked.triangles(), (std::vector<int>{0, 1, 2}));
        EXPECT_TRUE(baked.boneWeights().empty()) << "a baked mesh is static";
    }
};

// A camera looking at the rig (at x = 5) from in front.
Camera* MakeCamera() {
    GameObject* go = GameObject::Create("Camera");
    go->transform()->SetPosition({5, 1, -10});
    return go->AddComponent<Camera>();
}

TEST(Skinning, BakedVerticesFollowTheirBonesAndBlendBetween) {
    test::Harness h({.install = [](Engine&) { RegisterRenderTypes(); }});
    struct Pose {
        const char* name;
        Vector3 upperEuler;
        Vector3 lowerEuler;
        Vector3 upperMove;
    };
    const Pose poses[] = {
        {"rest", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"elbow bent 90 degrees", {0, 0, 0}, {0, 0, 90}, {0, 0, 0}},
        {"whole arm turned and moved", {0, 45, 30}, {20, 0, -60}, {0.3f, -0.2f, 1}},
    };
    for (const Pose& p : poses) {
        SCOPED_TRACE(p.name);
        TwoBoneRig rig;
        rig.upper->SetLocalEulerAngles(p.upperEuler);
        rig.upper->SetLocalPosition(p.upperMove);
        rig.lower->SetLocalEulerAngles(p.lowerEuler);
        rig.ExpectBakedPose();
    }
}

TEST(Skinning, HeadlessFramesPoseNothingYetABakeIsExact) {
    test::Harness h({.install = [](Engine& e) { InstallRender(e, RenderMode::Recording); }});
    TwoBoneRig rig;
    MakeCamera();
    for (float elbow : {0.0f, 35.0f, 90.0f}) {
        SCOPED_TRACE(elbow);
        rig.lower->SetLocalEulerAngles({0, 0, elbow});
        rig.upper->SetLocalPosition({0.1f * elbow / 90, 0, 0});
        h.Step(2);
        // The null device still counts the draw of the character in view...
        bool drawn = false;
        for (const DrawCall& d : RenderSystem::Get()->device().frameDraws())
            drawn |= d.mesh && d.mesh->vertexCount() == 3;
        EXPECT_TRUE(drawn);
        // ...but no vertex was posed for it, and a bake is the pose all the same.
        EXPECT_EQ(rig.skin->skinCountInternal(), 0);
        rig.ExpectBakedPose();
    }
}

class SkinningOffscreen : public test::OffscreenFixture {};

TEST_F(SkinningOffscreen, PosesOnlyWhatACameraDrawsAndOnlyWhenThePoseMoves) {
    TwoBoneRig rig;
    Camera* camera = MakeCamera();
    m_Harness->Step();
    EXPECT_EQ(rig.skin->skinCountInternal(), 1) << "seen: posed";
    m_Harness->Step(3);
    EXPECT_EQ(rig.skin->skinCountInternal(), 1) << "a pose that stays is not posed again";
    rig.lower->SetLocalEulerAngles({0, 0, 45});
    m_Harness->Step();
    EXPECT_EQ(rig.skin->skinCountInternal(), 2) << "a moved bone is posed again";
    rig.ExpectBakedPose();

    // Turned away: culled by its set bounds, not posed, however the bones move.
    camera->transform()->SetEulerAngles({0, 180, 0});
    rig.lower->SetLocalEulerAngles({0, 0, 80});
    m_Harness->Step(2);
    EXPECT_EQ(rig.skin->skinCountInternal(), 2);
    // Unless asked to keep its bounds on the pose.
    rig.skin->updateWhenOffscreen = true;
    m_Harness->Step();
    EXPECT_EQ(rig.skin->skinCountInternal(), 3);
    rig.ExpectBakedPose();
}

TEST(Skinning, BrokenBoneDataKeepsTheRestPose) {
    test::Harness h({.install = [](Engine&) { RegisterRenderTypes(); }});
    TwoBoneRig rig;
    rig.lower->SetLocalEulerAngles({0, 0, 90});
    // The lower bone is destroyed: its vertex stays where the rest mesh has it.
    Object::DestroyImmediate(rig.lower->gameObject());
    Mesh baked;
    rig.skin->BakeMesh(baked);
    ASSERT_EQ(baked.vertexCount(), 3);
    ExpectNear(baked.vertices()[1], {0.5f, 1.5f, 0}, "vertex of a missing bone");

    // Weights naming bones that do not exist, or none at all, leave vertices at rest too.
    BoneWeight bad[3];
    bad[0].boneIndex[0] = 7, bad[0].weight[0] = 1;
    bad[1].boneIndex[0] = -1, bad[1].weight[0] = 1;
    rig.mesh.SetBoneWeights(bad);
    rig.skin->BakeMesh(baked);
    for (int i = 0; i < 3; ++i)
        ExpectNear(baked.vertices()[size_t(i)], rig.mesh.vertices()[size_t(i)], "bad weight");

    // A renderer without a mesh bakes an empty mesh.
    rig.skin->SetSharedMesh(nullptr);
    rig.skin->BakeMesh(baked);
    EXPECT_EQ(baked.vertexCount(), 0);
}

TEST(Skinning, BoundsFollowThePoseOnlyWhenUpdatedOffscreen) {
    test::Harness h({.install = [](Engine&) { RegisterRenderTypes(); }});
    for (bool updateWhenOffscreen : {false, true}) {
        SCOPED_TRACE(updateWhenOffscreen ? "updated offscreen" : "fixed bounds");
        TwoBoneRig rig;
        rig.skin->updateWhenOffscreen = updateWhenOffscreen;
        const Bounds rest = rig.skin->localBounds();
        ExpectNear(rest.center, rig.mesh.bounds().center, "bounds of the rest mesh");
        // The arm is pulled far to the side.
        rig.upper->SetLocalPosition({10, 0, 0});
        h.Step();
        const Bounds world = rig.skin->bounds();
        const Vector3 tip =
            rig.root->transform()->TransformPoint(rig.Follow(rig.lower, {0.5f, 1.5f, 0}, {0, 1, 0}));
        const bool contains = world.Contains(tip);
        EXPECT_EQ(contains, updateWhenOffscreen);
        if (updateWhenOffscreen) {
            EXPECT_NEAR(rig.skin->localBounds().center.x, 10.5f, 1e-4f);
        }
    }
}

}  // namespace
}  // namespace engine
