#pragma once
// A headless engine with physics at the game's fixed step, and helpers to hang things on ropes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsInstall.h"
#include "engine/physics/Rigidbody.h"
#include "harness/Harness.h"
#include "packages/rope/Rope.h"

namespace rope::test {

class RopeScene : public ::testing::Test {
protected:
    RopeScene() : h(Options()) { engine::Time::SetFixedDeltaTime(0.02f); }

    static engine::test::HarnessOptions Options() {
        engine::test::HarnessOptions o;
        o.frameSeconds = 0.02;  // one fixed step per frame
        o.install = [](engine::Engine& e) { engine::InstallPhysics(e); };
        return o;
    }

    engine::GameObject* Make(const std::string& name, engine::Vector3 position) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        return go;
    }

    // A dynamic box of `mass` kg, 0.3 m on a side.
    engine::Rigidbody* Weight(engine::Vector3 position, float mass) {
        engine::GameObject* go = Make("Weight", position);
        go->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetMass(mass);
        return body;
    }

    // A wide box whose top is at y = 0.
    engine::GameObject* Ground() {
        engine::GameObject* ground = Make("Ground", {0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
        return ground;
    }

    // Height of the rope's lowest particle.
    static float Lowest(Rope& rope) {
        float y = 1e9f;
        for (const engine::Vector3& p : rope.simulation().positions()) y = std::min(y, p.y);
        return y;
    }

    // A rope from an anchor object at `top` to `end` (none: a free end).
    Rope* Hang(engine::Vector3 top, engine::Transform* end, float length, int segments = 24) {
        engine::GameObject* go = Make("Rope", top);
        auto* rope = go->AddComponent<Rope>();
        rope->attachedEnd = end;
        rope->length = length;
        rope->segmentCount = segments;
        return rope;
    }

    engine::test::Harness h;
};

}  // namespace rope::test
