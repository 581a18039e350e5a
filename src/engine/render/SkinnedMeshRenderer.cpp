#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>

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
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r) a.m[c * 4 + r] += b.m[c * 4 + r] * w;
}

}  // namespace

SkinnedMeshRenderer::SkinnedMeshRenderer() = default;
SkinnedMeshRenderer::~SkinnedMeshRenderer() = default;

void SkinnedMeshRenderer::SetSharedMesh(Mesh* mesh) {
    m_Mesh = mesh;
    m_SkinnedFrame = -1;
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) {
    m_Bones.assign(bones.begin(), bones.end());
    m_SkinnedFrame = -1;
}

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

bool SkinnedMeshRenderer::Skin(std::vector<Vector3>& positions, std::vector<Vector3>& normals) const {
    const Mesh* mesh = m_Mesh.get();
    if (!mesh || mesh->vertexCount() == 0) return false;
    const std::vector<Vector3>& src = mesh->vertices();
    const std::vector<Vector3>& srcNormals = mesh->normals();
    const std::vector<BoneWeight>& weights = mesh->boneWeights();
    const std::vector<Matrix4x4>& bind = mesh->bindposes();
    const size_t n = src.size();
    positions.resize(n);
    normals.resize(srcNormals.size() == n ? n : 0);

    // Rest mesh space → bone → world → this object's space. A bone that is gone leaves its
    // vertices where the rest mesh has them.
    const Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    m_SkinMatrices.resize(m_Bones.size());
    for (size_t b = 0; b < m_Bones.size(); ++b) {
        const Transform* bone = m_Bones[b].get();
        if (!bone) {
            m_SkinMatrices[b] = Matrix4x4::identity;
            continue;
        }
        const Matrix4x4& bp = b < bind.size() ? bind[b] : Matrix4x4::identity;
        m_SkinMatrices[b] = toLocal * bone->localToWorldMatrix() * bp;
    }
    const int boneCount = int(m_SkinMatrices.size());
    const bool weighted = weights.size() == n && boneCount > 0;
    for (size_t i = 0; i < n; ++i) {
        if (!weighted) {
            positions[i] = src[i];
            if (!normals.empty()) normals[i] = srcNormals[i];
            continue;
        }
        const BoneWeight& w = weights[i];
        const Matrix4x4* single = nullptr;
        Matrix4x4 blended = Matrix4x4::zero;
        float total = 0;
        for (int k = 0; k < 4; ++k) {
            const float wk = w.weight[k];
            const int bi = w.boneIndex[k];
            if (!(wk > 0) || bi < 0 || bi >= boneCount) continue;
            if (total == 0 && wk >= 1.0f) single = &m_SkinMatrices[size_t(bi)];
            else single = nullptr;
            AddScaled(blended, m_SkinMatrices[size_t(bi)], wk);
            total += wk;
        }
        const Matrix4x4* m = single;
        if (!m) {
            if (!(total > 0)) {
                positions[i] = src[i];
                if (!normals.empty()) normals[i] = srcNormals[i];
                continue;
            }
            // Weights that do not add up to 1 are scaled to do so.
            if (std::abs(total - 1.0f) > 1e-4f)
                for (int c = 0; c < 4; ++c)
                    for (int r = 0; r < 3; ++r) blended.m[c * 4 + r] /= total;
            blended.m[15] = 1;
            m = &blended;
        }
        positions[i] = m->MultiplyPoint3x4(src[i]);
        if (!normals.empty()) normals[i] = m->MultiplyVector(srcNormals[i]).normalized();
    }
    return true;
}

bool SkinnedMeshRenderer::UpdateSkinnedMesh() const {
    const Mesh* mesh = m_Mesh.get();
    if (!mesh) return false;
    const int frame = Time::frameCount();
    if (m_Skinned && m_SkinnedFrame == frame && m_SkinnedSourceVersion == mesh->changeVersion() &&
        m_SkinnedSourceId == mesh->GetInstanceID())
        return m_Skinned->vertexCount() > 0;
    if (!m_Skinned) {
        m_Skinned = std::make_unique<Mesh>();
        m_Skinned->SetName("Skinned " + gameObject()->name());
        m_Skinned->MarkDynamic();
    }
    Mesh& out = *m_Skinned;
    if (m_SkinnedSourceId != mesh->GetInstanceID() || m_SkinnedSourceVersion != mesh->changeVersion()) {
        // Topology, uvs and colours come once from the rest mesh; positions every frame.
        out.Clear();
        out.SetVertices(mesh->vertices());
        if (!mesh->uv().empty()) out.SetUVs(0, mesh->uv());
        if (!mesh->colors().empty()) out.SetColors(mesh->colors());
        out.SetSubMeshCount(mesh->subMeshCount());
        for (int s = 0; s < mesh->subMeshCount(); ++s) out.SetTriangles(mesh->GetIndices(s), s, false);
        m_SkinnedSourceId = mesh->GetInstanceID();
        m_SkinnedSourceVersion = mesh->changeVersion();
    }
    m_SkinnedFrame = frame;
    if (!Skin(m_Positions, m_Normals)) return false;
    out.SetVertices(m_Positions);
    if (!m_Normals.empty()) out.SetNormals(m_Normals);
    out.RecalculateBounds();
    return true;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& mesh) {
    mesh.Clear();
    const Mesh* src = m_Mesh.get();
    if (!src) return;
    std::vector<Vector3> positions, normals;
    if (!Skin(positions, normals)) return;
    mesh.SetVertices(positions);
    if (!normals.empty()) mesh.SetNormals(normals);
    if (!src->uv().empty()) mesh.SetUVs(0, src->uv());
    if (!src->colors().empty()) mesh.SetColors(src->colors());
    mesh.SetSubMeshCount(src->subMeshCount());
    for (int s = 0; s < src->subMeshCount(); ++s) mesh.SetTriangles(src->GetIndices(s), s, false);
    mesh.RecalculateBounds();
}

bool SkinnedMeshRenderer::ComputeWorldBounds(Bounds& out) const {
    const Mesh* mesh = m_Mesh.get();
    if (!mesh || mesh->vertexCount() == 0) return false;
    if (updateWhenOffscreen && UpdateSkinnedMesh()) {
        // The skinned mesh lies in this object's space; bounds are kept in the root bone's.
        const Matrix4x4 toSpace = BoundsSpace()->worldToLocalMatrix() * transform()->localToWorldMatrix();
        auto* self = const_cast<SkinnedMeshRenderer*>(this);
        self->m_LocalBounds = TransformBounds(toSpace, m_Skinned->bounds());
        self->m_HasLocalBounds = true;
    }
    out = TransformBounds(BoundsSpace()->localToWorldMatrix(), localBounds());
    return true;
}

void SkinnedMeshRenderer::Collect(RenderContext& ctx) {
    if (!UpdateSkinnedMesh()) return;
    const Mesh* mesh = m_Skinned.get();
    const int subMeshes = mesh->subMeshCount();
    if (subMeshes <= 0) return;
    const Matrix4x4& model = transform()->localToWorldMatrix();
    const Vector3 center = model.MultiplyPoint3x4(mesh->bounds().center);
    const size_t draws = std::max(materialCount(), size_t(1));
    for (size_t i = 0; i < draws; ++i) {
        const int sub = std::min(int(i), subMeshes - 1);
        ctx.Add(mesh, sub, MaterialAt(i), model, center, sortingOrder());
    }
}

void SkinnedMeshRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v.Field("mesh", m_Mesh);
    v.Field("bones", m_Bones);
    v.Field("rootBone", m_RootBone);
    v.Field("updateWhenOffscreen", updateWhenOffscreen);
    v.Field("localBounds", m_LocalBounds);
}

}  // namespace engine
