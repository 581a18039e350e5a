// Damaged controller files never crash the loader: every value of a valid controller is in
// turn replaced by values of other types and ranges, and the result either loads or names
// what is wrong.
#include <random>

#include <gtest/gtest.h>

#include "AnimationRig.h"

using namespace engine;
using namespace animtest;
using nlohmann::json;

namespace {

// Holds all four parameter types, defaults, curves, an event, exit time, offset and an any-state
// transition. The replacement loop can only damage values written here, so a field missing from
// this text is not tested by it.
const char* kValid = R"({
  "parameters": [{"name": "Move", "type": "bool", "default": true}, {"name": "Hit", "type": "trigger"},
                 {"name": "Angle", "type": "float", "default": 0.5}, {"name": "Level", "type": "int"}],
  "clips": {
    "Idle": {"loop": true, "length": 1,
             "curves": [{"path": "Body", "property": "localEulerAngles", "interpolation": "smooth",
                         "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 0, 30]}]}],
             "events": [{"time": 0.5, "function": "Stomp", "int": 2}]},
    "Run": {"length": 0.5, "curves": [{"path": "", "property": "localRotation",
                                       "keys": [{"t": 0, "v": [0, 0, 0, 1]}]}]}
  },
  "layers": [{"name": "Base", "weight": 1, "defaultState": "Idle",
    "states": [
      {"name": "Idle", "clip": "Idle", "speed": 1.5, "transitions": [
        {"to": "Run", "duration": 0.2, "offset": 0.1, "hasExitTime": true, "exitTime": 0.5,
         "conditions": [{"parameter": "Move", "mode": "if"}, {"parameter": "Angle", "mode": "greater", "threshold": 0.1}]}]},
      {"name": "Run", "clip": "Run", "loop": true}
    ],
    "anyState": [{"to": "Idle", "conditions": [{"parameter": "Hit"}, {"parameter": "Level", "mode": "equals", "threshold": 2}]}]
  }]
})";

// Every value in the document, addressed by JSON pointer.
void Collect(const json& j, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
    // Adds the value itself before its children. The first call has an empty pointer, so the
    // document as a whole gets replaced too.
    out.push_back(at);
    if (j.is_object())
        for (auto& [k, v] : j.items()) Collect(v, at / k, out);
    else if (j.is_array())
        for (size_t i = 0; i < j.size(); ++i) Collect(j[i], at / i, out);
}

TEST(ControllerMutation, EveryDamagedValueLoadsOrIsReported) {
    test::Harness h({.install = InstallAnimation});
    RegisterEventLog();
    const json valid = json::parse(kValid);
    std::string err;
    // The undamaged controller has to load first; otherwise later failures would say nothing about
    // the damage.
    ASSERT_TRUE(AnimatorController::FromJson(valid, err)) << err;
    std::vector<json::json_pointer> paths;
    Collect(valid, json::json_pointer(), paths);
    // Some replacements can still be valid: "Idle" names both a state and a clip. The array
    // holding an empty object gets past a check for an array and tests how its elements are read.
    const json replacements[] = {nullptr,
                                 true,
                                 -1,
                                 0,
                                 1e30,
                                 -1e30,
                                 "",
                                 "Idle",
                                 "nope",
                                 json::array(),
                                 json::array({1, 2}),
                                 json::object(),
                                 json::array({json::object()})};
    int loaded = 0, reported = 0;
    for (const auto& p : paths) {
        for (const json& r : replacements) {
            // A fresh copy each time, so a document carries exactly one replacement and the
            // collected pointers still fit it.
            json doc = valid;
            doc[p] = r;
            // Old text left in err would let a silent failure pass the check below.
            err.clear();
            auto c = AnimatorController::FromJson(doc, err);
            if (!c) {
                EXPECT_FALSE(err.empty()) << p.to_string();
                ++reported;
                continue;
            }
            ++loaded;
            // What loads also runs: a few frames with every parameter poked.
            Rig rig = MakeRig(c.get());
            // Both setters are called whatever the parameter's type, so mistyped writes are
            // exercised along with matching ones.
            for (const auto& param : rig.animator->parameters()) {
                rig.animator->SetTrigger(param.name);
                rig.animator->SetFloat(param.name, 1);
            }
            // Long enough for a runaway speed to overflow the state's time.
            for (int i = 0; i < 4; ++i) rig.animator->UpdateAnimation(0.3f);
            // With a speed of 1e30, one such step is 1e39 s of state time, above the float maximum
            // of about 3.4e38.
            for (int i = 0; i < 12; ++i) rig.animator->UpdateAnimation(1e9f);
            // Removes the rig at once, while its controller is still alive; c is freed at the end
            // of this pass.
            Object::DestroyImmediate(rig.root);
        }
    }
    // Guards the test itself: a loader that accepted or refused everything would leave one counter
    // at zero.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(reported, 0);
    // Random byte damage to the text: the parser and the loader both hold.
    std::mt19937 rng(7);
    const std::string text = kValid;
    for (int i = 0; i < 3000; ++i) {
        // Three bytes are overwritten with characters common in JSON, so part of the damaged texts
        // still parse. The fixed seed repeats the same damage in every run.
        std::string t = text;
        for (int k = 0; k < 3; ++k)
            t[rng() % t.size()] = static_cast<char>(" {}[]\",:0-9aeltrue"[rng() % 18]);
        // The false argument turns off exceptions: unreadable text comes back as a discarded value
        // and is skipped, since only parsed documents reach the loader.
        json doc = json::parse(t, nullptr, false);
        if (doc.is_discarded()) continue;
        err.clear();
        if (!AnimatorController::FromJson(doc, err)) {
            EXPECT_FALSE(err.empty());
        }
    }
}

}  // namespace
