#pragma once
// A headless game engine with a battle controller and one round to put props in, and small
// builders for the boxes, cubes and fields the props are made of.
#include <gtest/gtest.h>

#include <string>

#include "battle/BlockRound.h"
#include "battle/MBattleController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "harness/GameHarness.h"

namespace props_test {

using engine::GameObject;
using engine::Vector3;

class PropsFixture : public ::testing::Test {
protected:
    PropsFixture() : h(engine::test::GameHarnessOptions()) {}

    void SetUp() override {
        GameObject* battleGo = GameObject::Create("Battle");
        battle = battleGo->AddComponent<game::MBattleController>();
        GameObject* roundGo = GameObject::Create("Round");
        roundGo->transform()->SetParent(battleGo->transform(), false);
        round = roundGo->AddComponent<game::BlockRound>();
    }

    // An object under `parent` (the round when null) with component T added.
    template <class T>
    T* Make(const std::string& name, Vector3 position = {}, engine::Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent ? parent : round->transform(), false);
        go->transform()->SetPosition(position);
        return go->AddComponent<T>();
    }

    // A unit cube with a mesh, a material and a box collider, carrying component T.
    template <class T>
    T* MakeCube(const std::string& name, Vector3 position, engine::Transform* parent, bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        go->transform()->SetPosition(position);
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(
            engine::Resources::Load<engine::Mesh>("Meshes/Cube"));
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(outside());
        go->AddComponent<engine::BoxCollider>()->SetIsTrigger(trigger);
        return go->AddComponent<T>();
    }

    engine::Material* outside() {
        if (!m_Outside) m_Outside = engine::Engine::Get().CreateAsset<engine::Material>();
        return m_Outside;
    }
    engine::Material* dieMaterial() {
        if (!m_Die) m_Die = engine::Engine::Get().CreateAsset<engine::Material>();
        return m_Die;
    }

    engine::test::Harness h;
    game::MBattleController* battle = nullptr;
    game::BlockRound* round = nullptr;

private:
    engine::Material* m_Outside = nullptr;
    engine::Material* m_Die = nullptr;
};

}  // namespace props_test
