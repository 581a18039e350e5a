// The cutter over a table of closed shapes and many planes, then the particular planes that
// break cutters: through vertices, along edges and faces, missing, and open meshes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "MeshChecks.h"
#include "TestShapes.h"
#include "engine/animation/AnimationInstall.h"
#include "engine/animation/Animator.h"
#include "engine/render/ModelInstance.h"
#include "engine/render/RenderInstall.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/Resources.h"
#include "harness/Harness.h"
#include "packages/slicing/MeshConversion.h"
#include "packages/slicing/MeshCutter.h"

namespace slicing {
namespace {

using engine::Plane;
using engine::Vector3;

// The longest side of the bounding box, by which the tolerances are scaled to each shape.
float SizeOf(const MeshGeometry& m) {
    const Vector3 s = ComputeBounds(m).size();
    return std::max({s.x, s.y, s.z});
}

// The player model in the middle of a swing, baked as the slicer bakes it.
MeshGeometry PosedCharacter() {
    engine::test::HarnessOptions o;
    o.install = [](engine::Engine& e) {
        engine::InstallRender(e, engine::RenderMode::Headless);
        engine::InstallAnimation(e);
    };
    // The engine lives only as long as this function. The geometry is returned by value, so
    // nothing in it may refer back to the harness.
    engine::test::Harness h(o);
    engine::GameObject* go =
        engine::InstantiateModel(engine::Resources::Load<engine::Model>("Models/Player"));
    auto* animator = go->AddComponent<engine::Animator>();
    animator->SetController(engine::Resources::Load<engine::AnimatorController>("Models/PlayerController"));
    animator->Play("Attack", 0, 0.4f);
    // The bake has to come after these steps, which let the animator move the skeleton into the
    // pose.
    h.Step(2);
    engine::Mesh baked;
    go->GetComponent<engine::SkinnedMeshRenderer>()->BakeMesh(baked);
    MeshGeometry m = GeometryFromMesh(baked);
    // The round parts close at their poles with triangles of no area; without them the
    // surface is still closed, and the checks below may ask every triangle for an area.
    for (auto& sub : m.subMeshes) {
        std::vector<uint32_t> kept;
        for (size_t t = 0; t + 2 < sub.size(); t += 3) {
            const Vector3 a = m.positions[sub[t]], b = m.positions[sub[t + 1]], c = m.positions[sub[t + 2]];
            // The squared cross product is compared, so 1e-14 means a triangle is kept when twice
            // its area is above 1e-7.
            if (Vector3::Cross(b - a, c - a).sqrMagnitude() > 1e-14f)
                kept.insert(kept.end(), {sub[t], sub[t + 1], sub[t + 2]});
        }
        sub = kept;
    }
    return m;
}

struct Shape {
    const char* name;
    // A function instead of a finished mesh, because the table is a global: the posed character
    // needs a running engine, which must not be started before main. Each shape is built when its
    // turn comes.
    std::function<MeshGeometry()> make;
};

const Shape kShapes[] = {
    {"cube",
     [] {
         return test::Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
     }},
    {"sphere", [] { return test::Sphere(1.0f, 24, 16); }},
    {"torus", [] { return test::Torus(1.0f, 0.35f, 32, 16); }},
    {"concave L-block", [] { return test::LBlock(); }},
    {"hollow box", [] { return test::HollowBox(); }},
    {"posed character", PosedCharacter},
};

// Both pieces closed, on their sides, capped flat and outward, without slivers, and their
// volumes add up to the whole, for a thousand planes through each shape.
TEST(MeshCutterProperties, RandomPlanesThroughClosedShapes) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        const MeshGeometry mesh = shape.make();
        const float size = SizeOf(mesh);
        // Welding finer than the cutter's own tolerance (1e-5 of the size) keeps vertices it
        // kept apart apart.
        const float weld = 1e-6f * size, tol = 1e-4f * size;
        // The pieces can only be expected to be closed if the whole is, so a bad input shape is
        // caught here and not blamed on the cutter.
        ASSERT_EQ(test::CheckClosed(mesh, weld), "");
        const double volume = SignedVolume(mesh);
        // A positive volume means the faces are wound outward, which the facing of the caps relies
        // on. It also serves as the scale for the volume tolerance.
        ASSERT_GT(volume, 0);
        const engine::Bounds bounds = ComputeBounds(mesh);
        std::vector<Vector3> original = mesh.positions;
        // Orders by x, then y, then z without tolerance. The binary search below therefore
        // recognises an original vertex only if the cutter passed its position on unchanged.
        auto less = [](const Vector3& a, const Vector3& b) {
            return a.x != b.x ? a.x < b.x : (a.y != b.y ? a.y < b.y : a.z < b.z);
        };
        std::sort(original.begin(), original.end(), less);

        // The fixed seed repeats the same planes in every run, so a plane number in a failure
        // message can be found again.
        std::mt19937 rng(7);
        std::normal_distribution<float> gauss;
        std::uniform_real_distribution<float> unit(-0.45f, 0.45f);
        MeshCutter cutter;
        MeshGeometry neg, pos;
        int cuts = 0;
        for (int i = 0; i < 1000; ++i) {
            // Three independent Gaussian values, normalised, favour no direction, unlike three
            // uniform ones, which would crowd towards the corners of a cube.
            const Vector3 normal = Vector3{gauss(rng), gauss(rng), gauss(rng)}.normalized();
            // The point stays within the middle 90 % of the bounding box. A plane can still miss,
            // as near the corners of the sphere's box, and so misses are skipped below.
            const Vector3 point =
                bounds.center + Vector3::Scale(bounds.size(), {unit(rng), unit(rng), unit(rng)});
            const Plane plane(normal, point);
            // The cutter and both outputs are reused for every plane, so anything left over from
            // the cut before would show up in the checks.
            const CutReport r = cutter.Cut(mesh, plane, neg, pos);
            if (r.outcome == CutOutcome::Missed) continue;
            ASSERT_EQ(r.outcome, CutOutcome::Cut);
            ++cuts;
            SCOPED_TRACE(testing::Message() << "plane " << i << ": " << plane);
            ASSERT_TRUE(r.capsClean);
            ASSERT_EQ(r.openChains, 0);
            // The cap goes into a new sub-mesh after the mesh's own: a mesh with one sub-mesh has
            // its cap at index 1.
            const size_t cap = mesh.subMeshes.size();
            for (int side = 0; side < 2; ++side) {
                const MeshGeometry& piece = side ? pos : neg;
                SCOPED_TRACE(side ? "positive piece" : "negative piece");
                ASSERT_EQ(piece.subMeshes.size(), cap + 1);
                ASSERT_EQ(test::CheckClosed(piece, weld), "");
                ASSERT_EQ(test::CheckNoDegenerateTriangles(piece), "");
                ASSERT_EQ(test::CheckSide(piece, plane, side ? 1 : -1, tol), "");
                // The cap faces away from its own piece. The negative piece lies behind the plane,
                // so its cap looks along the normal, and the positive piece's cap looks against
                // it.
                ASSERT_EQ(test::CheckCap(piece, cap, plane, side ? -normal : normal, tol), "");
                for (const Vector3& p : piece.positions) {
                    // A vertex that is not an original one can only come from the cut, and so has
                    // to lie in the plane.
                    if (!std::binary_search(original.begin(), original.end(), p, less)) {
                        ASSERT_LE(std::abs(plane.GetDistanceToPoint(p)), tol) << "new vertex off the plane";
                    }
                }
            }
            // Checks what the pieces cannot show one at a time: a part lost or present in both
            // would leave each piece closed but change the sum.
            const double sum = SignedVolume(neg) + SignedVolume(pos);
            ASSERT_NEAR(sum, volume, 1e-4 * volume);
        }
        // Guards against the test passing on misses alone, since a cutter that never cut would
        // skip all the checks above.
        EXPECT_GT(cuts, 500);
    }
}

struct PlaneCase {
    const char* name;
    std::function<MeshGeometry()> make;
    Plane plane;
    // Zero stands for half of the mesh's own volume, for a shape whose exact volume is awkward to
    // write down.
    double negativeVolume, positiveVolume;
    int negativeCaps, positiveCaps;
};

// Planes that meet the mesh's own vertices, edges and faces, and outlines with holes and
// several parts.
TEST(MeshCutter, PlanesThroughVerticesEdgesAndFaces) {
    const float r2 = std::sqrt(0.5f);
    const double ringVolume = 8.0 - 0.96;
    // A plane is given as normal and d with dot(normal, p) + d = 0, so d = -0.8 along y is the
    // plane y = 0.8. Through the corner, x + y + z = 1 cuts off a tetrahedron with three legs of
    // 2, volume 2 * 2 * 2 / 6 = 4/3. The plane across both arms takes off two separate tips, hence
    // two caps on each side. Through the hollow the outline is a ring, which must come out as one
    // cap with a hole, not two.
    const PlaneCase cases[] = {
        {"cube along two edges",
         [] {
             return test::Box({-1, -1, -1}, {1, 1, 1});
         },
         Plane({r2, -r2, 0}, 0), 4, 4, 1, 1},
        {"cube through a corner",
         [] {
             return test::Box({-1, -1, -1}, {1, 1, 1});
         },
         Plane(Vector3{1, 1, 1}.normalized(), Vector3{1, 1, -1}), 8 - 4.0 / 3, 4.0 / 3, 1, 1},
        {"L-block in the plane of its step", test::LBlock, Plane({0, 1, 0}, -1), 2, 1, 1, 1},
        {"L-block in the plane of its inner wall", test::LBlock, Plane({1, 0, 0}, -1), 2, 1, 1, 1},
        {"L-block across both arms", test::LBlock,
         Plane(Vector3{1, 1, 0}.normalized(), Vector3{1.25f, 1.25f, 0}), 2.75, 0.25, 2, 2},
        {"torus flat through the middle", [] { return test::Torus(1, 0.3f, 32, 16); }, Plane({0, 1, 0}, 0), 0,
         0, 1, 1},
        {"hollow box through the hollow", test::HollowBox, Plane({1, 0, 0}, 0), ringVolume / 2,
         ringVolume / 2, 1, 1},
        {"hollow box past the hollow", test::HollowBox, Plane({0, 1, 0}, -0.8f), ringVolume - 0.2 * 4,
         0.2 * 4, 1, 1},
    };
    MeshCutter cutter;
    for (const PlaneCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshGeometry mesh = c.make();
        MeshGeometry neg, pos;
        const CutReport r = cutter.Cut(mesh, c.plane, neg, pos);
        ASSERT_EQ(r.outcome, CutOutcome::Cut);
        EXPECT_TRUE(r.capsClean);
        EXPECT_EQ(r.caps[0], c.negativeCaps);
        EXPECT_EQ(r.caps[1], c.positiveCaps);
        const double whole = SignedVolume(mesh);
        // Zero in the table: the halves are equal.
        const double n = c.negativeVolume ? c.negativeVolume : whole / 2,
                     p = c.positiveVolume ? c.positiveVolume : whole / 2;
        // The tolerance is relative to the whole mesh, so it is equally strict for a thin slab and
        // for the large rest.
        EXPECT_NEAR(SignedVolume(neg), n, 1e-4 * whole);
        EXPECT_NEAR(SignedVolume(pos), p, 1e-4 * whole);
        for (const MeshGeometry* piece : {&neg, &pos}) {
            EXPECT_EQ(test::CheckClosed(*piece, 1e-5f), "");
            EXPECT_EQ(test::CheckNoDegenerateTriangles(*piece), "");
        }
    }
}

TEST(MeshCutter, PlanesThatMissChangeNothing) {
    const MeshGeometry box = test::Box({-1, -1, -1}, {1, 1, 1});
    // The first two planes pass well clear of the box. The last two, x = 1 and z = -1, lie exactly
    // in a face: touching without dividing counts as a miss.
    const Plane planes[] = {Plane({1, 0, 0}, -5), Plane({0, 1, 0}, 5), Plane({1, 0, 0}, -1),
                            Plane({0, 0, 1}, 1)};
    MeshCutter cutter;
    for (const Plane& plane : planes) {
        SCOPED_TRACE(testing::Message() << plane);
        // `neg` starts out filled and `pos` empty, so a miss that cleared or wrote either output
        // would be noticed.
        MeshGeometry neg = test::OpenQuad(), pos;
        EXPECT_EQ(cutter.Cut(box, plane, neg, pos).outcome, CutOutcome::Missed);
        EXPECT_EQ(neg.positions, test::OpenQuad().positions);
        EXPECT_TRUE(pos.positions.empty());
    }
}

TEST(MeshCutter, OpenMeshIsCutWithoutCaps) {
    const MeshGeometry quad = test::OpenQuad();
    MeshCutter cutter;
    MeshGeometry neg, pos;
    const CutReport r = cutter.Cut(quad, Plane({1, 0, 0}, -0.5f), neg, pos);
    ASSERT_EQ(r.outcome, CutOutcome::Cut);
    EXPECT_EQ(r.caps[0] + r.caps[1], 0);
    // The quad has no inside, so the line across it never closes into an outline that could be
    // capped. It is reported as open chains, and the cut itself still succeeds.
    EXPECT_EQ(r.openChains, 2);
    // The cap sub-mesh is there even with nothing in it, so callers can rely on its index.
    EXPECT_TRUE(neg.subMeshes[1].empty());
    EXPECT_TRUE(pos.subMeshes[1].empty());
    // The two pieces still cover the quad: 3 x 2 and 1 x 2.
    auto area = [](const MeshGeometry& m) {
        double a = 0;
        for (size_t t = 0; t < m.subMeshes[0].size(); t += 3) {
            // Half the cross product of two edges from one corner is the triangle's area, whatever
            // its winding.
            const Vector3 p = m.positions[m.subMeshes[0][t]];
            a +=
                Vector3::Cross(m.positions[m.subMeshes[0][t + 1]] - p, m.positions[m.subMeshes[0][t + 2]] - p)
                    .magnitude() /
                2;
        }
        return a;
    };
    EXPECT_NEAR(area(neg), 3.0, 1e-5);
    EXPECT_NEAR(area(pos), 1.0, 1e-5);
}

// New vertices take the attributes of the edge they split, at the same fraction.
TEST(MeshCutter, NewVerticesInterpolateTheEdgeTheySplit) {
    MeshGeometry quad = test::OpenQuad();  // x from -1 to 1
    for (size_t i = 0; i < quad.positions.size(); ++i) {
        // t runs from 0 at x = -1 to 1 at x = 1. The plane cuts at x = 0.5, where t = 0.75, so the
        // new vertices must have u = 0.75, red 0.25 and blue 0.75.
        const float t = (quad.positions[i].x + 1) / 2;
        quad.uvs[i] = {t, 0.25f};
        quad.colors[i] = engine::Color(1 - t, 0, t);
    }
    MeshCutter cutter;
    MeshGeometry neg, pos;
    ASSERT_TRUE(cutter.Cut(quad, Plane({1, 0, 0}, -0.5f), neg, pos).cut());
    int found = 0;
    for (size_t i = 0; i < pos.positions.size(); ++i)
        if (std::abs(pos.positions[i].x - 0.5f) < 1e-6f) {
            // The quad's own corners are at x = -1 and 1, so whatever lies at 0.5 was made by the
            // cut. The count also shows that triangles sharing a crossed edge share its vertex.
            ++found;
            EXPECT_NEAR(pos.uvs[i].x, 0.75f, 1e-6f);
            EXPECT_NEAR(pos.uvs[i].y, 0.25f, 1e-6f);
            EXPECT_NEAR(pos.colors[i].r, 0.25f, 1e-6f);
            EXPECT_NEAR(pos.colors[i].b, 0.75f, 1e-6f);
        }
    // Two sides and the diagonal of the quad are crossed; each crossed edge has one vertex.
    EXPECT_EQ(found, 3);
}

// A piece is a closed mesh with a cap sub-mesh: it can be cut again, caps staying in theirs.
TEST(MeshCutter, PieceCutAgainKeepsItsCapSubMesh) {
    const MeshGeometry sphere = test::Sphere(1, 24, 16);
    MeshCutter cutter;
    MeshGeometry neg, pos, neg2, pos2;
    ASSERT_TRUE(cutter.Cut(sphere, Plane({0, 1, 0}, -0.1f), neg, pos).cut());
    CutOptions again;
    // The first cut put its cap in sub-mesh 1, after the sphere's only one. Naming it here sends
    // the new cap there too, so the pieces have two sub-meshes and not three.
    again.capSubMesh = 1;
    ASSERT_TRUE(cutter.Cut(neg, Plane(Vector3{1, 0.3f, 0}.normalized(), 0.05f), neg2, pos2, again).cut());
    for (const MeshGeometry* piece : {&neg2, &pos2}) {
        EXPECT_EQ(piece->subMeshes.size(), 2u);
        EXPECT_EQ(test::CheckClosed(*piece, 1e-5f), "");
    }
    // The reference is the piece that was cut, not the sphere, so an error of the first cut does
    // not count against the second.
    EXPECT_NEAR(SignedVolume(neg2) + SignedVolume(pos2), SignedVolume(neg), 1e-5);
}

TEST(MeshCutter, RefusesBrokenInput) {
    MeshCutter cutter;
    MeshGeometry neg, pos;
    MeshGeometry badIndex = test::Box({-1, -1, -1}, {1, 1, 1});
    // Each mesh below is a sound box with one thing broken, so a refusal can only come from that
    // fault. Here it is an index far past the last vertex.
    badIndex.subMeshes[0][4] = 999;
    MeshGeometry notFinite = test::Box({-1, -1, -1}, {1, 1, 1});
    notFinite.positions[3].y = std::nanf("");
    MeshGeometry shortNormals = test::Box({-1, -1, -1}, {1, 1, 1});
    // One normal fewer than there are positions: the vertex attributes no longer match up.
    shortNormals.normals.pop_back();
    const MeshGeometry box = test::Box({-1, -1, -1}, {1, 1, 1});
    EXPECT_EQ(cutter.Cut(badIndex, Plane({1, 0, 0}, 0), neg, pos).outcome, CutOutcome::Invalid);
    EXPECT_EQ(cutter.Cut(notFinite, Plane({1, 0, 0}, 0), neg, pos).outcome, CutOutcome::Invalid);
    EXPECT_EQ(cutter.Cut(shortNormals, Plane({1, 0, 0}, 0), neg, pos).outcome, CutOutcome::Invalid);
    Plane noNormal;
    // The box is sound here and the plane is at fault: a zero normal has no sides to sort vertices
    // into. The answer must be Invalid, which callers can tell apart from Missed.
    noNormal.normal = Vector3::zero;
    EXPECT_EQ(cutter.Cut(box, noNormal, neg, pos).outcome, CutOutcome::Invalid);
}

}  // namespace
}  // namespace slicing
