// A crowd of 50 skinned characters (the project's player model, about 1,500 triangles): the
// animator posing them, CPU skinning of the posed mesh, and both as one frame would run them.
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/animation/AnimationInstall.h"
#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/render/ModelInstance.h"
#include "engine/render/RenderInstall.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/Resources.h"
#include "harness/Harness.h"

using namespace engine;

namespace {

constexpr int kCharacters = 50;

// The harness is declared first, so the engine is up before the constructor loads and instantiates
// models, and it is torn down last.
struct Crowd {
    test::Harness harness{{.install = [](Engine& e) {
        InstallRender(e, RenderMode::Headless);
        InstallAnimation(e);
    }}};
    std::vector<Animator*> animators;
    // Filled in step with animators: the same index in both lists is the same character, which
    // BM_AnimateAndSkin relies on.
    std::vector<SkinnedMeshRenderer*> skins;
    Mesh baked;

    Crowd() {
        Model* model = Resources::Load<Model>("Models/Player");
        auto* controller = Resources::Load<AnimatorController>("Models/PlayerController");
        for (int i = 0; i < kCharacters; ++i) {
            GameObject* go = InstantiateModel(model);
            // Rows of ten: character 23 stands at (3, 0, 2).
            go->transform()->SetPosition({float(i % 10), 0, float(i / 10)});
            auto* a = go->AddComponent<Animator>();
            a->SetController(controller);
            a->SetBool("Move", i % 2 == 0);
            // Even characters run and odd ones idle, in agreement with "Move"; the last argument
            // differs for each, so character 7 idles from 0.14.
            a->Play(i % 2 ? "Idle" : "Run", 0, float(i) / kCharacters);
            animators.push_back(a);
            skins.push_back(go->GetComponent<SkinnedMeshRenderer>());
        }
    }
};

void BM_AnimatorUpdate(benchmark::State& state) {
    Crowd crowd;
    // One iteration is a 1/60 s update of the whole crowd, so the reported time covers 50
    // characters.
    for (auto _ : state)
        for (Animator* a : crowd.animators) a->UpdateAnimation(1.0f / 60);
    state.counters["characters"] = kCharacters;
}
BENCHMARK(BM_AnimatorUpdate)->Unit(benchmark::kMicrosecond);

void BM_Skinning(benchmark::State& state) {
    Crowd crowd;
    // Poses the crowd once before timing; the loop then bakes that same pose again and again.
    for (Animator* a : crowd.animators) a->UpdateAnimation(1.0f / 60);
    for (auto _ : state)
        for (SkinnedMeshRenderer* s : crowd.skins) s->BakeMesh(crowd.baked);
    // Triangles of a single character, not the crowd's total.
    state.counters["triangles"] = double(crowd.skins[0]->sharedMesh()->indexCount() / 3);
}
BENCHMARK(BM_Skinning)->Unit(benchmark::kMicrosecond);

void BM_AnimateAndSkin(benchmark::State& state) {
    Crowd crowd;
    for (auto _ : state)
        for (int i = 0; i < kCharacters; ++i) {
            // The update comes first so that the bake sees this frame's pose.
            crowd.animators[size_t(i)]->UpdateAnimation(1.0f / 60);
            crowd.skins[size_t(i)]->BakeMesh(crowd.baked);
        }
}
BENCHMARK(BM_AnimateAndSkin)->Unit(benchmark::kMicrosecond);

}  // namespace
