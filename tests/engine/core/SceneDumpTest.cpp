// The live scene dump: every live scene in order with its objects depth first, their flags,
// layer, tag and world position, and each component's declared fields with references written
// as object paths.
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/serialize/SceneDump.h"
#include "harness/Harness.h"

namespace engine {
namespace {

// Returns a pointer into the JSON passed in, so that must outlive the result. The first object
// with the path wins, and null means none has it.
const nlohmann::json* Find(const nlohmann::json& scene, const std::string& path) {
    for (const auto& o : scene["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

TEST(SceneDump, ObjectsFlagsPositionsAndFieldsAsTheyAreThisFrame) {
    test::Harness h;
    GameObject* root = GameObject::Create("Root");
    root->transform()->SetPosition({1, 2, 3});
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(root->transform(), false);
    // The root is neither turned nor scaled, so the world position expected below is (1, 2, 3) +
    // (0, 0, 5) = (1, 2, 8).
    child->transform()->SetLocalPosition({0, 0, 5});
    child->SetLayer(30);  // unnamed: written as its number
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->transform()->SetParent(child->transform(), false);
    auto* probe = root->AddComponent<test::Probe>();
    probe->value = 7;
    probe->target = hidden;
    // The probe's target is inactive itself and sits under an inactive root, yet the dump must
    // still list it and write its path.
    hidden->SetActive(false);
    root->SetActive(false);
    GameObject* kept = GameObject::Create("Kept");
    Object::DontDestroyOnLoad(kept);
    h.Step(2);

    const nlohmann::json dump = DumpLiveScenes();
    // Asserted because back() and [0] are used next and must be two different scenes.
    ASSERT_GE(dump["scenes"].size(), 2u);
    EXPECT_EQ(dump["scenes"].back()["name"], "DontDestroyOnLoad") << "the persistent scene comes last";
    EXPECT_NE(Find(dump["scenes"].back(), "Kept"), nullptr);
    const nlohmann::json& scene = dump["scenes"][0];

    const auto* r = Find(scene, "Root");
    const auto* c = Find(scene, "Root/Child");
    const auto* x = Find(scene, "Root/Child/Hidden");
    // The three pointers are dereferenced from here on, so a missing object ends the test and
    // prints the scene.
    ASSERT_TRUE(r && c && x) << scene.dump(1);
    EXPECT_EQ((*r)["active"], false);
    // The child's own flag stays true. Only the combined flag on the next line reflects the
    // inactive root.
    EXPECT_EQ((*c)["active"], true);
    EXPECT_EQ((*c)["activeInHierarchy"], false) << "an inactive parent hides its children";
    EXPECT_EQ((*c)["position"], nlohmann::json({1.0, 2.0, 8.0})) << "world position";
    EXPECT_EQ((*c)["layer"], 30);
    EXPECT_EQ((*r)["layer"], "Default");
    EXPECT_EQ((*r)["tag"], "Untagged");
    // The Transform that comes with the object is listed first, then the added Probe, which the
    // fixed indices below rely on.
    ASSERT_EQ((*r)["components"].size(), 2u);
    EXPECT_EQ((*r)["components"][0]["type"], "Transform");
    const nlohmann::json& fields = (*r)["components"][1]["fields"];
    EXPECT_EQ((*r)["components"][1]["type"], "Probe");
    EXPECT_EQ(fields["value"], 7);
    EXPECT_EQ(fields["target"], "Root/Child/Hidden") << "references as paths within the scene";
    // Never set in this test, so the field must be present as null and not as a path.
    EXPECT_TRUE(fields["other"].is_null());
}

}  // namespace
}  // namespace engine
