/*
 * Builds a three-bone character whose root carries an Animator and a component that writes down
 * each event call, so tests can check poses and events. A test turns JSON into a controller with
 * Controller, keeps the returned pointer alive and passes the raw pointer to MakeRig.
 * RegisterEventLog makes the receiver's methods known to the component registry under the names
 * that clips use.
 */
#pragma once
// A small rig (Hero / Body / Arm) with an animator, and a receiver that records the
// animation events it gets.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationInstall.h"
#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "harness/Harness.h"

namespace animtest {

struct EventLog : engine::Behaviour {
    LS_COMPONENT(EventLog, Behaviour)
    std::vector<std::string> calls;
    void Stomp() { calls.push_back("Stomp"); }
    void PickUp(int id) { calls.push_back("PickUp " + std::to_string(id)); }
    // Stored as a truncated whole percentage, so 0.25 becomes "Shake 25" and expected strings
    // carry no float formatting.
    void Shake(float amount) { calls.push_back("Shake " + std::to_string(static_cast<int>(amount * 100))); }
};

inline void RegisterEventLog() {
    engine::ComponentRegistry::Get()
        .Register<EventLog>()
        .Method("Stomp", &EventLog::Stomp)
        .Method("PickUp", &EventLog::PickUp)
        .Method("Shake", &EventLog::Shake);
}

struct Rig {
    engine::GameObject* root = nullptr;
    engine::Transform* body = nullptr;
    engine::Transform* arm = nullptr;
    engine::Animator* animator = nullptr;
    EventLog* events = nullptr;
};

inline Rig MakeRig(engine::AnimatorController* controller) {
    using namespace engine;
    Rig r;
    r.root = GameObject::Create("Hero");
    GameObject* body = GameObject::Create("Body");
    GameObject* arm = GameObject::Create("Arm");
    // Parented before the controller is set, so the curve paths Body and Body/Arm already exist
    // under the root.
    body->transform()->SetParent(r.root->transform(), false);
    arm->transform()->SetParent(body->transform(), false);
    r.body = body->transform();
    r.arm = arm->transform();
    r.events = r.root->AddComponent<EventLog>();
    r.animator = r.root->AddComponent<Animator>();
    r.animator->SetController(controller);
    return r;
}

// Parses a controller written in a test; fails the test on a parse error.
inline std::unique_ptr<engine::AnimatorController> Controller(const char* json) {
    std::string err;
    // Malformed text throws inside json::parse; only well-formed JSON with bad content fills err
    // and returns null.
    auto c = engine::AnimatorController::FromJson(nlohmann::json::parse(json), err);
    EXPECT_TRUE(c) << err;
    return c;
}

}  // namespace animtest
