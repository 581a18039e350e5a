/*
 * Fills meshes by hand and checks what they work out, what they refuse and when they give up GPU
 * handles. Vertices go in before triangles, because indices are checked against the vertex count
 * as they are set. Front faces are wound clockwise, so the cross product of a triangle's first two
 * edges points out of its front. A refused call returns false, logs an error and leaves the mesh
 * and its version as they were.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMeshes.h"

namespace engine {
namespace {

// Seen from -Z with x to the right, the corners run lower left, upper left, upper right, lower
// right.
std::vector<Vector3> Square() {
    return {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
}
// Clockwise seen from -Z (the default camera side).
const std::vector<int> kSquareTris = {0, 1, 2, 0, 2, 3};

TEST(MeshTest, BoundsFollowTheVerticesWhenTrianglesAreSet) {
    Mesh m;
    EXPECT_EQ(m.bounds(), Bounds());
    m.SetVertices(std::vector<Vector3>{{-1, 2, 3}, {4, -5, 6}, {0, 0, -7}});
    m.SetTriangles(std::vector<int>{0, 1, 2});
    EXPECT_TRUE(Approximately(m.bounds().min(), {-1, -5, -7}));
    EXPECT_TRUE(Approximately(m.bounds().max(), {4, 2, 6}));

    // Without the recalculation the old bounds stay until asked.
    m.SetVertices(std::vector<Vector3>{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
    m.SetTriangles(std::vector<int>{0, 1, 2}, 0, /*calculateBounds=*/false);
    EXPECT_TRUE(Approximately(m.bounds().max(), {4, 2, 6}));
    m.RecalculateBounds();
    EXPECT_TRUE(Approximately(m.bounds().min(), {0, 0, 0}));
    EXPECT_TRUE(Approximately(m.bounds().max(), {2, 2, 2}));

    m.Clear();
    EXPECT_EQ(m.bounds(), Bounds());
}

TEST(MeshTest, RecalculatedNormalsFaceTheClockwiseSide) {
    Mesh m;
    m.SetVertices(Square());
    m.SetTriangles(kSquareTris);
    m.RecalculateNormals();
    ASSERT_EQ(m.normals().size(), 4u);
    // Both triangles lie in the plane z = 0, so averaging at the shared corners 0 and 2 changes
    // nothing and all four normals agree.
    for (const Vector3& n : m.normals()) EXPECT_TRUE(Approximately(n, Vector3::back)) << n;
}

TEST(MeshTest, SharedVerticesAverageTheirFacesByArea) {
    // A roof: a narrow face tilted towards -X and a face twice as wide tilted towards +X
    // share the ridge; the ridge normal leans towards the larger face.
    Mesh m;
    // Vertices 0 and 1 form the ridge, 2 and 3 the foot of the left face, 4 and 5 the foot of the
    // right one. Vertex 0 is in all four triangles, so both faces count there with their whole
    // area.
    m.SetVertices(std::vector<Vector3>{{0, 1, 0}, {0, 1, 1}, {-1, 0, 0}, {-1, 0, 1}, {2, -1, 0}, {2, -1, 1}});
    m.SetTriangles(std::vector<int>{0, 2, 3, 0, 3, 1, 0, 1, 5, 0, 5, 4});
    m.RecalculateNormals();
    const Vector3 left = Vector3{-1, 1, 0}.normalized();
    const Vector3 right = Vector3{1, 1, 0}.normalized();
    const float leftArea = Mathf::Sqrt(2.0f), rightArea = 2.0f * Mathf::Sqrt(2.0f);
    // The weighted normals are (-1, 1, 0) and (2, 2, 0). They add up to (1, 3, 0), about (0.32,
    // 0.95, 0) once normalised, while equal weights would point straight up.
    const Vector3 ridge = (left * leftArea + right * rightArea).normalized();
    EXPECT_TRUE(Approximately(m.normals()[0], ridge, 1e-4f)) << m.normals()[0];
    EXPECT_TRUE(Approximately(m.normals()[2], left, 1e-4f)) << m.normals()[2];
    EXPECT_TRUE(Approximately(m.normals()[4], right, 1e-4f)) << m.normals()[4];
}

TEST(MeshTest, PrimitivesHaveOutwardClockwiseFacesAndTheUsualSizes) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
    };
    const Case cases[] = {
        {PrimitiveType::Cube, {1, 1, 1}},    {PrimitiveType::Sphere, {1, 1, 1}},
        {PrimitiveType::Capsule, {1, 2, 1}}, {PrimitiveType::Cylinder, {1, 2, 1}},
        {PrimitiveType::Plane, {10, 0, 10}}, {PrimitiveType::Quad, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PrimitiveName(c.type));
        Mesh m;
        BuildPrimitive(m, c.type);
        EXPECT_TRUE(Approximately(m.bounds().size(), c.size, 1e-4f)) << m.bounds();
        EXPECT_TRUE(Approximately(m.bounds().center, Vector3::zero, 1e-4f));
        ASSERT_EQ(m.normals().size(), size_t(m.vertexCount()));
        ASSERT_EQ(m.uv().size(), size_t(m.vertexCount()));
        const auto& idx = m.GetIndices(0);
        ASSERT_FALSE(idx.empty());
        for (size_t k = 0; k < idx.size(); k += 3) {
            const Vector3 a = m.vertices()[idx[k]], b = m.vertices()[idx[k + 1]],
                          d = m.vertices()[idx[k + 2]];
            // The stored normals of the three corners are added up to stand for the outward side,
            // since on a round shape none of them need match the flat face. Asking for more than
            // zero also rejects triangles without area, whose cross product is zero.
            const Vector3 face = Vector3::Cross(b - a, d - a);
            const Vector3 authored = m.normals()[idx[k]] + m.normals()[idx[k + 1]] + m.normals()[idx[k + 2]];
            ASSERT_GT(Vector3::Dot(face, authored), 0.0f) << "triangle " << k / 3 << " is wound inwards";
        }
    }
}

// One mesh goes through all the cases, so each refused call has to leave it fit for the next. The
// version is read after the setup, and an unchanged value shows that a refusal does not count as a
// change.
TEST(MeshTest, BadInputIsRefusedWithAnErrorAndKeepsTheMesh) {
    Mesh m;
    m.SetVertices(Square());
    m.SetTriangles(kSquareTris);
    const uint32_t version = m.changeVersion();

    struct Case {
        const char* what;
        std::function<bool(Mesh&)> call;
        const char* message;
    };
    // The mesh has four vertices and one sub-mesh, so index 4 and sub-mesh 1 are the first ones
    // out of range. The list for uv channel 1 has the right length, which leaves the channel as
    // the only fault. Two vertices are too few for triangles that reach index 3.
    const Case cases[] = {
        {"index past the vertices",
         [](Mesh& x) {
             return x.SetTriangles(std::vector<int>{0, 1, 4});
         },
         "outside"},
        {"negative index",
         [](Mesh& x) {
             return x.SetTriangles(std::vector<int>{0, -1, 2});
         },
         "outside"},
        {"not whole triangles",
         [](Mesh& x) {
             return x.SetTriangles(std::vector<int>{0, 1});
         },
         "multiple of 3"},
        {"missing sub-mesh",
         [](Mesh& x) {
             return x.SetTriangles(std::vector<int>{0, 1, 2}, 1);
         },
         "does not exist"},
        {"uv count", [](Mesh& x) { return x.SetUVs(0, std::vector<Vector2>(3)); }, "same size"},
        {"uv channel", [](Mesh& x) { return x.SetUVs(1, std::vector<Vector2>(4)); }, "channel"},
        {"colour count", [](Mesh& x) { return x.SetColors(std::vector<Color>(5)); }, "same size"},
        {"normal count", [](Mesh& x) { return x.SetNormals(std::vector<Vector3>(1)); }, "same size"},
        {"vertices fewer than used",
         [](Mesh& x) {
             return x.SetVertices(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}});
         },
         "too few"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_FALSE(c.call(m));
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(c.message), std::string::npos) << log.Errors()[0];
        EXPECT_EQ(m.vertexCount(), 4);
        EXPECT_EQ(m.triangles(), kSquareTris);
        EXPECT_EQ(m.changeVersion(), version);
    }
}

TEST(MeshTest, RebuildingEveryFrameReusesTheStorageAndBumpsTheVersion) {
    Mesh m;
    m.MarkDynamic();
    std::vector<Vector3> verts(120);
    std::vector<Vector2> uvs(120);
    std::vector<int> tris;
    // Each vertex starts a triangle with the two after it, up to vertex 117, which makes 118
    // triangles and 354 indices.
    for (int i = 0; i + 2 < 120; ++i) tris.insert(tris.end(), {i, i + 1, i + 2});
    const Vector3* vertexStore = nullptr;
    const uint32_t* indexStore = nullptr;
    uint32_t lastVersion = m.changeVersion();
    for (int frame = 0; frame < 5; ++frame) {
        for (int i = 0; i < 120; ++i) verts[size_t(i)] = {float(i), float(frame), 0};
        // Clear has to drop the contents but keep the memory, or the pointers compared below would
        // not be sure to hold from frame to frame.
        m.Clear();
        m.SetVertices(verts);
        m.SetUVs(0, uvs);
        m.SetTriangles(tris, 0);
        EXPECT_GT(m.changeVersion(), lastVersion);
        lastVersion = m.changeVersion();
        // The first frame may allocate. Later frames have the same sizes, so their data must sit
        // at the addresses noted here.
        if (frame == 0) {
            vertexStore = m.vertices().data();
            indexStore = m.GetIndices(0).data();
        } else {
            EXPECT_EQ(m.vertices().data(), vertexStore);
            EXPECT_EQ(m.GetIndices(0).data(), indexStore);
        }
        // Every vertex has the frame number as its y, so the centre is right only if the bounds
        // were worked out again in this frame.
        EXPECT_FLOAT_EQ(m.bounds().center.y, float(frame));
    }
    EXPECT_TRUE(m.isDynamic());
}

TEST(MeshTest, SubMeshesKeepTheirOwnTrianglesInOrder) {
    Mesh m;
    m.SetVertices(Square());
    m.SetSubMeshCount(2);
    m.SetTriangles(std::vector<int>{0, 1, 2}, 0);
    m.SetTriangles(std::vector<int>{0, 2, 3}, 1);
    EXPECT_EQ(m.GetIndices(1), (std::vector<uint32_t>{0, 2, 3}));
    // triangles() joins the lists of the sub-meshes in order, so {0, 1, 2} and {0, 2, 3} give back
    // the whole square.
    EXPECT_EQ(m.triangles(), kSquareTris);
    EXPECT_EQ(m.indexCount(), 6u);
    m.SetSubMeshCount(1);
    // Asking for a sub-mesh past the count gives an empty list.
    EXPECT_TRUE(m.GetIndices(1).empty());
    m.SetSubMeshCount(2);
    EXPECT_TRUE(m.GetIndices(1).empty()) << "a dropped sub-mesh comes back empty";
}

TEST(MeshTest, ChangingTheVertexCountResizesTheOtherAttributes) {
    Mesh m;
    m.SetVertices(Square());
    m.SetColors(std::vector<Color>(4, Color::red));
    m.SetUVs(0, std::vector<Vector2>(4, {1, 1}));
    std::vector<Vector3> six = Square();
    six.push_back({2, 0, 0});
    six.push_back({2, 1, 0});
    ASSERT_TRUE(m.SetVertices(six));
    // Growing from four vertices to six keeps the first four colours and fills the new ones with
    // white. Attributes that were set follow the vertex count, so they need not be set again.
    ASSERT_EQ(m.colors().size(), 6u);
    EXPECT_EQ(m.colors()[3], Color::red);
    EXPECT_EQ(m.colors()[5], Color::white);
    ASSERT_EQ(m.uv().size(), 6u);
    EXPECT_TRUE(m.normals().empty()) << "an absent attribute stays absent";
}

TEST(MeshTest, GpuBuffersAreReleasedWithTheMesh) {
    // Static, so that the lambda can reach it without a capture. It outlives the test, hence the
    // clear before use in case the test runs again in the same process.
    static std::vector<uint32_t> released;
    released.clear();
    Mesh::SetReleaseHook([](const Mesh*, uint32_t h) { released.push_back(h); });
    {
        Mesh never;
        Mesh uploaded;
        // Both meshes are destroyed at the end of this block. Only this one has a handle, so the
        // hook is expected to run once, with 7.
        uploaded.SetGpuHandle(7);
    }
    // The hook is shared by all meshes, so it is taken off again to keep meshes destroyed later
    // out of the list.
    Mesh::SetReleaseHook(nullptr);
    EXPECT_EQ(released, std::vector<uint32_t>{7});
}

}  // namespace
}  // namespace engine
