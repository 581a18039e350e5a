#include "packages/slicing/MeshGeometry.h"

namespace slicing {

using engine::Vector3;

void MeshGeometry::Clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    for (auto& s : subMeshes) s.clear();
}

size_t MeshGeometry::triangleCount() const {
    size_t n = 0;
    for (const auto& s : subMeshes) n += s.size() / 3;
    return n;
}

double SignedVolume(const MeshGeometry& mesh) {
    // Sum of the tetrahedra from the origin to every face (divergence theorem), relative to
    // the first vertex so that meshes far from the origin keep their precision.
    if (mesh.positions.empty()) return 0.0;
    const Vector3 o = mesh.positions[0];
    double sum = 0.0;
    for (const auto& sub : mesh.subMeshes) {
        for (size_t t = 0; t + 2 < sub.size(); t += 3) {
            const Vector3 a = mesh.positions[sub[t]] - o, b = mesh.positions[sub[t + 1]] - o,
                          c = mesh.positions[sub[t + 2]] - o;
            sum += double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) -
                   double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
                   double(a.z) * (double(b.x) * c.y - double(b.y) * c.x);
        }
    }
    return sum / 6.0;
}

engine::Bounds ComputeBounds(const MeshGeometry& mesh) {
    if (mesh.positions.empty()) return engine::Bounds();
    Vector3 lo = mesh.positions[0], hi = lo;
    for (const Vector3& p : mesh.positions) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    return engine::Bounds((lo + hi) * 0.5f, hi - lo);
}

}  // namespace slicing
