#pragma once
// Shared set-up of the render tests: a headless engine with the renderer installed, and
// objects with meshes and cameras in one line each.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderInstall.h"
#include "engine/render/RenderSystem.h"
#include "harness/Harness.h"

namespace engine::test {

inline HarnessOptions HeadlessRender(RenderMode mode = RenderMode::Headless) {
    HarnessOptions o;
    o.install = [mode](Engine& e) { InstallRender(e, mode); };
    return o;
}

// Headless, with a device that takes the draws and keeps the frame's: tests of what is drawn.
inline HarnessOptions RecordingRender() {
    return HeadlessRender(RenderMode::Recording);
}

inline Camera* MakeCamera(const std::string& name, float depth, Vector3 position = {0, 0, -10}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    Camera* c = go->AddComponent<Camera>();
    c->SetDepth(depth);
    return c;
}

// A unit cube drawn with `material` (a plain lit one when null).
inline MeshRenderer* MakeCube(const std::string& name, Vector3 position, Material* material = nullptr,
                              int layer = 0) {
    static Mesh* cube = [] {
        auto* m = new Mesh();
        BuildCube(*m);
        return m;
    }();
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(position);
    go->AddComponent<MeshFilter>()->SetSharedMesh(cube);
    MeshRenderer* r = go->AddComponent<MeshRenderer>();
    if (!material) {
        static Material* lit = new Material(Shader::Find("Lit"));
        material = lit;
    }
    r->SetSharedMaterial(material);
    return r;
}

inline RenderSystem& Renderer(Harness& h) {
    return *h.engine().GetSystem<RenderSystem>();
}

}  // namespace engine::test
