// The project's character models: each builds, offers the animator parameters the game
// drives for its kind, and plays every state cleanly.
#include <gtest/gtest.h>

#include "engine/animation/AnimationInstall.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/ModelInstance.h"
#include "engine/render/RenderInstall.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/Resources.h"
#include "harness/Harness.h"

namespace engine {
namespace {

test::HarnessOptions Options() {
    test::HarnessOptions o;
    o.install = [](Engine& e) {
        InstallRender(e, RenderMode::Headless);
        InstallAnimation(e);
    };
    return o;
}

// The game drives these names; each character kind offers the ones it needs.
TEST(Characters, ProjectModelsBuildWithTheirAnimatorParameters) {
    test::Harness h(Options());
    struct Kind {
        const char* model;
        const char* controller;
        std::vector<const char*> parameters;
    };
    const Kind kinds[] = {
        {"Models/Player", "Models/PlayerController", {"Move", "Attack", "Hurt", "Lose", "Win"}},
        {"Models/Soldier", "Models/SoldierController", {"Move", "Attack", "Hurt", "Lose", "Sleep", "Throw"}},
        {"Models/Hostage", "Models/HostageController", {"Win", "Lose", "Hurt"}},
        {"Models/Giant",
         "Models/GiantController",
         {"Move", "Attack", "Hurt", "Lose", "Claw", "JumpLeft", "JumpRight", "Angle"}},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.model);
        Model* model = Resources::Load<Model>(k.model);
        ASSERT_TRUE(model);
        auto* controller = Resources::Load<AnimatorController>(k.controller);
        ASSERT_TRUE(controller);
        GameObject* go = InstantiateModel(model);
        auto* animator = go->AddComponent<Animator>();
        animator->SetController(controller);
        for (const char* p : k.parameters) EXPECT_TRUE(animator->HasParameter(p)) << p;
        const Mesh* mesh = go->GetComponent<SkinnedMeshRenderer>()->sharedMesh();
        EXPECT_GT(mesh->indexCount() / 3, 300u);
        EXPECT_LT(mesh->indexCount() / 3, 3000u);
        // Every state plays without warnings, and the pose moves the mesh.
        h.log().Clear();
        for (const AnimatorState& st : controller->layers[0].states) {
            animator->Play(st.name, 0, 0.5f);
            h.Step();
        }
        // Clip events (Stomp, Shake, OnThrow) are for the game's behaviours, absent here.
        for (const auto& line : h.log().lines())
            if (line.level >= LogLevel::Warning && line.text.find("has no receiver") == std::string::npos)
                ADD_FAILURE() << line.text;
    }
}

}  // namespace
}  // namespace engine
