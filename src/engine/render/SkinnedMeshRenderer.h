#pragma once
// Draws a mesh bent by bones: in every frame a camera draws it into pixels (or every frame,
// with updateWhenOffscreen) the vertices are moved on the CPU by their weighted bones and drawn
// in this object's space, and only when the pose has moved since the last time. Headless
// renders never skin. BakeMesh always hands out the exact current pose as an ordinary mesh,
// which is what slicing and snapshots work on.
#include <memory>
#include <span>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class Transform;

class SkinnedMeshRenderer : public Renderer {
    LS_COMPONENT(SkinnedMeshRenderer, Renderer)
public:
    SkinnedMeshRenderer();
    ~SkinnedMeshRenderer() override;

    // The rest mesh with bone weights and one bind pose per bone.
    Mesh* sharedMesh() const { return m_Mesh.get(); }
    void SetSharedMesh(Mesh* mesh);
    // Bone i of the weights is bones()[i]; a missing bone holds its vertices in the rest pose.
    const std::vector<Ref<Transform>>& bones() const { return m_Bones; }
    void SetBones(const std::vector<Transform*>& bones);
    // The space localBounds is given in (this object when none).
    Transform* rootBone() const { return m_RootBone.get(); }
    void SetRootBone(Transform* t) { m_RootBone = t; }

    // Box around the posed mesh in the root bone's space, used for culling. With
    // updateWhenOffscreen it follows the pose every frame; otherwise it stays as set (or as
    // the rest mesh's bounds).
    Bounds localBounds() const;
    void SetLocalBounds(const Bounds& b) {
        m_LocalBounds = b;
        m_HasLocalBounds = true;
    }
    // Skin also when no camera sees it, so that the bounds stay right for fast-moving poses.
    bool updateWhenOffscreen = false;

    // The current pose as a static mesh in this object's space (scale included), with the
    // rest mesh's triangles, colours and uvs; no bone data. The mesh is cleared first.
    void BakeMesh(Mesh& mesh);

    bool ComputeWorldBounds(Bounds& out) const override;
    bool CullingBounds(Bounds& out, const RenderContext& ctx) const override;
    void Collect(RenderContext& ctx) override;

    // How many times the posed vertices were computed for drawing (tests and benchmarks).
    int skinCountInternal() const { return m_SkinCount; }
    void VisitFields(FieldVisitor& v) override;

private:
    // Per bone: rest mesh space to this object's space in the current pose.
    void PoseMatrices(std::vector<Matrix4x4>& out) const;
    // Writes posed positions and normals (and their box); false without a usable mesh.
    bool Skin(const std::vector<Matrix4x4>& pose, std::span<Vector3> positions, std::span<Vector3> normals,
              Bounds& box) const;
    // The drawn mesh with the rest mesh's triangles, uvs and colours; false without a mesh.
    bool PrepareSkinnedMesh() const;
    // Skins into the drawn mesh, at most once per frame and only when the pose moved.
    bool UpdateSkinnedMesh() const;
    const Transform* BoundsSpace() const;

    Ref<Mesh> m_Mesh;
    std::vector<Ref<Transform>> m_Bones;
    Ref<Transform> m_RootBone;
    Bounds m_LocalBounds;
    bool m_HasLocalBounds = false;

    mutable std::unique_ptr<Mesh> m_Skinned;
    mutable std::vector<Matrix4x4> m_Pose;  // the pose m_Skinned holds
    mutable std::vector<Matrix4x4> m_PoseScratch;
    mutable bool m_SkinnedPosed = false;  // m_Skinned holds m_Pose (not the rest mesh)
    mutable int m_SkinCount = 0;
    mutable int m_SkinnedFrame = -1;
    mutable uint32_t m_SkinnedSourceVersion = 0;
    mutable int m_SkinnedSourceId = 0;
};

}  // namespace engine
