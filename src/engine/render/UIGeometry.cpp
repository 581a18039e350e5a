/*
 * Appends textured, coloured triangles for images and glyphs to a UIMeshBuilder, whose four arrays
 * grow in step and can then be copied into a Mesh. Plain, sliced, and horizontally or vertically
 * filled images are made of rectangles, the radial fills of triangle fans cut to the rect's
 * outline. The functions only append, so several shapes can share a builder until Clear is called.
 * Texture coordinates are always interpolated along with the geometry, so a partial fill shows
 * part of the image rather than squeezing it.
 */
#include "engine/render/UIGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/text/TextLayout.h"

namespace engine {

void UIMeshBuilder::Clear() {
    positions.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
}

void UIMeshBuilder::AddQuad(const Vector3 c[4], const Vector2 uv[4], Color color) {
    // Indices count from the vertices already present: with four in the builder, the new quad uses
    // 4, 5, 6 and 4, 6, 7.
    const uint32_t base = uint32_t(positions.size());
    for (int i = 0; i < 4; ++i) {
        positions.push_back(c[i]);
        uvs.push_back(uv[i]);
        colors.push_back(color);
    }
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UIMeshBuilder::AddRectQuad(const Rect& r, const Rect& uv, Color color, float z) {
    // Only an exact zero is dropped. A negative width or height would reverse the winding, which
    // is why the sliced and filled images take rect.Abs() first.
    if (r.width == 0 || r.height == 0) return;
    const Vector3 c[4] = {{r.x, r.y, z}, {r.x, r.yMax(), z}, {r.xMax(), r.yMax(), z}, {r.xMax(), r.y, z}};
    const Vector2 t[4] = {{uv.x, uv.y}, {uv.x, uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.y}};
    AddQuad(c, t, color);
}

void UIMeshBuilder::FillMesh(Mesh& mesh) const {
    mesh.Clear();
    mesh.SetSubMeshCount(1);
    mesh.SetVertices(positions);
    mesh.SetUVs(0, uvs);
    mesh.SetColors(colors);
    mesh.SetTriangles(std::span<const uint32_t>(indices), 0, true);
}

bool UIMeshBuilder::Matches(const Mesh& mesh) const {
    // The comparison is exact and depends on order, so the same quads added in another order do
    // not match.
    return mesh.subMeshCount() == 1 && mesh.vertices() == positions && mesh.uv() == uvs &&
           mesh.colors() == colors && mesh.GetIndices(0) == indices;
}

void AddSimpleImage(UIMeshBuilder& b, const Rect& rect, const Rect& uv, Color color, float z) {
    b.AddRectQuad(rect, uv, color, z);
}

void AddSlicedImage(UIMeshBuilder& b, const Rect& rect, const Rect& uv, Vector4 border, Vector2 spritePixels,
                    float borderScale, Color color, bool fillCenter, float z) {
    const Rect r = rect.Abs();
    // Without the sprite's pixel size the borders cannot be turned into texture coordinates, so
    // the image is drawn as one stretched quad.
    if (spritePixels.x <= 0 || spritePixels.y <= 0) {
        b.AddRectQuad(r, uv, color, z);
        return;
    }
    // Border widths in rect units, shrunk together when they do not fit.
    float l = border.x * borderScale, bo = border.y * borderScale, rr = border.z * borderScale,
          t = border.w * borderScale;
    // With l = 30, rr = 10 and a width of 20, k is 0.5 and the borders become 15 and 5. The middle
    // column then has no width and AddRectQuad drops it.
    if (l + rr > r.width && l + rr > 0) {
        const float k = r.width / (l + rr);
        l *= k, rr *= k;
    }
    if (bo + t > r.height && bo + t > 0) {
        const float k = r.height / (bo + t);
        bo *= k, t *= k;
    }
    const float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
    const float ys[4] = {r.y, r.y + bo, r.yMax() - t, r.yMax()};
    // The texture borders come from the unscaled pixel sizes, so shrinking a border on screen
    // squeezes its image instead of cropping it: 8 pixels of a 32 pixel sprite always take a
    // quarter of uv.width.
    const float us[4] = {uv.x, uv.x + uv.width * border.x / spritePixels.x,
                         uv.xMax() - uv.width * border.z / spritePixels.x, uv.xMax()};
    const float vs[4] = {uv.y, uv.y + uv.height * border.y / spritePixels.y,
                         uv.yMax() - uv.height * border.w / spritePixels.y, uv.yMax()};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            b.AddRectQuad(Rect::MinMaxRect(xs[i], ys[j], xs[i + 1], ys[j + 1]),
                          Rect::MinMaxRect(us[i], vs[j], us[i + 1], vs[j + 1]), color, z);
        }
}

namespace {

// Where a ray from inside the rect leaves it.
Vector2 RayToRectEdge(const Rect& r, Vector2 from, float angle) {
    const Vector2 d{std::cos(angle), std::sin(angle)};
    float best = 1e30f;
    // On each axis the ray can only meet the side it heads for, and the nearer of the two hits is
    // the exit. The threshold matters at angles such as pi / 2, whose float cosine is tiny but not
    // zero: from a point on the left side it would otherwise give a distance of 0.
    if (d.x > 1e-6f) best = std::min(best, (r.xMax() - from.x) / d.x);
    if (d.x < -1e-6f) best = std::min(best, (r.x - from.x) / d.x);
    if (d.y > 1e-6f) best = std::min(best, (r.yMax() - from.y) / d.y);
    if (d.y < -1e-6f) best = std::min(best, (r.y - from.y) / d.y);
    if (best > 1e29f) best = 0;
    return {from.x + d.x * best, from.y + d.y * best};
}

Vector2 UVAt(const Rect& r, const Rect& uv, Vector2 p) {
    // A rect without width or height maps to the start of the uv range instead of dividing by
    // zero.
    const float fx = r.width != 0 ? (p.x - r.x) / r.width : 0;
    const float fy = r.height != 0 ? (p.y - r.y) / r.height : 0;
    return {uv.x + fx * uv.width, uv.y + fy * uv.height};
}

// A sector of the rect seen from `centre`, from `start` turning by `sweep` radians
// (negative = clockwise), as a triangle fan.
void AddSector(UIMeshBuilder& b, const Rect& r, const Rect& uv, Vector2 centre, float start, float sweep,
               Color color, float z) {
    if (std::abs(sweep) < 1e-6f) return;
    std::vector<float> angles = {start};
    // The corners inside the sweep become fan points, so the edge stays straight.
    const Vector2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
    std::vector<float> inside;
    for (const Vector2& c : corners) {
        const Vector2 d = c - centre;
        // A fan centred on a corner, as in Radial90, has no direction to that corner.
        if (d.sqrMagnitude() < 1e-10f) continue;
        float a = std::atan2(d.y, d.x);
        float rel = a - start;
        const float twoPi = 2 * Mathf::PI;
        // Brings the angle from the start into one full turn in the direction of the sweep: 0 up
        // to 2 pi when positive, 0 down to -2 pi when negative. Starting at -pi / 2 and turning
        // clockwise, a corner at -pi / 4 gets -7 pi / 4, so it is reached late.
        if (sweep > 0)
            rel = std::fmod(std::fmod(rel, twoPi) + twoPi, twoPi);
        else
            rel = -std::fmod(std::fmod(-rel, twoPi) + twoPi, twoPi);
        // Corners at either end of the sweep are left out because the end points are added anyway;
        // keeping them would give triangles without area.
        if (std::abs(rel) > 1e-5f && std::abs(rel) < std::abs(sweep) - 1e-5f) inside.push_back(start + rel);
    }
    // Fan points have to follow the turn, or the triangles would overlap.
    std::sort(inside.begin(), inside.end(), [&](float x, float y) { return sweep > 0 ? x < y : x > y; });
    angles.insert(angles.end(), inside.begin(), inside.end());
    angles.push_back(start + sweep);
    const uint32_t base = uint32_t(b.positions.size());
    b.positions.push_back({centre.x, centre.y, z});
    b.uvs.push_back(UVAt(r, uv, centre));
    b.colors.push_back(color);
    for (float a : angles) {
        const Vector2 p = RayToRectEdge(r, centre, a);
        b.positions.push_back({p.x, p.y, z});
        b.uvs.push_back(UVAt(r, uv, p));
        b.colors.push_back(color);
    }
    // Vertex base is the centre and base + i belongs to angles[i - 1], so three angles give two
    // triangles.
    for (uint32_t i = 1; i + 1 < uint32_t(angles.size() + 1); ++i) {
        // Clockwise from the front (-Z) whichever way the sweep turns.
        if (sweep > 0)
            b.indices.insert(b.indices.end(), {base, base + i + 1, base + i});
        else
            b.indices.insert(b.indices.end(), {base, base + i, base + i + 1});
    }
}

}  // namespace

void AddFilledImage(UIMeshBuilder& b, const Rect& rect, const Rect& uv, FillMethod method, int origin,
                    float amount, bool clockwise, Color color, float z) {
    amount = Mathf::Clamp01(amount);
    if (amount <= 0) return;
    const Rect r = rect.Abs();
    const float pi = Mathf::PI;
    switch (method) {
        case FillMethod::Horizontal: {
            // Rect and uv are cut by the same share: amount 0.25 of a 200 wide rect draws 50 units
            // showing a quarter of the texture.
            const float w = r.width * amount, uw = uv.width * amount;
            if (origin == 1)
                b.AddRectQuad({r.xMax() - w, r.y, w, r.height}, {uv.xMax() - uw, uv.y, uw, uv.height}, color,
                              z);
            else
                b.AddRectQuad({r.x, r.y, w, r.height}, {uv.x, uv.y, uw, uv.height}, color, z);
            return;
        }
        case FillMethod::Vertical: {
            const float h = r.height * amount, uh = uv.height * amount;
            if (origin == 1)
                b.AddRectQuad({r.x, r.yMax() - h, r.width, h}, {uv.x, uv.yMax() - uh, uv.width, uh}, color,
                              z);
            else
                b.AddRectQuad({r.x, r.y, r.width, h}, {uv.x, uv.y, uv.width, uh}, color, z);
            return;
        }
        case FillMethod::Radial90: {
            const Vector2 corner[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
            // Direction of the edge the fill starts from when turning counter-clockwise.
            const float ccwStart[4] = {0, -pi / 2, pi, pi / 2};
            const int o = std::clamp(origin, 0, 3);
            const float sweep = pi / 2 * amount;
            // A clockwise fill starts at the far edge of the same quarter: from the bottom-left
            // corner it runs from pi / 2 down to 0, and at amount 0.5 it stops at pi / 4.
            if (clockwise)
                AddSector(b, r, uv, corner[o], ccwStart[o] + pi / 2, -sweep, color, z);
            else
                AddSector(b, r, uv, corner[o], ccwStart[o], sweep, color, z);
            return;
        }
        case FillMethod::Radial180: {
            const Vector2 mid[4] = {{r.x + r.width / 2, r.y},
                                    {r.x, r.y + r.height / 2},
                                    {r.x + r.width / 2, r.yMax()},
                                    {r.xMax(), r.y + r.height / 2}};
            const float ccwStart[4] = {0, -pi / 2, pi, pi / 2};
            const int o = std::clamp(origin, 0, 3);
            const float sweep = pi * amount;
            // As with Radial90, the clockwise fill begins at the opposite end, here half a turn
            // further on.
            if (clockwise)
                AddSector(b, r, uv, mid[o], ccwStart[o] + pi, -sweep, color, z);
            else
                AddSector(b, r, uv, mid[o], ccwStart[o], sweep, color, z);
            return;
        }
        case FillMethod::Radial360: {
            const Vector2 c = r.center();
            // Bottom, right, top, left.
            const float startAngle[4] = {-pi / 2, 0, pi / 2, pi};
            const float sweep = 2 * pi * amount;
            const int o = std::clamp(origin, 0, 3);
            // A full sweep has the four corners inside and ends on its starting point, which
            // closes the outline with five triangles.
            AddSector(b, r, uv, c, startAngle[o], clockwise ? -sweep : sweep, color, z);
            return;
        }
    }
}

void AddGlyphs(UIMeshBuilder& b, const TextLayoutResult& layout, int page, Color color, Vector2 o, float z) {
    for (const LaidOutGlyph& g : layout.glyphs) {
        if (g.page != page) continue;
        const Vector3 c[4] = {{o.x + g.x0, o.y + g.y0, z},
                              {o.x + g.x0, o.y + g.y1, z},
                              {o.x + g.x1, o.y + g.y1, z},
                              {o.x + g.x1, o.y + g.y0, z}};
        // Atlas rows run downwards: the top of the glyph is v0.
        const Vector2 t[4] = {{g.u0, g.v1}, {g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}};
        b.AddQuad(c, t, color);
    }
}

}  // namespace engine
