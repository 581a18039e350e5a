/*
 * Builds the built-in shapes as indexed triangle meshes and maps shape types to names and back.
 * Each build function collects vertices and triangles in a local Builder, then replaces the target
 * mesh's contents at the end. Corner order is left to the Builder, which turns each triangle to
 * suit a given outward direction. Where flat faces meet at an edge, each face has its own
 * vertices, so the edge stays sharp.
 */
#include "engine/render/PrimitiveMeshes.h"

#include <cstring>
#include <vector>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Add appends one entry to each vertex array, so an index means the same vertex in all three.
struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> idx;

    int Add(Vector3 p, Vector3 normal, Vector2 t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return int(v.size()) - 1;
    }
    // Orders the corners so that the face is clockwise seen from where `outward` points.
    void Tri(int a, int b, int c, Vector3 outward) {
        // Corners (0,0,0), (1,0,0), (0,1,0) give a cross product of (0,0,1); with an outward of
        // (0,0,-1) the dot is -1, so b and c swap. Only the sign counts, so outward need not have
        // unit length.
        const Vector3 face = Vector3::Cross(v[size_t(b)] - v[size_t(a)], v[size_t(c)] - v[size_t(a)]);
        if (Vector3::Dot(face, outward) < 0) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    }
    void Quad(int a, int b, int c, int d, Vector3 outward) {  // a b c d around the edge
        Tri(a, b, c, outward);
        Tri(a, c, d, outward);
    }
    void Into(Mesh& mesh) {
        mesh.Clear();
        mesh.SetSubMeshCount(1);
        mesh.SetVertices(v);
        mesh.SetNormals(n);
        mesh.SetUVs(0, uv);
        mesh.SetTriangles(idx, 0);
    }
};

}  // namespace

void BuildCube(Mesh& mesh) {
    Builder b;
    const Vector3 axes[6] = {Vector3::right, Vector3::left,    Vector3::up,
                             Vector3::down,  Vector3::forward, Vector3::back};
    // Four new vertices per face, 24 in all, because a shared corner could hold only one normal.
    for (const Vector3 n : axes) {
        // Two axes spanning the face.
        const Vector3 u = Mathf::Abs(n.y) > 0.5f ? Vector3::right : Vector3::up;
        // For the top and bottom faces an up vector would make this cross product zero, hence the
        // switch to right above.
        const Vector3 w = Vector3::Cross(n, u);
        const Vector3 c = n * 0.5f;
        const int a = b.Add(c - u * 0.5f - w * 0.5f, n, {0, 0});
        const int bb = b.Add(c + u * 0.5f - w * 0.5f, n, {1, 0});
        const int cc = b.Add(c + u * 0.5f + w * 0.5f, n, {1, 1});
        const int d = b.Add(c - u * 0.5f + w * 0.5f, n, {0, 1});
        b.Quad(a, bb, cc, d, n);
    }
    b.Into(mesh);
}

namespace {
// Latitude-longitude rings from the south pole to the north pole. A capsule is a sphere cut at
// its equator with the halves `middle` below and above the centre.
void BuildRoundBody(Mesh& mesh, float radius, float middle, int segments, int ringsPerHalf) {
    Builder b;
    segments = std::max(segments, 3);
    ringsPerHalf = std::max(ringsPerHalf, 2);
    struct Ring {
        float y, radius, centreY;
    };
    std::vector<Ring> rings;
    for (int r = 0; r <= 2 * ringsPerHalf; ++r) {
        const float theta = Mathf::PI * float(r) / float(2 * ringsPerHalf);
        // With a middle above 0 the equator ring counts as south and is then added again at
        // +middle; the strip between the two is the straight side. Eight rings per half give 17
        // rings for a sphere, 18 for a capsule.
        const bool south = r < ringsPerHalf || (r == ringsPerHalf && middle > 0);
        const float centre = south ? -middle : middle;
        rings.push_back({centre - Mathf::Cos(theta) * radius, Mathf::Sin(theta) * radius, centre});
        if (r == ringsPerHalf && middle > 0) rings.push_back({middle, radius, middle});
    }
    const float total = 2.0f * (radius + middle);
    std::vector<int> prev;
    for (const Ring& ring : rings) {
        std::vector<int> cur;
        // The last vertex repeats the first position with u at 1 instead of 0, so the texture does
        // not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * Mathf::PI * float(s) / float(segments);
            const Vector3 p{Mathf::Cos(phi) * ring.radius, ring.y, Mathf::Sin(phi) * ring.radius};
            // Measured from the ring's own centre, so normals along a capsule's straight side are
            // horizontal and blend smoothly into the caps.
            const Vector3 n = (p - Vector3{0, ring.centreY, 0}).normalized();
            cur.push_back(b.Add(p, n, {float(s) / float(segments), (ring.y + radius + middle) / total}));
        }
        if (!prev.empty()) {
            for (int s = 0; s < segments; ++s) {
                const int a = prev[size_t(s)], c = prev[size_t(s + 1)], d = cur[size_t(s + 1)],
                          e = cur[size_t(s)];
                const Vector3 mid =
                    (b.v[size_t(a)] + b.v[size_t(c)] + b.v[size_t(d)] + b.v[size_t(e)]) * 0.25f;
                // Outward is taken from the nearest point on the axis between the two cap centres;
                // for a sphere that is the origin.
                const Vector3 out = mid - Vector3{0, Mathf::Clamp(mid.y, -middle, middle), 0};
                // At the poles a ring is a single point: one triangle instead of a quad.
                if (b.v[size_t(a)] == b.v[size_t(c)])
                    b.Tri(a, d, e, out);
                else if (b.v[size_t(d)] == b.v[size_t(e)])
                    b.Tri(a, c, d, out);
                else
                    b.Quad(a, c, d, e, out);
            }
        }
        prev = std::move(cur);
    }
    b.Into(mesh);
}
}  // namespace

void BuildSphere(Mesh& mesh, int segments, int rings) {
    // Rings are counted from pole to pole: 16 becomes 8 per half, and an odd 9 becomes 4.
    BuildRoundBody(mesh, 0.5f, 0.0f, segments, std::max(rings / 2, 2));
}

void BuildCapsule(Mesh& mesh, int segments, int ringsPerCap) {
    BuildRoundBody(mesh, 0.5f, 0.5f, segments, ringsPerCap);
}

void BuildCylinder(Mesh& mesh, int segments) {
    Builder b;
    segments = std::max(segments, 3);
    std::vector<int> bottom, top;
    for (int s = 0; s <= segments; ++s) {
        const float phi = 2.0f * Mathf::PI * float(s) / float(segments);
        const Vector3 d{Mathf::Cos(phi), 0, Mathf::Sin(phi)};
        bottom.push_back(b.Add(d * 0.5f + Vector3{0, -1, 0}, d, {float(s) / float(segments), 0}));
        top.push_back(b.Add(d * 0.5f + Vector3{0, 1, 0}, d, {float(s) / float(segments), 1}));
    }
    for (int s = 0; s < segments; ++s) {
        const Vector3 mid = (b.v[size_t(bottom[size_t(s)])] + b.v[size_t(bottom[size_t(s + 1)])]) * 0.5f;
        b.Quad(bottom[size_t(s)], bottom[size_t(s + 1)], top[size_t(s + 1)], top[size_t(s)],
               Vector3{mid.x, 0, mid.z});
    }
    // y is both the cap's height and its normal's direction, which works because the half height
    // is 1. Both rims run the same way round; Tri flips the winding where needed.
    for (const float y : {-1.0f, 1.0f}) {
        const Vector3 n{0, y, 0};
        const int centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
        std::vector<int> rim;
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * Mathf::PI * float(s) / float(segments);
            rim.push_back(b.Add({Mathf::Cos(phi) * 0.5f, y, Mathf::Sin(phi) * 0.5f}, n,
                                {0.5f + Mathf::Cos(phi) * 0.5f, 0.5f + Mathf::Sin(phi) * 0.5f}));
        }
        for (int s = 0; s < segments; ++s) b.Tri(centre, rim[size_t(s)], rim[size_t(s + 1)], n);
    }
    b.Into(mesh);
}

void BuildPlane(Mesh& mesh, int cells) {
    Builder b;
    cells = std::max(cells, 1);
    const float size = 10.0f;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            const float fx = float(x) / float(cells), fz = float(z) / float(cells);
            b.Add({(fx - 0.5f) * size, 0, (fz - 0.5f) * size}, Vector3::up, {fx, fz});
        }
    const int row = cells + 1;
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // Vertices lie row by row along x. With 10 cells a row has 11, so cell x=2, z=1 starts
            // at 13 and its far corner is 25.
            const int a = z * row + x;
            b.Quad(a, a + 1, a + row + 1, a + row, Vector3::up);
        }
    b.Into(mesh);
}

void BuildQuad(Mesh& mesh) {
    Builder b;
    const Vector3 n = Vector3::back;
    const int a = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
    const int c = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
    const int d = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
    const int e = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
    b.Quad(a, c, d, e, n);
    b.Into(mesh);
}

// Each shape gets its builder's default detail. A value outside the enum matches no case and
// leaves the mesh untouched.
void BuildPrimitive(Mesh& mesh, PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            BuildSphere(mesh);
            break;
        case PrimitiveType::Capsule:
            BuildCapsule(mesh);
            break;
        case PrimitiveType::Cylinder:
            BuildCylinder(mesh);
            break;
        case PrimitiveType::Cube:
            BuildCube(mesh);
            break;
        case PrimitiveType::Plane:
            BuildPlane(mesh);
            break;
        case PrimitiveType::Quad:
            BuildQuad(mesh);
            break;
    }
}

namespace {
// Indexed by enum value, so the order must follow PrimitiveType, and the loop bound in
// PrimitiveFromName must equal the length.
constexpr const char* kNames[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
}

const char* PrimitiveName(PrimitiveType type) {
    return kNames[int(type)];
}

// The match is exact, case included, so "cube" is not found; on failure type keeps its old value.
bool PrimitiveFromName(const char* name, PrimitiveType& type) {
    for (int i = 0; i < 6; ++i) {
        if (std::strcmp(name, kNames[i]) == 0) {
            type = PrimitiveType(i);
            return true;
        }
    }
    return false;
}

}  // namespace engine
