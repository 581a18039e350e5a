/*
 * Turns a list of points into a ribbon mesh that faces a viewer. Collect makes one for the camera
 * being drawn and BakeMesh one for a camera the caller picks; both rely on Build, which does its
 * geometry in world space and converts at the end if asked. Each distinct point gives two
 * vertices, one on either side, and neighbouring pairs are joined by two triangles.
 * ComputeWorldBounds knows no viewer, so it pads the points by the width in all directions.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderContext.h"
#include "engine/serialize/FieldVisitor.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    // Points below the new count keep their values, and a negative count empties the line.
    m_Positions.resize(size_t(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogErrorFormat("LineRenderer '{}': SetPosition index {} is out of bounds ({} positions)",
                              gameObject() ? gameObject()->name() : std::string(), index, positionCount());
        return;
    }
    m_Positions[size_t(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    // Reading out of range quietly gives zero, whereas SetPosition logs an error.
    if (index < 0 || index >= positionCount()) return Vector3::zero;
    return m_Positions[size_t(index)];
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    m_Positions.assign(positions.begin(), positions.end());
}

float LineRenderer::WidthAt(float t) const {
    // Widths 0.1 and 0.3 with an empty curve give 0.2 at t = 0.5, and a multiplier of 2 makes that
    // 0.4. A curve with keys replaces both end widths.
    const float w = widthCurve.keys.empty() ? Mathf::Lerp(startWidth, endWidth, t) : widthCurve.Evaluate(t);
    return w * widthMultiplier;
}

// A perspective viewer uses eye and an orthographic one viewDir; TransformZ alignment uses
// neither. toOutput is applied to finished vertices, so widths and facing are worked out in world
// space. The scratch is per thread, so builds on different threads do not share buffers.
void LineRenderer::Build(Mesh& mesh, Vector3 eye, Vector3 viewDir, bool orthographic,
                         const Matrix4x4* toOutput) const {
    // Scratch kept between calls; taken by reference once, so the loops do not pay for the
    // thread-local lookup on every access.
    struct Scratch {
        std::vector<Vector3> pts, verts, normals;
        std::vector<Vector2> uvs;
        std::vector<Color> colors;
        std::vector<float> along;
        std::vector<uint32_t> tris;
    };
    thread_local Scratch scratch;
    Scratch& sc = scratch;
    auto& pts = sc.pts;
    auto& verts = sc.verts;
    auto& normals = sc.normals;
    auto& uvs = sc.uvs;
    auto& colors = sc.colors;
    auto& along = sc.along;
    auto& tris = sc.tris;
    // The points in world space, where the camera is.
    const Matrix4x4& l2w = transform()->localToWorldMatrix();
    pts.clear();
    for (const Vector3& p : m_Positions) {
        const Vector3 w = useWorldSpace ? p : l2w.MultiplyPoint3x4(p);
        // Skip repeated points: they have no direction.
        if (!pts.empty() && (w - pts.back()).sqrMagnitude() < 1e-12f) continue;
        pts.push_back(w);
    }
    // Closes the loop by repeating the first point, so three points become four with three
    // segments. The distance check avoids a zero-length last segment when the caller already
    // closed it, and two points are left alone because closing them would fold the strip onto
    // itself.
    if (loop && pts.size() > 2 && (pts.front() - pts.back()).sqrMagnitude() > 1e-12f)
        pts.push_back(pts.front());
    // Cleared before the early return, so a line too short to draw leaves an empty mesh, which
    // Collect detects by its vertex count.
    mesh.Clear();
    mesh.SetSubMeshCount(1);
    if (pts.size() < 2) return;
    const size_t n = pts.size();
    along.assign(n, 0);
    // Running length: segments of 3 and 2 give 0, 3, 5, so t below is 0, 0.6 and 1. Width and
    // colour thus follow distance, not point index.
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + (pts[i] - pts[i - 1]).magnitude();
    const float total = along.back() > 0 ? along.back() : 1.0f;
    const Vector3 zAxis = transform()->forward();

    verts.resize(n * 2);
    normals.resize(n * 2);
    uvs.resize(n * 2);
    colors.resize(n * 2);
    // Used if the very first point already has no side of its own.
    Vector3 lastSide = Vector3::right;
    for (size_t i = 0; i < n; ++i) {
        // Inner points take the direction between their two neighbours, which shares the bend
        // between both segments. At an end the missing neighbour is the point itself, leaving the
        // one segment's direction.
        const Vector3 prev = pts[i > 0 ? i - 1 : i], next = pts[i + 1 < n ? i + 1 : i];
        Vector3 tangent = (next - prev).normalized();
        Vector3 facing;  // need not be unit length: only the direction of the cross matters
        if (alignment == LineAlignment::TransformZ)
            facing = -zAxis;
        else
            facing = orthographic ? -viewDir : eye - pts[i];
        Vector3 side = Vector3::Cross(tangent, facing);
        const float sideLength = side.magnitude();
        // Looking straight along the strip: keep the last side rather than collapse.
        const bool alongView = !(sideLength > 1e-5f * (facing.magnitude() + 1e-20f));
        side = alongView ? lastSide : side / sideLength;
        lastSide = side;
        const float t = along[i] / total;
        const float half = WidthAt(t) * 0.5f;
        Vector3 a = pts[i] - side * half, b = pts[i] + side * half;
        // Unit already when side and tangent are unit and at right angles.
        Vector3 normal = Vector3::Cross(side, tangent);
        // The borrowed side need not be at right angles to this tangent, so the cross product can
        // be shorter than one.
        if (alongView) normal = normal.normalized();
        if (toOutput) {
            a = toOutput->MultiplyPoint3x4(a);
            b = toOutput->MultiplyPoint3x4(b);
            // The matrix may scale, so the normal is brought back to unit length.
            normal = toOutput->MultiplyVector(normal).normalized();
        }
        verts[2 * i] = a;
        verts[2 * i + 1] = b;
        normals[2 * i] = normals[2 * i + 1] = normal;
        // On a strip 5 units long, Tile runs u from 0 to 5 and Stretch from 0 to 1.
        const float u = textureMode == LineTextureMode::Tile ? along[i] : t;
        uvs[2 * i] = {u, 0};
        uvs[2 * i + 1] = {u, 1};
        colors[2 * i] = colors[2 * i + 1] = Color::Lerp(startColor, endColor, t);
    }
    tris.clear();
    // The first pair of points gives triangles 0, 1, 2 and 1, 3, 2; n points give 2(n - 1)
    // triangles.
    for (uint32_t i = 0; i + 1 < n; ++i) {
        const uint32_t a = 2 * i, b = 2 * i + 1, c = 2 * i + 2, d = 2 * i + 3;
        // Clockwise as seen from the viewer.
        tris.insert(tris.end(), {a, b, c, b, d, c});
    }
    mesh.SetVertices(verts);
    mesh.SetNormals(normals);
    mesh.SetUVs(0, uvs);
    mesh.SetColors(colors);
    mesh.SetTriangles(std::span<const uint32_t>(tris), 0, true);
}

void LineRenderer::BakeMesh(Mesh* mesh, const Camera* camera, bool useTransform) const {
    if (!mesh) return;
    if (!camera) camera = Camera::main();
    // Without any camera the view is orthographic, so dir decides the facing and eye goes unused.
    Vector3 eye{0, 0, -1e6f}, dir = Vector3::forward;
    bool ortho = true;
    if (camera) {
        const CameraProjection p = camera->projectionInfo();
        eye = p.position;
        dir = p.forward();
        ortho = p.orthographic;
    }
    // Output in world space for world-space lines (and for local ones asked to use the
    // transform); otherwise back into the line's own space.
    Matrix4x4 w2l;
    const bool local = !useWorldSpace && !useTransform;
    // Build has already taken local points to world space, and this matrix brings the vertices
    // back.
    if (local) w2l = transform()->worldToLocalMatrix();
    Build(*mesh, eye, dir, ortho, local ? &w2l : nullptr);
}

bool LineRenderer::ComputeWorldBounds(Bounds& out) const {
    if (m_Positions.size() < 2) return false;
    const Matrix4x4& l2w = transform()->localToWorldMatrix();
    Vector3 lo = Vector3::positiveInfinity, hi = Vector3::negativeInfinity;
    // Absolute values, since a negative width reaches just as far. The end widths count even when
    // a curve replaces them, which can make the box larger than needed.
    float widest = std::max(std::abs(startWidth), std::abs(endWidth));
    for (const Keyframe& k : widthCurve.keys) widest = std::max(widest, std::abs(k.value));
    for (const Vector3& p : m_Positions) {
        const Vector3 w = useWorldSpace ? p : l2w.MultiplyPoint3x4(p);
        lo = Vector3::Min(lo, w);
        hi = Vector3::Max(hi, w);
    }
    // The strip reaches half its width to either side of the points: width 0.2 with multiplier 3
    // pads by 0.3. All axes get it, as the side direction changes with the viewer.
    const float pad = widest * std::abs(widthMultiplier) * 0.5f;
    out = Bounds::FromMinMax(lo - Vector3::one * pad, hi + Vector3::one * pad);
    return true;
}

void LineRenderer::Collect(RenderContext& ctx) {
    Mesh* mesh = ctx.AcquireMesh();
    // No output matrix, so the vertices are in world space; that is why the draw below is added
    // with an identity matrix.
    Build(*mesh, ctx.cameraPosition, ctx.cameraForward, ctx.projection.orthographic, nullptr);
    if (mesh->vertexCount() == 0) return;
    ctx.Add(mesh, 0, sharedMaterial(), Matrix4x4::identity, mesh->bounds().center, sortingOrder());
}

void LineRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v.Field("positions", m_Positions);
    v.Field("startWidth", startWidth);
    v.Field("endWidth", endWidth);
    v.Field("widthMultiplier", widthMultiplier);
    v.Field("widthCurve", widthCurve);
    v.Field("startColor", startColor);
    v.Field("endColor", endColor);
    v.Field("useWorldSpace", useWorldSpace);
    v.Field("loop", loop);
    v.Field("alignment", alignment);
    v.Field("textureMode", textureMode);
}

}  // namespace engine
