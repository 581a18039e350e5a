/*
 * Turns a line of points into triangles, appended to buffers that may already hold other parts;
 * indices therefore start from the vertex count found on entry. A tube samples a smooth curve,
 * carries one cross-section frame along it, joins ring to ring and closes both ends with caps. A
 * chain instead builds a closed wire loop around the middle of each pair of points. Both take
 * their frames from Across and their side faces from RingQuads, which relies on the rings'
 * direction of rotation.
 */
#include "packages/rope/RopeMesh.h"

#include <algorithm>
#include <cmath>

namespace rope {

using engine::Vector2;
using engine::Vector3;

void RopeMeshData::Clear() {
    vertices.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
}

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Three strands twisted round the rope, one turn every few diameters, darker between them.
engine::Color StrandShade(float angle, float along, float radius) {
    constexpr int kStrands = 3;
    constexpr float kTurnPerDiameters = 7.0f;
    constexpr float kGroove = 0.28f;
    // One turn takes 7 diameters: at radius 0.025 that is 0.35 along the rope, with a groove
    // passing a fixed angle every third of it. The floor on the radius avoids a division by zero.
    const float twist = kTwoPi * along / (kTurnPerDiameters * 2.0f * std::max(radius, 1e-4f));
    const float c = 0.5f + 0.5f * std::cos(float(kStrands) * angle - float(kStrands) * twist);
    // c runs from 0 to 1, so the shade runs from 1 down to 0.72; squaring it keeps the grooves
    // narrow.
    const float shade = 1.0f - kGroove * c * c;
    return {shade, shade, shade, 1.0f};
}

Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return ((p1 * 2.0f) + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

// A unit vector across `axis`, as close to `hint` as can be.
Vector3 Across(const Vector3& axis, const Vector3& hint) {
    // Removing the part of the hint that lies along the axis is only right for an axis of unit
    // length.
    Vector3 n = hint - axis * Vector3::Dot(hint, axis);
    // A hint almost parallel to the axis leaves nothing to normalize, so a world axis that is
    // clearly not parallel takes its place.
    if (n.sqrMagnitude() < 1e-8f) {
        const Vector3 other = std::fabs(axis.x) < 0.9f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        n = other - axis * Vector3::Dot(other, axis);
    }
    return n.normalized();
}

// Quads between ring `a` and ring `b` of `sides` vertices each, facing outwards when the rings
// run around their tangent as (normal, Cross(tangent, normal)).
void RingQuads(uint32_t a, uint32_t b, uint32_t sides, bool closedRing, std::vector<uint32_t>& idx) {
    const uint32_t count = closedRing ? sides : sides - 1;
    for (uint32_t j = 0; j < count; ++j) {
        const uint32_t j1 = closedRing ? (j + 1) % sides : j + 1;
        idx.insert(idx.end(), {a + j, a + j1, b + j1, a + j, b + j1, b + j});
    }
}

}  // namespace

void AppendTube(std::span<const Vector3> points, const TubeStyle& style, RopeMeshData& out) {
    const size_t n = points.size();
    if (n < 2) return;
    const int sides = std::max(style.sides, 3);
    const int sub = std::max(style.subdivisions, 1);
    const float r = style.radius;

    // The curve, with the end points mirrored so that it leaves them straight.
    thread_local std::vector<Vector3> curve;
    // The buffer outlives the call to keep its capacity, so the previous curve has to go first.
    curve.clear();
    auto at = [&](std::ptrdiff_t i) {
        if (i < 0) return points[0] * 2.0f - points[1];
        if (size_t(i) >= n) return points[n - 1] * 2.0f - points[n - 2];
        return points[size_t(i)];
    };
    // Each link adds its samples from t = 0 up to but not including 1, because the next link
    // starts there; the last point is added after the loop. With 25 points and 3 subdivisions that
    // makes 24 * 3 + 1 = 73 rings.
    for (size_t k = 0; k + 1 < n; ++k) {
        const auto i = std::ptrdiff_t(k);
        for (int j = 0; j < sub; ++j)
            curve.push_back(CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), float(j) / float(sub)));
    }
    curve.push_back(points[n - 1]);

    const size_t m = curve.size();
    Vector3 tangent{0, -1, 0}, normal{0, 0, -1};
    float along = 0.0f;
    const auto first = uint32_t(out.vertices.size());
    Vector3 capFrame[2][3];  // tangent, normal, binormal at the two ends
    for (size_t i = 0; i < m; ++i) {
        // The direction comes from the neighbours on both sides, or from the one there is at an
        // end. Where they coincide the previous tangent stays in use, so it is never a normalized
        // zero vector.
        const Vector3 d = curve[std::min(i + 1, m - 1)] - curve[i > 0 ? i - 1 : 0];
        if (d.sqrMagnitude() > 1e-12f) tangent = d.normalized();
        // Carry the frame along the curve so that the tube does not twist.
        normal = Across(tangent, normal);
        const Vector3 binormal = Vector3::Cross(tangent, normal);
        // Distance walked, not the sample index, drives both the v coordinate and the strands, so
        // uneven spacing does not stretch the twist.
        if (i > 0) along += (curve[i] - curve[i - 1]).magnitude();
        for (int j = 0; j < sides; ++j) {
            const float a = kTwoPi * float(j) / float(sides);
            const Vector3 dir = normal * std::cos(a) + binormal * std::sin(a);
            out.vertices.push_back(curve[i] + dir * r);
            out.normals.push_back(dir);
            out.uvs.push_back(Vector2{float(j) / float(sides), along});
            out.colors.push_back(StrandShade(a, along, r));
        }
        if (i > 0)
            RingQuads(first + uint32_t((i - 1) * size_t(sides)), first + uint32_t(i * size_t(sides)),
                      uint32_t(sides), true, out.indices);
        // The end frames are kept for the caps, whose rims must coincide with the first and last
        // rings.
        if (i == 0 || i == m - 1) {
            Vector3* f = capFrame[i == 0 ? 0 : 1];
            f[0] = tangent;
            f[1] = normal;
            f[2] = binormal;
        }
    }
    // Flat caps close the two ends, so that a cut end reads as cut.
    for (int e = 0; e < 2; ++e) {
        const Vector3& c = e == 0 ? curve[0] : curve[m - 1];
        const Vector3 facing = e == 0 ? -capFrame[0][0] : capFrame[1][0];
        // A cap gets its own centre and rim vertices, since its flat normal differs from the
        // outward normals of the ring at the same place.
        const auto centre = uint32_t(out.vertices.size());
        out.vertices.push_back(c);
        out.normals.push_back(facing);
        out.uvs.push_back(Vector2{0.5f, e == 0 ? 0.0f : along});
        out.colors.push_back(engine::Color::white);
        for (int j = 0; j < sides; ++j) {
            const float a = kTwoPi * float(j) / float(sides);
            out.vertices.push_back(c + (capFrame[e][1] * std::cos(a) + capFrame[e][2] * std::sin(a)) * r);
            out.normals.push_back(facing);
            out.uvs.push_back(Vector2{float(j) / float(sides), e == 0 ? 0.0f : along});
            out.colors.push_back(engine::Color::white);
        }
        for (int j = 0; j < sides; ++j) {
            const uint32_t a = centre + 1 + uint32_t(j), b = centre + 1 + uint32_t((j + 1) % sides);
            // The start cap faces against the tangent, so its triangles wind the other way round.
            if (e == 0)
                out.indices.insert(out.indices.end(), {centre, b, a});
            else
                out.indices.insert(out.indices.end(), {centre, a, b});
        }
    }
}

void AppendChainLinks(std::span<const Vector3> points, float width, int parity, RopeMeshData& out) {
    constexpr int kLoop = 16;  // samples around a link
    constexpr int kRing = 6;   // around the wire
    if (points.size() < 2) return;
    // The wire's radius and the radius of the loop's centre line add up to half the width: 0.05
    // gives 0.008 and 0.017, together 0.025.
    const float wire = width * 0.16f;
    const float bend = std::max(width * 0.5f - wire, wire);
    Vector3 side{0, 0, 1};
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        const Vector3 d = points[k + 1] - points[k];
        const float pitch = d.magnitude();
        // A link without length has no axis and is left out; the turn depends on k, so the links
        // after it keep theirs.
        if (pitch < 1e-6f) continue;
        const Vector3 axis = d / pitch;
        // The unturned side is what carries over to the next link; the quarter turn goes into w
        // alone and does not accumulate.
        side = Across(axis, side);
        // Every other link is turned a quarter round about the chain.
        const Vector3 w = ((int(k) + parity) & 1) ? Vector3::Cross(axis, side) : side;
        const Vector3 z = Vector3::Cross(axis, w);
        const Vector3 centre = (points[k] + points[k + 1]) * 0.5f;
        // Reaching a wire's thickness past each particle makes neighbours interlock.
        const float straight = std::max(pitch * 0.5f + wire - bend, 0.0f);
        const auto base = uint32_t(out.vertices.size());
        for (int i = 0; i < kLoop; ++i) {
            const float phi = kTwoPi * (float(i) + 0.5f) / float(kLoop);
            const Vector3 outward = w * std::cos(phi) + axis * std::sin(phi);
            // Two half circles, moved apart along the axis, form the link, and the quads between
            // them become its straight sides. The half-step in phi puts 8 samples in each half and
            // none on the boundary, where the sign of the sine would be unsteady.
            const Vector3 q = centre + axis * (std::sin(phi) >= 0.0f ? straight : -straight) + outward * bend;
            for (int j = 0; j < kRing; ++j) {
                const float a = kTwoPi * float(j) / float(kRing);
                // With z as Cross(axis, w), the ring runs around the loop's direction in the order
                // RingQuads needs to face outwards.
                const Vector3 dir = outward * std::cos(a) + z * std::sin(a);
                out.vertices.push_back(q + dir * wire);
                out.normals.push_back(dir);
                out.uvs.push_back(Vector2{float(j) / float(kRing), float(i) / float(kLoop)});
                out.colors.push_back(engine::Color::white);
            }
        }
        // The last ring joins the first again, so the wire has no ends to cap.
        for (int i = 0; i < kLoop; ++i)
            RingQuads(base + uint32_t(i * kRing), base + uint32_t(((i + 1) % kLoop) * kRing), kRing, true,
                      out.indices);
    }
}

}  // namespace rope
