#pragma once
// A headless engine with physics, headless rendering and the slicing types, one fixed step
// per frame, and small builders for cuttable objects.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsInstall.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderInstall.h"
#include "harness/Harness.h"
#include "packages/slicing/SlicingTypes.h"

namespace slicing::test {

class SliceFixture : public ::testing::Test {
protected:
    SliceFixture() : h(Options()) { engine::Time::SetFixedDeltaTime(1.0f / 60.0f); }

    static engine::test::HarnessOptions Options() {
        engine::test::HarnessOptions o;
        o.install = [](engine::Engine& e) {
            engine::InstallPhysics(e);
            engine::InstallRender(e, engine::RenderMode::Headless);
            RegisterSlicingTypes();
        };
        return o;
    }

    // A unit cube with a mesh, a material and a box collider, carrying component T.
    template <class T>
    T* MakeCube(const char* name, engine::Vector3 position = {}) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        if (!m_Cube) {
            m_Cube = engine::Engine::Get().CreateAsset<engine::Mesh>();
            engine::BuildCube(*m_Cube);
            m_Outside = engine::Engine::Get().CreateAsset<engine::Material>();
            m_Inside = engine::Engine::Get().CreateAsset<engine::Material>();
        }
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(m_Cube);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(m_Outside);
        go->AddComponent<engine::BoxCollider>();
        T* t = go->AddComponent<T>();
        t->insideMaterial = m_Inside;
        return t;
    }

    engine::test::Harness h;
    engine::Mesh* m_Cube = nullptr;
    engine::Material* m_Outside = nullptr;
    engine::Material* m_Inside = nullptr;
};

}  // namespace slicing::test
