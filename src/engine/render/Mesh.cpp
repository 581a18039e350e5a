/*
 * Stores triangle geometry in vectors and checks it on the way in. Setters that can refuse do so
 * before writing, so a failed call logs an error and leaves the mesh as it was. Accepted triangle
 * indices stay below the vertex count, and RecalculateNormals relies on that when it reads
 * vertices through them. Vertices therefore go in first, then the sub-mesh count, then the
 * triangles. Changes to the geometry raise m_ChangeVersion.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace engine {

Mesh::Mesh() {
    m_SubMeshes.resize(1);
}

std::string Mesh::debugName() const {
    return name().empty() ? std::string("Mesh") : "Mesh '" + name() + "'";
}

// The hook runs while the vectors still exist, since members are destroyed after this body. Handle
// 0 means there are no buffers to release.
Mesh::~Mesh() {
    if (m_GpuHandle != 0 && s_ReleaseHook) s_ReleaseHook(this, m_GpuHandle);
}

void Mesh::CopyFrom(const Mesh& o) {
    if (&o == this) return;
    m_Vertices = o.m_Vertices;
    m_Normals = o.m_Normals;
    m_UV = o.m_UV;
    m_Colors = o.m_Colors;
    m_BoneWeights = o.m_BoneWeights;
    m_Bindposes = o.m_Bindposes;
    m_SubMeshCount = o.m_SubMeshCount;
    // Only ever grows, to keep the capacity of spare lists. With 3 lists here and 1 in the source,
    // lists 1 and 2 keep their old triangles, but they lie past m_SubMeshCount, where the readers
    // don't look.
    m_SubMeshes.resize(std::max<size_t>(m_SubMeshes.size(), size_t(o.m_SubMeshCount)));
    for (int i = 0; i < o.m_SubMeshCount; ++i) m_SubMeshes[size_t(i)] = o.m_SubMeshes[size_t(i)];
    m_Bounds = o.m_Bounds;
    m_Dynamic = o.m_Dynamic;
    ++m_ChangeVersion;
}

bool Mesh::CheckAttributeSize(size_t size, const char* what) const {
    // Zero passes whatever the vertex count, because assigning an empty span is how an attribute
    // is removed.
    if (size == 0 || size == m_Vertices.size()) return true;
    Debug::LogErrorFormat("{}: {} has {} entries, the mesh has {} vertices; the array must be the same size",
                          debugName(), what, size, m_Vertices.size());
    return false;
}

bool Mesh::SetVertices(std::span<const Vector3> vertices) {
    uint32_t highest = 0;
    bool any = false;
    // The triangles fit the current vertices, so they fit as many or more (meshes re-posed or
    // rebuilt every frame skip the scan).
    for (int s = 0; s < m_SubMeshCount && vertices.size() < m_Vertices.size(); ++s) {
        for (uint32_t i : m_SubMeshes[size_t(s)]) {
            highest = std::max(highest, i);
            any = true;
        }
    }
    // Going from 8 vertices to 4 while a triangle uses index 5 is refused here, before anything is
    // written. The any flag tells "index 0 is used" from "no triangles", so a mesh without
    // triangles may drop to zero vertices.
    if (any && highest >= vertices.size()) {
        Debug::LogErrorFormat("{}: {} vertices are too few, the triangles use vertex {}", debugName(),
                              vertices.size(), highest);
        return false;
    }
    m_Vertices.assign(vertices.begin(), vertices.end());
    const size_t n = m_Vertices.size();
    // An absent attribute must stay empty; resizing it would turn it into filler data. The bounds
    // are left alone and stay old until RecalculateBounds runs.
    if (!m_Normals.empty()) m_Normals.resize(n);
    if (!m_UV.empty()) m_UV.resize(n);
    if (!m_Colors.empty()) m_Colors.resize(n, Color::white);
    if (!m_BoneWeights.empty()) m_BoneWeights.resize(n);
    ++m_ChangeVersion;
    return true;
}

bool Mesh::SetNormals(std::span<const Vector3> normals) {
    if (!CheckAttributeSize(normals.size(), "normals")) return false;
    m_Normals.assign(normals.begin(), normals.end());
    ++m_ChangeVersion;
    return true;
}

bool Mesh::SetUVs(int channel, std::span<const Vector2> uvs) {
    if (channel != 0) {
        Debug::LogErrorFormat("{}: uv channel {} is not supported (only channel 0)", debugName(), channel);
        return false;
    }
    if (!CheckAttributeSize(uvs.size(), "uv")) return false;
    m_UV.assign(uvs.begin(), uvs.end());
    ++m_ChangeVersion;
    return true;
}

bool Mesh::SetColors(std::span<const Color> colors) {
    if (!CheckAttributeSize(colors.size(), "colors")) return false;
    m_Colors.assign(colors.begin(), colors.end());
    ++m_ChangeVersion;
    return true;
}

void Mesh::SetSubMeshCount(int count) {
    count = std::max(count, 0);
    if (size_t(count) > m_SubMeshes.size()) m_SubMeshes.resize(size_t(count));
    for (size_t i = size_t(count); i < m_SubMeshes.size(); ++i) m_SubMeshes[i].clear();
    // Lists between the old and the new count may still hold triangles from before a CopyFrom.
    // Without this they would come back as live geometry, never checked against the current
    // vertices.
    for (int i = m_SubMeshCount; i < count; ++i) m_SubMeshes[size_t(i)].clear();
    m_SubMeshCount = count;
    ++m_ChangeVersion;
}

namespace {
template <class I>
bool ValidTriangles(std::span<const I> tris, size_t vertexCount, const std::string& name, int submesh) {
    if (tris.size() % 3 != 0) {
        Debug::LogErrorFormat("{}: sub-mesh {} gets {} indices, not a multiple of 3", name, submesh,
                              tris.size());
        return false;
    }
    for (size_t k = 0; k < tris.size(); ++k) {
        // Widening to 64 bits lets one test serve both index types: an int of -1 is caught before
        // the cast to size_t, and a large uint32_t is compared at its full value.
        const long long i = (long long)tris[k];
        if (i < 0 || size_t(i) >= vertexCount) {
            Debug::LogErrorFormat("{}: sub-mesh {} index {} (at {}) is outside the {} vertices", name,
                                  submesh, i, k, vertexCount);
            return false;
        }
    }
    return true;
}
}  // namespace

bool Mesh::SetTriangles(std::span<const int> tris, int submesh, bool calculateBounds) {
    if (submesh < 0 || submesh >= m_SubMeshCount) {
        Debug::LogErrorFormat("{}: sub-mesh {} does not exist ({} sub-meshes)", debugName(), submesh,
                              m_SubMeshCount);
        return false;
    }
    if (!ValidTriangles(tris, m_Vertices.size(), debugName(), submesh)) return false;
    auto& dst = m_SubMeshes[size_t(submesh)];
    dst.resize(tris.size());
    for (size_t k = 0; k < tris.size(); ++k) dst[k] = uint32_t(tris[k]);
    // This raises the version as well, so one call can move it by 2; compare versions for
    // inequality rather than counting steps.
    if (calculateBounds) RecalculateBounds();
    ++m_ChangeVersion;
    return true;
}

bool Mesh::SetTriangles(std::span<const uint32_t> tris, int submesh, bool calculateBounds) {
    if (submesh < 0 || submesh >= m_SubMeshCount) {
        Debug::LogErrorFormat("{}: sub-mesh {} does not exist ({} sub-meshes)", debugName(), submesh,
                              m_SubMeshCount);
        return false;
    }
    if (!ValidTriangles(tris, m_Vertices.size(), debugName(), submesh)) return false;
    m_SubMeshes[size_t(submesh)].assign(tris.begin(), tris.end());
    if (calculateBounds) RecalculateBounds();
    ++m_ChangeVersion;
    return true;
}

const std::vector<uint32_t>& Mesh::GetIndices(int submesh) const {
    static const std::vector<uint32_t> kNone;
    if (submesh < 0 || submesh >= m_SubMeshCount) return kNone;
    return m_SubMeshes[size_t(submesh)];
}

// Sub-meshes share one vertex array, so their indices are joined without an offset.
std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    all.reserve(indexCount());
    for (int s = 0; s < m_SubMeshCount; ++s)
        for (uint32_t i : m_SubMeshes[size_t(s)]) all.push_back(int(i));
    return all;
}

size_t Mesh::indexCount() const {
    size_t n = 0;
    for (int s = 0; s < m_SubMeshCount; ++s) n += m_SubMeshes[size_t(s)].size();
    return n;
}

// Adds each face's cross product to its three corners, then normalizes the sums. For a = (0,0,0),
// b = (0,1,0), c = (1,0,0) the product is (0,0,-1): length 1 for an area of 0.5.
void Mesh::RecalculateNormals() {
    m_Normals.assign(m_Vertices.size(), Vector3::zero);
    for (int s = 0; s < m_SubMeshCount; ++s) {
        const auto& idx = m_SubMeshes[size_t(s)];
        for (size_t k = 0; k + 2 < idx.size(); k += 3) {
            const Vector3 a = m_Vertices[idx[k]], b = m_Vertices[idx[k + 1]], c = m_Vertices[idx[k + 2]];
            // Twice the area in length: larger faces weigh more. Clockwise front faces.
            const Vector3 n = Vector3::Cross(b - a, c - a);
            m_Normals[idx[k]] += n;
            m_Normals[idx[k + 1]] += n;
            m_Normals[idx[k + 2]] += n;
        }
    }
    for (auto& n : m_Normals) n = n.normalized();
    ++m_ChangeVersion;
}

void Mesh::RecalculateBounds() {
    if (m_Vertices.empty()) {
        m_Bounds = Bounds();
    } else {
        // Starting at the first vertex instead of zero keeps the origin out of the box: x values
        // from 5 to 7 give 5..7, not 0..7.
        Vector3 lo = m_Vertices[0], hi = m_Vertices[0];
        for (const Vector3& v : m_Vertices) {
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
        m_Bounds = Bounds::FromMinMax(lo, hi);
    }
    ++m_ChangeVersion;
}

bool Mesh::SetBoneWeights(std::span<const BoneWeight> weights) {
    if (!CheckAttributeSize(weights.size(), "bone weights")) return false;
    m_BoneWeights.assign(weights.begin(), weights.end());
    ++m_ChangeVersion;
    return true;
}

void Mesh::SetBindposes(std::span<const Matrix4x4> bindposes) {
    m_Bindposes.assign(bindposes.begin(), bindposes.end());
    ++m_ChangeVersion;
}

// Triangles go together with the vertices, so the next SetVertices can take any count without
// being refused. The dynamic flag and the GPU handle stay.
void Mesh::Clear() {
    m_Vertices.clear();
    m_Normals.clear();
    m_UV.clear();
    m_Colors.clear();
    m_BoneWeights.clear();
    m_Bindposes.clear();
    for (auto& s : m_SubMeshes) s.clear();
    m_Bounds = Bounds();
    ++m_ChangeVersion;
}

}  // namespace engine
