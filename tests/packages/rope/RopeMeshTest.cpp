// The drawn rope: tubes and chain links face outwards, stay finite, and a cut shows as a gap.
#include <algorithm>
#include <cmath>
#include <vector>

#include "RopeFixture.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "packages/rope/RopeMesh.h"
#include "packages/rope/RopeRenderer.h"

namespace rope::test {
namespace {

using engine::Vector3;

// Every triangle turns its front (Cross(b - a, c - a)) the way its vertex normals point.
void ExpectFacesOutward(const RopeMeshData& d) {
    // Indices come in threes, one triangle each, and every vertex has its own normal. These checks
    // are fatal because the loop below indexes by both rules.
    ASSERT_EQ(d.indices.size() % 3, 0u);
    ASSERT_EQ(d.normals.size(), d.vertices.size());
    int wrong = 0, degenerate = 0;
    for (size_t t = 0; t < d.indices.size(); t += 3) {
        const Vector3 &a = d.vertices[d.indices[t]], &b = d.vertices[d.indices[t + 1]],
                      &c = d.vertices[d.indices[t + 2]];
        const Vector3 face = Vector3::Cross(b - a, c - a);
        // The cross product's length is twice the triangle's area, so this catches areas below
        // about 5e-8. Such a triangle has no dependable direction and is counted apart from the
        // wrongly turned ones.
        if (face.sqrMagnitude() < 1e-14f) {
            ++degenerate;
            continue;
        }
        // The sum serves as well as the average, since only the sign of the dot product matters.
        const Vector3 n = d.normals[d.indices[t]] + d.normals[d.indices[t + 1]] + d.normals[d.indices[t + 2]];
        if (Vector3::Dot(face, n) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "triangles facing inwards";
    EXPECT_EQ(degenerate, 0);
}

bool Finite(const RopeMeshData& d) {
    for (const Vector3& v : d.vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
    for (const Vector3& n : d.normals)
        if (!std::isfinite(n.x) || std::fabs(n.magnitude() - 1.0f) > 1e-3f) return false;
    return true;
}

struct Shape {
    const char* name;
    std::vector<Vector3> points;
};

class Drawn : public ::testing::TestWithParam<Shape> {};

TEST_P(Drawn, TubesAndChainLinksFaceOutwards) {
    const Shape& s = GetParam();
    RopeMeshData tube, chain;
    AppendTube(s.points, TubeStyle{}, tube);
    AppendChainLinks(s.points, 0.08f, 0, chain);
    // An empty mesh would pass the direction and finiteness checks, so both meshes must first
    // contain something.
    EXPECT_FALSE(tube.vertices.empty());
    EXPECT_FALSE(chain.vertices.empty());
    ExpectFacesOutward(tube);
    ExpectFacesOutward(chain);
    EXPECT_TRUE(Finite(tube));
    EXPECT_TRUE(Finite(chain));
}

// The shapes cover a straight run, a curve with sideways bends, two right-angled corners, and a
// line along z, where a frame built from a fixed reference axis could break down.
INSTANTIATE_TEST_SUITE_P(
    RopeMesh, Drawn,
    ::testing::Values(Shape{"Straight", {{0, 3, 0}, {0, 2.5f, 0}, {0, 2, 0}, {0, 1.5f, 0}}},
                      Shape{"Sagging",
                            {{-1, 3, 0}, {-0.5f, 2.4f, 0.1f}, {0, 2.2f, 0}, {0.5f, 2.4f, -0.1f}, {1, 3, 0}}},
                      Shape{"UTurn", {{0, 3, 0}, {0, 2, 0}, {0.5f, 2, 0}, {0.5f, 3, 0}}},
                      Shape{"AlongTheViewAxis", {{0, 1, 0}, {0, 1, 1}, {0, 1, 2}}}),
    [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

TEST(RopeMesh, ARopeCollapsedToOnePointStaysFinite) {
    RopeMeshData tube, chain;
    // Parentheses make five copies of the same point. No segment has a direction, so only
    // finiteness is asked for and not which way the faces turn.
    const std::vector<Vector3> points(5, Vector3{1, 2, 3});
    AppendTube(points, TubeStyle{}, tube);
    AppendChainLinks(points, 0.08f, 0, chain);
    EXPECT_TRUE(Finite(tube));
    EXPECT_TRUE(Finite(chain));
}

TEST_F(RopeScene, ACutShowsAsAGapBetweenTheTwoParts) {
    Rope* rope = Hang({0, 5, 0}, nullptr, 2.0f, 20);
    auto* drawn = rope->gameObject()->AddComponent<RopeRenderer>();
    h.Step(10);
    // The rope hangs from y = 5 and is 2 long, so a cut across y = 4 goes through about its
    // middle.
    ASSERT_TRUE(rope->Cut({-1, 4, 0}, {1, 4, 0}));
    // Fifteen steps of 0.02 s are 0.3 s, in which a free fall at 9.81 m/s² covers about 0.44 m,
    // more than the 0.3 checked below.
    h.Step(15);
    const RopeSimulation& sim = rope->simulation();
    ASSERT_EQ(sim.parts().size(), 2u);
    // The mesh is in the rope object's space; the object sits at the anchor.
    const float heldEnd = sim.position(sim.parts()[0].last).y - 5.0f;
    const float looseTop = sim.position(sim.parts()[1].first).y - 5.0f;
    ASSERT_GT(heldEnd - looseTop, 0.3f) << "the loose part has fallen away";
    int inGap = 0;
    // The margin of 0.05 at each side leaves out vertices that the tube's thickness puts slightly
    // beyond the end particles.
    for (const Vector3& v : drawn->meshData().vertices)
        if (v.y < heldEnd - 0.05f && v.y > looseTop + 0.05f) ++inGap;
    EXPECT_EQ(inGap, 0);
    ExpectFacesOutward(drawn->meshData());
}

TEST_F(RopeScene, NothingDrawnLeavesTheMeshAloneUntilItsDataIsAsked) {
    Rope* rope = Hang({0, 5, 0}, nullptr, 2.0f, 16);
    auto* drawn = rope->gameObject()->AddComponent<RopeRenderer>();
    h.Step(1);
    const engine::Mesh* mesh = rope->gameObject()->GetComponent<engine::MeshFilter>()->sharedMesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_GT(mesh->vertexCount(), 0) << "built once, for the renderer's bounds";
    // The version changes when the mesh is rebuilt, so comparing it later tells whether the steps
    // in between touched the mesh.
    const uint32_t built = mesh->changeVersion();
    // Swinging, with no device drawing pixels.
    rope->Cut({-1, 4.2f, 0}, {1, 4.2f, 0});
    h.Step(20);
    EXPECT_EQ(mesh->changeVersion(), built);
    // Asked for, the data follows the rope as it hangs now.
    const RopeSimulation& sim = rope->simulation();
    // The last particle of the last part is the free lower end, moved into the rope object's space
    // by taking off the anchor's height of 5.
    const float lowest = sim.position(sim.parts().back().last).y - 5.0f;
    float meshLowest = 1e9f;
    // Calling meshData() is what brings the vertices up to date, so it must come after the version
    // check above.
    for (const Vector3& v : drawn->meshData().vertices) meshLowest = std::min(meshLowest, v.y);
    // The tube has a radius around the particles, so its lowest vertex need only be within twice
    // the thickness of the last one.
    EXPECT_NEAR(meshLowest, lowest, rope->thickness * 2);
}

}  // namespace
}  // namespace rope::test
