/*
 * Lets a test build a scene from short calls: Make creates a named object, Box and Body put a
 * collider and a rigidbody on it, and Record attaches a listener. Recorders attached through
 * Record share the fixture's one log, so the order of its strings is the order in which callbacks
 * arrived across objects. Take hands that log over and leaves it empty, which lets a test compare
 * one stretch of frames at a time.
 */
#pragma once
// A headless engine with physics installed, one fixed step per frame, and a behaviour that
// records the trigger and collision callbacks it gets.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInstall.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "harness/Harness.h"

namespace engine::physics::test {

class Recorder : public Behaviour {
    LS_COMPONENT(Recorder, Behaviour)
public:
    // Not owned. While it is null nothing is logged, but the hooks below still run and collisions
    // still fills.
    std::vector<std::string>* log = nullptr;
    std::function<void(Collider*)> onTriggerEnter;
    std::function<void(const Collision&)> onCollisionEnter;
    std::vector<Collision> collisions;

    void OnTriggerEnter(Collider* other) override {
        // Logged before the hook runs, so whatever the hook itself causes to be logged comes after
        // this entry.
        Note("TEnter", other);
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay(Collider* other) override { Note("TStay", other); }
    void OnTriggerExit(Collider* other) override { Note("TExit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Note("Enter", c.collider);
        // The copy is stored before the hook is called, so the hook can already find it at the
        // back of the list.
        collisions.push_back(c);
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionStay(const Collision& c) override { Note("Stay", c.collider); }
    void OnCollisionExit(const Collision& c) override { Note("Exit", c.collider); }

private:
    void Note(const char* what, Collider* other) {
        // The receiver comes first and the other object last: a Recorder on "Ball" entering the
        // trigger "Zone" logs "Ball TEnter Zone".
        if (log) log->push_back(gameObject()->name() + " " + what + " " + other->gameObject()->name());
    }
};

class PhysicsScene : public ::testing::Test {
protected:
    PhysicsScene() : h(Options()) { Time::SetFixedDeltaTime(1.0f / 60.0f); }

    // Static because it is called while h is being initialised, before the fixture's members
    // exist.
    static engine::test::HarnessOptions Options() {
        engine::test::HarnessOptions o;
        o.install = [](Engine& e) { InstallPhysics(e); };
        return o;
    }

    GameObject* Make(const std::string& name, Vector3 position, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        // Set after the parent, so the position is applied with the object already in its place in
        // the hierarchy.
        go->transform()->SetPosition(position);
        return go;
    }

    BoxCollider* Box(GameObject* go, Vector3 size = {1, 1, 1}, bool trigger = false) {
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return box;
    }

    Rigidbody* Body(GameObject* go, bool kinematic = false) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetIsKinematic(kinematic);
        return rb;
    }

    Recorder* Record(GameObject* go) {
        auto* r = go->AddComponent<Recorder>();
        r->log = &log;
        return r;
    }

    GameObject* Ground() {
        // The box is 1 high and centred at y = -0.5, so its top face lies at -0.5 + 0.5 = 0.
        GameObject* g = Make("Ground", {0, -0.5f, 0});
        Box(g, {20, 1, 20});
        return g;
    }

    // Events recorded during the frame(s), then cleared.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        // Swapping empties the log but keeps it at the same address, so the pointers held by the
        // Recorders stay valid.
        out.swap(log);
        return out;
    }

    engine::test::Harness h;
    std::vector<std::string> log;
};

}  // namespace engine::physics::test
