/*
 * Moves a rest mesh's vertices by weighted bone matrices on the CPU and submits the result for
 * drawing. For a pixel-drawing context Collect goes through UpdateSkinnedMesh, which has
 * PrepareSkinnedMesh copy the rest mesh when needed, PoseMatrices compute one matrix per bone and
 * Skin write the vertices. The private mesh is guarded by the source's id and version, the last
 * frame skinned and the last pose. BakeMesh shares the pose and skin steps but bypasses these
 * caches.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/serialize/MathCodecs.h"
#include "engine/serialize/RefCodec.h"

namespace engine {

namespace {

// a += b * w over the upper 3x4 part (the bottom row of an affine matrix stays 0 0 0 1).
void AddScaled(Matrix4x4& a, const Matrix4x4& b, float w) {
    // Matrices are stored column by column, so entries 3, 7, 11 and 15 form the bottom row that is
    // skipped here.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r) a.m[c * 4 + r] += b.m[c * 4 + r] * w;
}

}  // namespace

SkinnedMeshRenderer::SkinnedMeshRenderer() = default;
SkinnedMeshRenderer::~SkinnedMeshRenderer() = default;

void SkinnedMeshRenderer::SetSharedMesh(Mesh* mesh) {
    m_Mesh = mesh;
    // Lets the mesh be updated again within the current frame; -1 stands for no frame skinned yet.
    m_SkinnedFrame = -1;
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) {
    m_Bones.assign(bones.begin(), bones.end());
    // The new bones are looked at even if this frame was already skinned. Whether vertices are
    // recomputed then depends on the matrices having changed.
    m_SkinnedFrame = -1;
}

// The "has bounds" flag is not among the visited fields, so after loading only a box with some
// size can show that one was set. A zero-size box from a file falls back to the rest mesh's
// bounds.
Bounds SkinnedMeshRenderer::localBounds() const {
    // Bounds read from a file count as set once they have a size.
    if (m_HasLocalBounds || m_LocalBounds.extents.sqrMagnitude() > 0) return m_LocalBounds;
    const Mesh* mesh = m_Mesh.get();
    return mesh ? mesh->bounds() : Bounds();
}

const Transform* SkinnedMeshRenderer::BoundsSpace() const {
    const Transform* root = m_RootBone.get();
    return root ? root : transform();
}

// Needs a mesh: callers check m_Mesh first. Yields one matrix per entry of m_Bones, whatever the
// number of bind poses.
void SkinnedMeshRenderer::PoseMatrices(std::vector<Matrix4x4>& out) const {
    // Rest mesh space → bone → world → this object's space. A bone that is gone leaves its
    // vertices where the rest mesh has them.
    const Mesh* mesh = m_Mesh.get();
    const std::vector<Matrix4x4>& bind = mesh->bindposes();
    const Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    out.resize(m_Bones.size());
    for (size_t b = 0; b < m_Bones.size(); ++b) {
        const Transform* bone = m_Bones[b].get();
        if (!bone) {
            out[b] = Matrix4x4::identity;
            continue;
        }
        // A bone without a bind pose is treated as if rest mesh space were its own space.
        const Matrix4x4& bp = b < bind.size() ? bind[b] : Matrix4x4::identity;
        out[b] = toLocal * bone->localToWorldMatrix() * bp;
    }
}

// Touches no member, so drawing and baking can share it. `positions` must already have the
// source's vertex count; an empty `normals` span means that none are wanted.
bool SkinnedMeshRenderer::Skin(const std::vector<Matrix4x4>& pose, std::span<Vector3> positions,
                               std::span<Vector3> normals, Bounds& box) const {
    const Mesh* mesh = m_Mesh.get();
    if (!mesh || mesh->vertexCount() == 0) return false;
    const std::vector<Vector3>& src = mesh->vertices();
    const std::vector<Vector3>& srcNormals = mesh->normals();
    const std::vector<BoneWeight>& weights = mesh->boneWeights();
    const size_t n = src.size();
    if (positions.size() != n) return false;
    // Normals that do not match the vertices are dropped, and the positions are still skinned.
    if (srcNormals.size() != n || normals.size() != n) normals = {};

    const int boneCount = int(pose.size());
    // Without one weight entry per vertex, or without bones, the vertices are copied in their rest
    // pose.
    const bool weighted = weights.size() == n && boneCount > 0;
    Vector3 lo = Vector3::positiveInfinity, hi = Vector3::negativeInfinity;
    for (size_t i = 0; i < n; ++i) {
        const Matrix4x4* m = nullptr;
        Matrix4x4 blended;
        if (weighted) {
            const BoneWeight& w = weights[i];
            const Matrix4x4* single = nullptr;
            blended = Matrix4x4::zero;
            float total = 0;
            for (int k = 0; k < 4; ++k) {
                const float wk = w.weight[k];
                const int bi = w.boneIndex[k];
                // Written as !(wk > 0) so that a NaN weight is skipped too. Bone indices out of
                // range are ignored, and the remaining weights make up for them below.
                if (!(wk > 0) || bi < 0 || bi >= boneCount) continue;
                // A vertex that follows one bone fully uses that bone's matrix directly. The blend
                // is still summed, because a later usable weight cancels the shortcut: weights 1
                // and 0.5 end up blended with a total of 1.5.
                if (total == 0 && wk >= 1.0f)
                    single = &pose[size_t(bi)];
                else
                    single = nullptr;
                AddScaled(blended, pose[size_t(bi)], wk);
                total += wk;
            }
            m = single;
            // With weights 0.5 and 0.3 the total is 0.8, and dividing by it gives shares of 0.625
            // and 0.375. A total of zero leaves `m` null, so the vertex keeps its rest position.
            if (!m && total > 0) {
                // Weights that do not add up to 1 are scaled to do so.
                if (std::abs(total - 1.0f) > 1e-4f)
                    for (int c = 0; c < 4; ++c)
                        for (int r = 0; r < 3; ++r) blended.m[c * 4 + r] /= total;
                // The sum started from the zero matrix and AddScaled skips the bottom row, so its
                // last entry is restored here.
                blended.m[15] = 1;
                m = &blended;
            }
        }
        if (m) {
            positions[i] = m->MultiplyPoint3x4(src[i]);
            if (!normals.empty()) normals[i] = m->MultiplyVector(srcNormals[i]).normalized();
        } else {
            positions[i] = src[i];
            if (!normals.empty()) normals[i] = srcNormals[i];
        }
        lo = Vector3::Min(lo, positions[i]);
        hi = Vector3::Max(hi, positions[i]);
    }
    // Bounds takes a centre and a full size. At least one vertex was processed, so the infinite
    // starting values are gone.
    box = Bounds((lo + hi) * 0.5f, hi - lo);
    return true;
}

bool SkinnedMeshRenderer::PrepareSkinnedMesh() const {
    const Mesh* mesh = m_Mesh.get();
    if (!mesh) return false;
    if (!m_Skinned) {
        m_Skinned = std::make_unique<Mesh>();
        m_Skinned->SetName("Skinned " + gameObject()->name());
        m_Skinned->MarkDynamic();
        m_SkinnedSourceId = 0;
    }
    // The id notices another mesh being assigned, the version an edit to the same mesh.
    if (m_SkinnedSourceId != mesh->GetInstanceID() || m_SkinnedSourceVersion != mesh->changeVersion()) {
        // Topology, uvs and colours come once from the rest mesh; the rest pose until skinned.
        Mesh& out = *m_Skinned;
        out.Clear();
        out.SetVertices(mesh->vertices());
        if (mesh->normals().size() == mesh->vertices().size()) out.SetNormals(mesh->normals());
        if (!mesh->uv().empty()) out.SetUVs(0, mesh->uv());
        if (!mesh->colors().empty()) out.SetColors(mesh->colors());
        out.SetSubMeshCount(mesh->subMeshCount());
        for (int s = 0; s < mesh->subMeshCount(); ++s) out.SetTriangles(mesh->GetIndices(s), s, false);
        out.SetBounds(mesh->bounds());
        m_SkinnedSourceId = mesh->GetInstanceID();
        m_SkinnedSourceVersion = mesh->changeVersion();
        // The vertices are in the rest pose again, so m_Pose no longer describes them. Without
        // this reset an unmoved pose would pass as already skinned and the rest pose would be
        // drawn.
        m_SkinnedPosed = false;
        m_SkinnedFrame = -1;
    }
    return true;
}

bool SkinnedMeshRenderer::UpdateSkinnedMesh() const {
    // Comes before the frame check because a rebuilt copy resets m_SkinnedFrame and has to be
    // skinned again.
    if (!PrepareSkinnedMesh()) return false;
    Mesh& out = *m_Skinned;
    const int frame = Time::frameCount();
    // Further cameras in the same frame reuse the vertices; bones moved after the first one show
    // in the next frame.
    if (m_SkinnedFrame == frame) return out.vertexCount() > 0;
    m_SkinnedFrame = frame;
    // A pose that has not moved (an idle character, a paused game) keeps last frame's vertices.
    PoseMatrices(m_PoseScratch);
    // Compared bit by bit: a difference such as 0 against -0 merely costs one extra skinning.
    if (m_SkinnedPosed && m_PoseScratch.size() == m_Pose.size() &&
        std::equal(
            m_PoseScratch.begin(), m_PoseScratch.end(), m_Pose.begin(),
            [](const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }))
        return out.vertexCount() > 0;
    // Skinned straight into the drawn mesh: it already has the rest mesh's vertex count.
    if (out.vertexCount() != m_Mesh->vertexCount()) return false;
    const bool normals = out.normals().size() == out.vertices().size();
    Bounds box;
    if (!Skin(m_PoseScratch, out.EditVertices(), normals ? out.EditNormals() : std::span<Vector3>{}, box))
        return false;
    // Swapped only after success, so m_Pose always matches the vertices; both buffers keep their
    // storage for the next frame.
    std::swap(m_Pose, m_PoseScratch);
    m_SkinnedPosed = true;
    ++m_SkinCount;
    out.SetBounds(box);
    return true;
}

// Computes into its own buffers, so bones moved earlier in this frame count. `mesh` must not be
// the shared mesh, which would be cleared before it is read. Without a source or vertices it stays
// empty.
void SkinnedMeshRenderer::BakeMesh(Mesh& mesh) {
    mesh.Clear();
    const Mesh* src = m_Mesh.get();
    if (!src) return;
    std::vector<Matrix4x4> pose;
    const size_t n = size_t(src->vertexCount());
    std::vector<Vector3> positions(n), normals(src->normals().size() == n ? n : 0);
    Bounds box;
    PoseMatrices(pose);
    if (!Skin(pose, positions, normals, box)) return;
    mesh.SetVertices(positions);
    if (!normals.empty()) mesh.SetNormals(normals);
    if (!src->uv().empty()) mesh.SetUVs(0, src->uv());
    if (!src->colors().empty()) mesh.SetColors(src->colors());
    mesh.SetSubMeshCount(src->subMeshCount());
    for (int s = 0; s < src->subMeshCount(); ++s) mesh.SetTriangles(src->GetIndices(s), s, false);
    mesh.SetBounds(box);
}

bool SkinnedMeshRenderer::ComputeWorldBounds(Bounds& out) const {
    const Mesh* mesh = m_Mesh.get();
    if (!mesh || mesh->vertexCount() == 0) return false;
    if (updateWhenOffscreen && UpdateSkinnedMesh()) {
        // The skinned mesh lies in this object's space; bounds are kept in the root bone's.
        const Matrix4x4 toSpace = BoundsSpace()->worldToLocalMatrix() * transform()->localToWorldMatrix();
        // The followed box replaces any set by SetLocalBounds. These fields are not mutable,
        // unlike the skinning cache, hence the cast.
        auto* self = const_cast<SkinnedMeshRenderer*>(this);
        self->m_LocalBounds = TransformBounds(toSpace, m_Skinned->bounds());
        self->m_HasLocalBounds = true;
    }
    out = TransformBounds(BoundsSpace()->localToWorldMatrix(), localBounds());
    return true;
}

bool SkinnedMeshRenderer::CullingBounds(Bounds& out, const RenderContext& ctx) const {
    if (ctx.drawsPixels) return ComputeWorldBounds(out);
    // Nothing is seen: the set bounds do, without posing the mesh for them.
    const Mesh* mesh = m_Mesh.get();
    if (!mesh || mesh->vertexCount() == 0) return false;
    out = TransformBounds(BoundsSpace()->localToWorldMatrix(), localBounds());
    return true;
}

void SkinnedMeshRenderer::Collect(RenderContext& ctx) {
    // The null device counts the draws of the unposed mesh: nobody looks at its vertices.
    if (!(ctx.drawsPixels ? UpdateSkinnedMesh() : PrepareSkinnedMesh())) return;
    const Mesh* mesh = m_Skinned.get();
    const int subMeshes = mesh->subMeshCount();
    if (subMeshes <= 0 || mesh->vertexCount() == 0) return;
    const Matrix4x4& model = transform()->localToWorldMatrix();
    const Vector3 center = model.MultiplyPoint3x4(mesh->bounds().center);
    // Without materials one draw is still submitted.
    const size_t draws = std::max(materialCount(), size_t(1));
    for (size_t i = 0; i < draws; ++i) {
        // Surplus materials draw the last submesh again: three materials on two submeshes give 0,
        // 1, 1. With fewer materials than submeshes, the remaining submeshes are not drawn.
        const int sub = std::min(int(i), subMeshes - 1);
        ctx.Add(mesh, sub, MaterialAt(i), model, center, sortingOrder());
    }
}

// The skinned copy and its pose are left out, since they are rebuilt from these fields.
void SkinnedMeshRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v.Field("mesh", m_Mesh);
    v.Field("bones", m_Bones);
    v.Field("rootBone", m_RootBone);
    v.Field("updateWhenOffscreen", updateWhenOffscreen);
    v.Field("localBounds", m_LocalBounds);
}

}  // namespace engine
