// Frame overhead per behaviour, scene loading from JSON, and weak-reference checks.
#include <benchmark/benchmark.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Instantiate.h"
#include "engine/core/JsonInput.h"
#include "engine/core/Scene.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/serialize/SceneLoader.h"
#include "harness/Harness.h"

using namespace engine;

namespace {

// The barrier in Update keeps the compiler from treating the body as empty, so what is measured is
// the cost of reaching each behaviour.
struct EmptyUpdate : Behaviour {
    LS_COMPONENT(EmptyUpdate, Behaviour)
    void Update() override { benchmark::ClobberMemory(); }
};

// Despite its name it turns nothing. It offers the loader and the cloner one field of each of four
// kinds: a number, a vector, an object reference and a string.
struct Spinner : Behaviour {
    LS_COMPONENT(Spinner, Behaviour)
    float speed = 90;
    Vector3 axis{0, 1, 0};
    Ref<GameObject> target;
    std::string label;
    // These names have to match the keys that MakeScene writes for the component.
    void VisitFields(FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("axis", axis);
        v.Field("target", target);
        v.Field("label", label);
    }
};

void BM_FrameWithEmptyUpdates(benchmark::State& state) {
    test::Harness h;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create("B")->AddComponent<EmptyUpdate>();
    // Two untimed frames let the new behaviours get through their first-frame work before
    // measuring starts.
    h.Step(2);
    for (auto _ : state) h.engine().RunFrame();
    // The rate flag divides the count by the elapsed time and the invert flag turns that over,
    // giving seconds per behaviour update. A 100 microsecond frame with 5000 behaviours comes out
    // as 20e-9, printed as 20n.
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithEmptyUpdates)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Builds groups of one root and up to 19 children until the total, roots included, reaches the
// wanted number. 2000 objects make 100 full groups; 50 make two full groups and a third with 9
// children. Each item's target names its own group's root, so the loader also has references to
// resolve.
std::string MakeScene(int objects) {
    nlohmann::json roots = nlohmann::json::array();
    int made = 0;
    for (int r = 0; made < objects; ++r) {
        nlohmann::json root = {{"name", "Group" + std::to_string(r)},
                               {"transform", {{"position", {r, 0, 0}}}},
                               {"children", nlohmann::json::array()}};
        ++made;
        // Both limits matter: 19 closes a full group, and the running total cuts the last one
        // short.
        for (int c = 0; c < 19 && made < objects; ++c, ++made) {
            root["children"].push_back(
                {{"name", "Item" + std::to_string(c)},
                 {"layer", "Enemy"},
                 {"transform", {{"position", {0, c, 1}}, {"rotation", {0, 15 * c, 0}}}},
                 {"components",
                  {{{"type", "Spinner"},
                    {"speed", c * 10},
                    {"axis", {0, 1, 0}},
                    {"label", "item"},
                    {"target", "Group" + std::to_string(r)}}}}});
        }
        roots.push_back(std::move(root));
    }
    return nlohmann::json{{"objects", roots}}.dump();
}

void BM_LoadSceneFromJson(benchmark::State& state) {
    test::Harness h;
    // The scene text names the component by its type, so it has to be registered before anything
    // is loaded.
    ComponentRegistry::Get().Register<Spinner>();
    const std::string text = MakeScene(static_cast<int>(state.range(0)));
    // Parsing and building are both timed. The objects are destroyed with the clock stopped, while
    // the JSON document and the emptied scene go out of scope after it resumes and so count
    // towards the result.
    for (auto _ : state) {
        Scene scene("Bench", false);
        nlohmann::json doc = nlohmann::json::parse(text);
        LoadReport report;
        auto roots = BuildSceneObjects(doc, &scene, "bench.json", report);
        benchmark::DoNotOptimize(roots.data());
        if (!report.ok()) state.SkipWithError(report.errors.front().c_str());
        state.PauseTiming();
        scene.DestroyAllObjectsInternal();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSceneFromJson)->Arg(2000)->Unit(benchmark::kMillisecond);

// A level's load reads its scene and each new template's file: the engine's reader against the
// library's own parser on the same text.
void BM_ParseSceneText(benchmark::State& state) {
    // Both variants read the same text, made once outside the loop, so their times can be compared
    // directly. Argument 0 picks the engine's reader and 1 the library's.
    const std::string text = MakeScene(2000);
    const bool library = state.range(0) != 0;
    for (auto _ : state) {
        nlohmann::json doc;
        if (library)
            doc = nlohmann::json::parse(text);
        else if (!ParseJsonText(text, doc))
            state.SkipWithError("the scene text did not parse");
        benchmark::DoNotOptimize(doc);
    }
    state.SetLabel(library ? "library parser" : "ParseJsonText");
    // Reported as bytes per second, which does not depend on the size of the scene.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseSceneText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A level's blocks and a cut's pieces are clones of loaded objects.
void BM_InstantiateTree(benchmark::State& state) {
    test::Harness h;
    ComponentRegistry::Get().Register<Spinner>();
    LoadReport report;
    Scene source("Source", false);
    auto roots = BuildSceneObjects(nlohmann::json::parse(MakeScene(static_cast<int>(state.range(0)))),
                                   &source, "bench.json", report);
    // Checked before the loop, since the first root is used there without a further test.
    if (roots.empty() || !report.ok()) return state.SkipWithError("the source tree did not load");
    for (auto _ : state) {
        // Only the first root is cloned. With the argument 20 that is the whole scene, one root
        // and 19 children; a larger argument would add groups that are not cloned.
        GameObject* clone = Instantiate(roots.front(), nullptr, false);
        benchmark::DoNotOptimize(clone);
        state.PauseTiming();
        // Destroyed at once and untimed, so clones do not pile up over the iterations.
        Object::DestroyImmediate(clone);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateTree)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_RefCheckAndDeref(benchmark::State& state) {
    test::Harness h;
    std::vector<Ref<Transform>> refs;
    // The harness's scene keeps these objects alive through the loop, so the check below succeeds
    // and the dereference is timed with it.
    for (int i = 0; i < 1024; ++i) refs.emplace_back(GameObject::Create("R")->transform());
    size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index because 1024 is a power of two: after 1023 comes 1024 & 1023 =
        // 0. Changing the count means changing the mask too.
        Ref<Transform>& r = refs[i++ & 1023];
        if (r) benchmark::DoNotOptimize(r->childCount());
    }
}
BENCHMARK(BM_RefCheckAndDeref);

}  // namespace
