// Animator update for a crowd: 50 characters of 16 bones, each cross-fading between two
// looping clips that rotate every bone (posing only; skinning belongs to the renderer).
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/animation/AnimationInstall.h"
#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "harness/Harness.h"

using namespace engine;

namespace {

// The bones form two equal chains, so this has to stay even. With 17, bone 16 would get the path
// "C0", which bone 8 already has.
constexpr int kBones = 16;

// The path is relative to the character's root and has to spell the names BM_AnimatorCrowd gives
// its bone objects. Bone 10 lies in the second chain at depth 10 % 8 = 2, so the loop adds three
// names and gives "C0/C1/C2".
std::string BonePath(int i) {
    // Two chains of eight: "B0/B1/…" and "C0/C1/…".
    std::string path;
    const char chain = i < kBones / 2 ? 'B' : 'C';
    for (int k = 0; k <= i % (kBones / 2); ++k) {
        if (k) path += '/';
        path += chain;
        path += std::to_string(k);
    }
    return path;
}

// Each bone gets a rotation curve of five evenly spaced keys and a position curve of two. The z
// angle alternates from -amplitude to +amplitude and ends on the value it began with, so the
// rotation loops without a jump. For amplitude 10 and length 1 the keys are -10, 10, -10, 10, -10
// at 0, 0.25, 0.5, 0.75 and 1.
nlohmann::json Clip(float amplitude, float length) {
    nlohmann::json curves = nlohmann::json::array();
    for (int b = 0; b < kBones; ++b) {
        nlohmann::json keys = nlohmann::json::array();
        for (int k = 0; k <= 4; ++k)
            keys.push_back(
                {{"t", length * static_cast<float>(k) / 4}, {"v", {0, 0, amplitude * ((k % 2) ? 1 : -1)}}});
        curves.push_back({{"path", BonePath(b)},
                          {"property", "localEulerAngles"},
                          {"interpolation", "smooth"},
                          {"keys", keys}});
        curves.push_back({{"path", BonePath(b)},
                          {"property", "localPosition"},
                          {"keys", {{{"t", 0}, {"v", {0, 1, 0}}}, {{"t", length}, {"v", {0, 1.1, 0}}}}}});
    }
    return {{"loop", true}, {"length", length}, {"curves", curves}};
}

void BM_AnimatorCrowd(benchmark::State& state) {
    test::Harness h({.install = InstallAnimation});
    nlohmann::json j = nlohmann::json::parse(R"({
      "parameters": [{"name": "Move", "type": "bool"}],
      "layers": [{"name": "Base", "states": [
        {"name": "Idle", "clip": "Idle",
         "transitions": [{"to": "Run", "duration": 1000, "conditions": [{"parameter": "Move"}]}]},
        {"name": "Run", "clip": "Run"}
      ]}]
    })");
    // The states above refer to these clips by name, so they have to be in the document before the
    // controller is built from it. Their lengths differ, so the two loops drift out of phase.
    j["clips"] = {{"Idle", Clip(10, 1.0f)}, {"Run", Clip(40, 0.6f)}};
    std::string err;
    auto controller = AnimatorController::FromJson(j, err);
    if (!controller) {
        state.SkipWithError(err.c_str());
        return;
    }
    const int characters = static_cast<int>(state.range(0));
    std::vector<Animator*> animators;
    for (int c = 0; c < characters; ++c) {
        GameObject* root = GameObject::Create("Character");
        for (int chain = 0; chain < 2; ++chain) {
            Transform* parent = root->transform();
            for (int k = 0; k < kBones / 2; ++k) {
                // Numbering starts again at 0 in each chain and each bone hangs under the one
                // before, which yields the same paths as BonePath.
                GameObject* bone = GameObject::Create(std::string(1, chain ? 'C' : 'B') + std::to_string(k));
                bone->transform()->SetParent(parent, false);
                parent = bone->transform();
            }
        }
        auto* a = root->AddComponent<Animator>();
        // All characters share one controller through a plain pointer, so it has to stay alive as
        // long as they are updated.
        a->SetController(controller.get());
        a->SetBool("Move", true);  // a long cross-fade: both clips sampled and blended
        // One untimed update keeps any first-update work out of the measured loop.
        a->UpdateAnimation(0.01f);
        animators.push_back(a);
    }
    for (auto _ : state) {
        // One iteration is one 60 Hz frame of the whole crowd, so the reported time is per frame,
        // not per character.
        for (Animator* a : animators) a->UpdateAnimation(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.counters["characters"] = characters;
}
BENCHMARK(BM_AnimatorCrowd)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
