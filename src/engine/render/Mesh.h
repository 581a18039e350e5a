#pragma once
// Geometry: vertex attributes and one triangle list per sub-mesh (one material each). Meshes
// rebuilt every frame (blade strips, baked lines) keep their storage: Clear() and the setters
// reuse the vectors' capacity, and the renderer re-uploads only when changeVersion moves.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/resources/Asset.h"

namespace engine {

// Up to four bones moving one vertex; weights of a skinned mesh add up to 1.
struct BoneWeight {
    int boneIndex[4] = {0, 0, 0, 0};
    float weight[4] = {0, 0, 0, 0};
};

class Mesh : public Asset {
public:
    static constexpr const char* StaticTypeName() { return "Mesh"; }
    const char* TypeName() const override { return "Mesh"; }

    Mesh();
    ~Mesh() override;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // A copy of the geometry (not of the GPU buffers).
    void CopyFrom(const Mesh& other);

    int vertexCount() const { return int(m_Vertices.size()); }
    const std::vector<Vector3>& vertices() const { return m_Vertices; }
    const std::vector<Vector3>& normals() const { return m_Normals; }
    const std::vector<Vector2>& uv() const { return m_UV; }
    const std::vector<Color>& colors() const { return m_Colors; }

    // Other attributes that no longer match the vertex count are resized (new entries are
    // zero, or white for colours). Refused with an error when triangles would point past the
    // new vertices.
    bool SetVertices(std::span<const Vector3> vertices);
    // Attributes must have one entry per vertex (or none, to remove the attribute).
    bool SetNormals(std::span<const Vector3> normals);
    bool SetUVs(int channel, std::span<const Vector2> uvs);
    bool SetColors(std::span<const Color> colors);

    // The same vertices moved in place (a new pose): no resizing, the version moves.
    std::span<Vector3> EditVertices() {
        ++m_ChangeVersion;
        return m_Vertices;
    }
    std::span<Vector3> EditNormals() {
        ++m_ChangeVersion;
        return m_Normals;
    }

    // Skinning data: one weight per vertex (or none), and per bone the matrix taking the mesh
    // into that bone's space in the rest pose.
    const std::vector<BoneWeight>& boneWeights() const { return m_BoneWeights; }
    bool SetBoneWeights(std::span<const BoneWeight> weights);
    const std::vector<Matrix4x4>& bindposes() const { return m_Bindposes; }
    void SetBindposes(std::span<const Matrix4x4> bindposes);

    int subMeshCount() const { return m_SubMeshCount; }
    // Extra sub-meshes start empty; dropped ones lose their triangles.
    void SetSubMeshCount(int count);
    // Three indices per triangle, each below vertexCount. Refused with an error otherwise, and
    // when the sub-mesh does not exist. Recomputes the bounds unless told not to.
    bool SetTriangles(std::span<const int> triangles, int submesh = 0, bool calculateBounds = true);
    bool SetTriangles(std::span<const uint32_t> triangles, int submesh = 0, bool calculateBounds = true);
    // Empty for a sub-mesh that does not exist.
    const std::vector<uint32_t>& GetIndices(int submesh) const;
    // Every sub-mesh's triangles, one after the other.
    std::vector<int> triangles() const;
    size_t indexCount() const;

    // Area-weighted average of the faces around each vertex; vertices that are split (seams,
    // flat shading) keep separate normals.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return m_Bounds; }
    void SetBounds(const Bounds& b) {
        m_Bounds = b;
        ++m_ChangeVersion;
    }

    // A hint that the mesh changes often: the renderer keeps its buffers for re-use.
    void MarkDynamic() { m_Dynamic = true; }
    bool isDynamic() const { return m_Dynamic; }

    // Drops vertices and triangles but keeps the storage and the sub-mesh count.
    void Clear();

    // Grows on every change of the geometry.
    uint32_t changeVersion() const { return m_ChangeVersion; }

    // The renderer's slot for this mesh's buffers (0 = none yet).
    uint32_t gpuHandle() const { return m_GpuHandle; }
    void SetGpuHandle(uint32_t handle) const { m_GpuHandle = handle; }

    // Called when a mesh that had GPU buffers goes away.
    using ReleaseHook = void (*)(const Mesh* mesh, uint32_t handle);
    static void SetReleaseHook(ReleaseHook hook) { s_ReleaseHook = hook; }

private:
    // For messages: the asset's name, or "Mesh".
    std::string debugName() const;

    bool CheckAttributeSize(size_t size, const char* what) const;

    std::vector<Vector3> m_Vertices;
    std::vector<Vector3> m_Normals;
    std::vector<Vector2> m_UV;
    std::vector<Color> m_Colors;
    std::vector<BoneWeight> m_BoneWeights;
    std::vector<Matrix4x4> m_Bindposes;
    std::vector<std::vector<uint32_t>> m_SubMeshes;  // may hold more than m_SubMeshCount, kept for reuse
    int m_SubMeshCount = 1;
    Bounds m_Bounds;
    uint32_t m_ChangeVersion = 1;
    bool m_Dynamic = false;
    mutable uint32_t m_GpuHandle = 0;
    static inline ReleaseHook s_ReleaseHook = nullptr;
};

}  // namespace engine
