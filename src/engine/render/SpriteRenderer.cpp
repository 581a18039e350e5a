/*
 * Turns a sprite into a cached quad in local space and hands it to the render context.
 * ComputeWorldBounds refreshes the quad through Rebuild, while Collect draws the mesh as it
 * stands, so a changed sprite, colour or flip shows once the bounds have been asked for again. The
 * cache is mutable because the bounds query is const.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderContext.h"
#include "engine/render/UIGeometry.h"
#include "engine/serialize/FieldVisitor.h"

namespace engine {

void SpriteRenderer::Rebuild() const {
    const Sprite* s = m_Sprite.get();
    // The rect, pivot and scale are compared by value as well as the pointer, so editing a sprite
    // in place also triggers a rebuild. An empty mesh is not taken as up to date.
    if (s == m_BuiltSprite &&
        (!s || (s->rect == m_BuiltRect && s->pivot == m_BuiltPivot && s->pixelsPerUnit == m_BuiltPpu)) &&
        color == m_BuiltColor && flipX == m_BuiltFlipX && flipY == m_BuiltFlipY && m_Mesh.vertexCount() > 0)
        return;
    m_BuiltSprite = s;
    m_BuiltColor = color;
    m_BuiltFlipX = flipX;
    m_BuiltFlipY = flipY;
    m_Mesh.Clear();
    if (!s) return;
    m_BuiltRect = s->rect;
    m_BuiltPivot = s->pivot;
    m_BuiltPpu = s->pixelsPerUnit;
    const float ppu = s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100.0f;
    const float w = s->rect.width / ppu, h = s->rect.height / ppu;
    Rect uv = s->uvRect();
    // Mirrors the texture, not the quad, so the pivot stays put: u from 0.25 to 0.75 becomes x =
    // 0.75 with width -0.5.
    if (flipX) uv = {uv.xMax(), uv.y, -uv.width, uv.height};
    if (flipY) uv = {uv.x, uv.yMax(), uv.width, -uv.height};
    UIMeshBuilder b;
    // Places the pivot at the local origin: w = 2 with pivot x 0.5 starts the quad at -1.
    b.AddRectQuad({-s->pivot.x * w, -s->pivot.y * h, w, h}, uv, color);
    b.FillMesh(m_Mesh);
}

bool SpriteRenderer::ComputeWorldBounds(Bounds& out) const {
    Rebuild();
    if (m_Mesh.vertexCount() == 0) return false;
    out = TransformBounds(transform()->localToWorldMatrix(), m_Mesh.bounds());
    return true;
}

void SpriteRenderer::Collect(RenderContext& ctx) {
    const Sprite* s = m_Sprite.get();
    if (!s || m_Mesh.vertexCount() == 0) return;
    static Material* fallback = [] {
        auto* m = new Material(Shader::Find("Sprites/Default"));
        m->SetName("Sprites-Default");
        return m;
    }();
    const Matrix4x4& model = transform()->localToWorldMatrix();
    ctx.Add(&m_Mesh, 0, sharedMaterial() ? sharedMaterial() : fallback, model, model.GetPosition(),
            sortingOrder(), s->textureObject());
}

void SpriteRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v.Field("sprite", m_Sprite);
    v.Field("color", color);
    v.Field("flipX", flipX);
    v.Field("flipY", flipY);
}

}  // namespace engine
