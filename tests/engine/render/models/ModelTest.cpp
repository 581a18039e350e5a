// Model assets: parsing and its errors, the built hierarchy and mesh, ragdoll limbs, and the
// project's own character models.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TestPaths.h"
#include "engine/animation/AnimationInstall.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsInstall.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelInstance.h"
#include "engine/render/RenderInstall.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/Resources.h"
#include "harness/Harness.h"

namespace engine {
namespace {

// Hips → Spine → Head, and Hips → Leg; the spine has no limb, so the head hangs on the hips.
constexpr const char* kFigure = R"({
  "bones": [
    {"name": "Hips", "position": [0, 1, 0], "limb": {"shape": "box", "size": [0.4, 0.3, 0.3], "mass": 4}},
    {"name": "Spine", "parent": "Hips", "position": [0, 0.3, 0]},
    {"name": "Head", "parent": "Spine", "position": [0, 0.3, 0], "limb": {"shape": "sphere", "size": 0.3}},
    {"name": "Leg", "parent": "Hips", "position": [0.1, -0.1, 0], "rotation": [0, 0, 10],
     "limb": {"shape": "capsule", "size": [0.15, 0.8, 0.15], "center": [0, -0.4, 0], "swing": 60}}
  ],
  "parts": [
    {"bone": "Hips", "shape": "box", "size": [0.4, 0.3, 0.3], "color": "#F6F7FB"},
    {"bone": "Spine", "shape": "capsule", "size": [0.3, 0.5, 0.3], "blendTo": "Head", "color": "#2D9CDB"},
    {"bone": "Head", "shape": "sphere", "size": 0.3, "offset": [0, 0.1, 0]},
    {"bone": "Leg", "shape": "cylinder", "size": [0.15, 0.8, 0.15], "offset": [0, -0.4, 0]},
    {"bone": "Leg", "shape": "cone", "size": [0.2, 0.1, 0.3], "offset": [0, -0.85, 0.05]}
  ]
})";

// The text must be valid JSON: nlohmann's parse throws on a syntax error before the model code
// runs. What ends up in err therefore comes from FromJson's checks of the description.
std::unique_ptr<Model> Parse(const char* json, std::string& err) {
    return Model::FromJson(nlohmann::json::parse(json), err);
}

// The install function runs later, after this function has returned, so physics is captured by
// value. Physics is off by default and switched on just for the ragdoll test.
test::HarnessOptions Options(bool physics = false) {
    test::HarnessOptions o;
    o.install = [physics](Engine& e) {
        InstallRender(e, RenderMode::Headless);
        InstallAnimation(e);
        if (physics) InstallPhysics(e);
    };
    return o;
}

TEST(Model, BuildsBonesAndAMeshWeightedToThem) {
    test::Harness h(Options());
    std::string err;
    auto model = Parse(kFigure, err);
    ASSERT_TRUE(model) << err;
    GameObject* go = InstantiateModel(model.get(), nullptr, "Figure");
    auto* instance = go->GetComponent<ModelInstance>();
    // The transforms follow the order of the JSON list: 0 Hips, 1 Spine, 2 Head, 3 Leg. Bone
    // weights and the ragdoll test use the same numbers.
    ASSERT_EQ(instance->boneTransforms().size(), 4u);
    Transform* head = go->transform()->Find("Hips/Spine/Head");
    ASSERT_TRUE(head);
    // Bone positions are relative to the parent, so the head is at 1 + 0.3 + 0.3 = 1.6.
    EXPECT_NEAR(head->position().y, 1.6f, 1e-5f);

    auto* skin = go->GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(skin);
    const Mesh* mesh = skin->sharedMesh();
    ASSERT_TRUE(mesh);
    // Weights and colours are per vertex and bind poses per bone; skinning needs these lists to
    // match in length.
    EXPECT_EQ(mesh->boneWeights().size(), size_t(mesh->vertexCount()));
    EXPECT_EQ(mesh->bindposes().size(), 4u);
    EXPECT_EQ(mesh->colors().size(), size_t(mesh->vertexCount()));
    // Every vertex is fully weighted; the blended capsule uses both its bones.
    bool blended = false;
    for (const BoneWeight& w : mesh->boneWeights()) {
        EXPECT_NEAR(w.weight[0] + w.weight[1] + w.weight[2] + w.weight[3], 1.0f, 1e-5f);
        // Both weights must be clearly above zero, so a vertex that belongs almost wholly to one
        // bone does not count as blended. Bones 1 and 2 are the Spine and the Head its capsule
        // blends to.
        if (w.weight[1] > 0.05f && w.weight[0] > 0.05f)
            blended = blended || (w.boneIndex[0] == 1 && w.boneIndex[1] == 2);
    }
    EXPECT_TRUE(blended);
    // In the rest pose the baked mesh is the rest mesh.
    Mesh baked;
    // Baking applies the bone transforms to the vertices. With the bones still in their rest pose,
    // these must cancel against the bind poses; a wrong bind pose would move the vertices.
    skin->BakeMesh(baked);
    ASSERT_EQ(baked.vertexCount(), mesh->vertexCount());
    // A sample of every 17th vertex is enough, since a wrong bone matrix shifts many vertices at
    // once.
    for (size_t i = 0; i < baked.vertices().size(); i += 17)
        EXPECT_NEAR((baked.vertices()[i] - mesh->vertices()[i]).magnitude(), 0.0f, 1e-4f);
    // The head (top at 1.6 + 0.1 + 0.15) and the foot (about 0.1) bound the mesh.
    EXPECT_NEAR(mesh->bounds().max().y, 1.85f, 1e-3f);
    EXPECT_LT(mesh->bounds().min().y, 0.2f);
    EXPECT_TRUE(skin->localBounds().Contains(mesh->bounds().max()));

    // Building again (a second Awake, a changed model) reuses the bones instead of doubling them.
    instance->Build();
    // The two children are the Spine and the Leg. Had the second Build made new bones, there would
    // be more here or a second Hips under the root.
    EXPECT_EQ(go->transform()->Find("Hips")->childCount(), 2);
    EXPECT_EQ(go->transform()->childCount(), 1);
}

TEST(Model, PropsGetOneRendererPerPart) {
    test::Harness h(Options());
    std::string err;
    // With skinned set to false, a part becomes an object under its bone, named after its place in
    // the parts list, so the lid, the second part, is Part1.
    auto model = Parse(R"({"skinned": false, "bones": [{"name": "Crate"}, {"name": "Lid", "parent": "Crate"}],
        "parts": [{"bone": "Crate", "shape": "box", "size": 1}, {"bone": "Lid", "shape": "box", "size": [1, 0.1, 1],
                   "offset": [0, 0.55, 0]}]})",
                       err);
    ASSERT_TRUE(model) << err;
    GameObject* go = InstantiateModel(model.get());
    EXPECT_FALSE(go->GetComponent<SkinnedMeshRenderer>());
    Transform* lidPart = go->transform()->Find("Crate/Lid/Part1");
    ASSERT_TRUE(lidPart);
    auto* filter = lidPart->gameObject()->GetComponent<MeshFilter>();
    ASSERT_TRUE(filter && filter->sharedMesh());
    // The part's offset is built into the mesh's vertices, which is why the bounds, and not a
    // transform, show the 0.55.
    EXPECT_NEAR(filter->sharedMesh()->bounds().center.y, 0.55f, 1e-5f);
    EXPECT_TRUE(lidPart->gameObject()->GetComponent<MeshRenderer>());
}

TEST(Model, BadDescriptionsAreRefusedNamingTheField) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The texts are valid JSON with one thing wrong, and the expected string is the path to it.
    // The first bone is the root and the later ones need a parent that comes before them. A name
    // with a slash is refused, as bones are looked up by paths such as Hips/Spine/Head.
    const Case cases[] = {
        {R"([])", "expected a model object"},
        {R"({"bones": []})", "bones:"},
        {R"({"bones": [{"name": "A", "parent": "B"}]})", "bones[0].parent"},
        {R"({"bones": [{"name": "A"}, {"name": "B"}]})", "bones[1].parent"},
        {R"({"bones": [{"name": "A"}, {"name": "A", "parent": "A"}]})", "bones[1].name"},
        {R"({"bones": [{"name": "A/B"}]})", "bones[0].name"},
        {R"({"bones": [{"name": "A", "position": [0, "x", 0]}]})", "bones[0].position"},
        {R"({"bones": [{"name": "A", "limb": {"shape": "cone"}}]})", "bones[0].limb.shape"},
        {R"({"bones": [{"name": "A", "limb": {"shape": "box", "mass": 0}}]})", "bones[0].limb.mass"},
        {R"({"bones": [{"name": "A"}], "parts": [{"bone": "B", "shape": "box"}]})", "parts[0].bone"},
        {R"({"bones": [{"name": "A"}], "parts": [{"bone": "A", "shape": "torus"}]})", "parts[0].shape"},
        {R"({"bones": [{"name": "A"}], "parts": [{"bone": "A", "shape": "box", "size": [1, 0, 1]}]})",
         "parts[0].size"},
        {R"({"bones": [{"name": "A"}], "parts": [{"bone": "A", "shape": "box", "color": "red"}]})",
         "parts[0].color"},
        {R"({"bones": [{"name": "A"}], "parts": [{"bone": "A", "shape": "box", "blendTo": "Z"}]})",
         "parts[0].blendTo"},
        {R"({"bones": [{"name": "A"}], "parts": {}})", "parts:"},
        {R"({"skinned": 1, "bones": [{"name": "A"}]})", "skinned"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_FALSE(Parse(c.json, err)) << c.json;
        // The path must appear in the message, so a description refused for a different reason
        // does not pass.
        EXPECT_NE(err.find(c.error), std::string::npos) << c.json << " gave: " << err;
    }
}

TEST(Model, BadFilesLoadAsNothingWithAnError) {
    test::HarnessOptions o = Options();
    // Points the resource paths at the fixtures instead of the project's assets, so
    // Models/Truncated is found there.
    o.assetsDir = LS_SOURCE_DIR "/tests/engine/render/models/fixtures";
    test::Harness h(o);
    struct Case {
        const char* path;
        const char* message;
    };
    // A null message means that just the null result is checked: the test makes no demand on what
    // is logged for a missing file.
    const Case cases[] = {{"Models/Truncated", "not valid JSON"},
                          {"Models/BadParent", "bones[1].parent: no earlier bone named 'Nowhere'"},
                          {"Models/Missing", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared per case, so an error logged for the previous file cannot satisfy this one.
        h.log().Clear();
        EXPECT_EQ(Resources::Load<Model>(c.path), nullptr);
        if (c.message) {
            EXPECT_TRUE(h.log().Contains(LogLevel::Error, c.message)) << c.message;
        }
    }
    // An instance of a model that failed to load builds nothing and keeps running.
    GameObject* go = InstantiateModel(nullptr, nullptr, "Empty");
    // Frames are run because the instance without a model must also get through its updates, not
    // just its creation.
    h.Step(2);
    EXPECT_EQ(go->transform()->childCount(), 0);
}

TEST(Ragdoll, OneBodyAndColliderPerLimbJoinedToTheLimbAbove) {
    test::Harness h(Options(/*physics=*/true));
    std::string err;
    auto model = Parse(kFigure, err);
    ASSERT_TRUE(model) << err;
    GameObject* go = InstantiateModel(model.get());
    // This is a reference to the instance's own list, so the object has to outlive its uses below.
    const auto& bones = go->GetComponent<ModelInstance>()->boneTransforms();
    RagdollParts parts = BuildRagdoll(*model, bones);
    // Hips, Head and Leg have a limb and the Spine has none, which makes three bodies from four
    // bones.
    ASSERT_EQ(parts.bodies.size(), 3u);
    EXPECT_EQ(parts.colliders.size(), 3u);
    ASSERT_EQ(parts.joints.size(), 2u);  // the topmost limb hangs free
    Rigidbody* hips = bones[0]->gameObject()->GetComponent<Rigidbody>();
    ASSERT_TRUE(hips);
    EXPECT_FLOAT_EQ(hips->mass(), 4.0f);
    EXPECT_FALSE(bones[1]->gameObject()->GetComponent<Rigidbody>()) << "the spine has no limb";
    // The head's parent bone has no body, so its joint skips the Spine and goes to the nearest
    // limb above, the Hips. The Leg joins its direct parent.
    for (CharacterJoint* j : parts.joints) EXPECT_EQ(j->connectedBody(), hips);
    EXPECT_FLOAT_EQ(bones[3]->gameObject()->GetComponent<CharacterJoint>()->swing1Limit().limit, 60.0f);
    // A kinematic body follows its transform instead of gravity, so the bodies can exist while
    // animation moves the bones.
    for (Rigidbody* b : parts.bodies) EXPECT_TRUE(b->isKinematic()) << "animated until switched";

    // Switched on, the limbs fall; a second set-up adds nothing.
    SetRagdollActive(parts, true);
    // Read before the steps so that the fall is measured from the rest height. Under a gravity of
    // 9.81, half a second of free fall is about 1.2 units, so 0.3 leaves a wide margin.
    const float before = bones[0]->position().y;
    h.StepSeconds(0.5);
    EXPECT_LT(bones[0]->position().y, before - 0.3f);
    // The bones already carry bodies, so a second call returns empty parts rather than stacking
    // new components on them.
    EXPECT_TRUE(BuildRagdoll(*model, bones).bodies.empty());

    // Bone lists that do not fit the model build nothing.
    EXPECT_TRUE(BuildRagdoll(*model, {bones[0]}).bodies.empty());
}

}  // namespace
}  // namespace engine
