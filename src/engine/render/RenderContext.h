#pragma once
// What a renderer sees while a camera gathers its draws: the camera, a pool of scratch meshes
// for geometry built per view (camera-facing ribbons, particle quads), and the list to add to.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/CameraMath.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Camera;
class Mesh;
class Material;
class Texture;

struct DrawItem {
    DrawCall call;
    int queue = 0;
    int sortingOrder = 0;
    float depth = 0;   // along the camera's forward axis
    uint32_t seq = 0;  // submission order, the last tie-break
};

// Meshes reused frame after frame; each Acquire hands out the next one, Reset starts over.
class TransientMeshPool {
public:
    TransientMeshPool();
    ~TransientMeshPool();
    Mesh* Acquire();
    void Reset() { m_Next = 0; }
    size_t size() const { return m_Meshes.size(); }

private:
    std::vector<std::unique_ptr<Mesh>> m_Meshes;
    size_t m_Next = 0;
};

class RenderContext {
public:
    const Camera* camera = nullptr;
    CameraProjection projection;
    Vector3 cameraPosition;
    Vector3 cameraForward, cameraRight, cameraUp;
    Matrix4x4 viewProjection;
    // False on the null device: draws are counted, never turned into pixels.
    bool drawsPixels = true;

    TransientMeshPool* pool = nullptr;
    std::vector<DrawItem>* items = nullptr;

    Mesh* AcquireMesh() { return pool->Acquire(); }
    // Adds a draw; `center` is a world point used to sort transparent draws.
    void Add(const Mesh* mesh, int submesh, const Material* material, const Matrix4x4& model, Vector3 center,
             int sortingOrder = 0, const Texture* texture = nullptr, Color tint = Color::white);
    // A material for draws that have none: magenta, so that the gap is seen.
    static const Material* MissingMaterial();
};

}  // namespace engine
