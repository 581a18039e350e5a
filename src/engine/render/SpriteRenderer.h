#pragma once
// A sprite in the world: a quad of the sprite's size (pixels / pixelsPerUnit) around its pivot,
// in the object's XY plane, facing -Z like a quad; tinted by color.
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
    LS_COMPONENT(SpriteRenderer, Renderer)
public:
    Sprite* sprite() const { return m_Sprite.get(); }
    void SetSprite(Sprite* s) { m_Sprite = s; }
    Color color = Color::white;
    bool flipX = false;
    bool flipY = false;

    bool ComputeWorldBounds(Bounds& out) const override;
    void Collect(RenderContext& ctx) override;
    void VisitFields(FieldVisitor& v) override;

private:
    void Rebuild() const;

    Ref<Sprite> m_Sprite;
    mutable Mesh m_Mesh;
    mutable const Sprite* m_BuiltSprite = nullptr;
    mutable Rect m_BuiltRect;
    mutable Vector2 m_BuiltPivot;
    mutable float m_BuiltPpu = 0;
    mutable Color m_BuiltColor;
    mutable bool m_BuiltFlipX = false, m_BuiltFlipY = false;
};

}  // namespace engine
