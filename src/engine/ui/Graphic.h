#pragma once
// Something drawn in a canvas, and what pointers hit: images and texts derive from it. Drawing
// lives in the renderer; this part knows the colour and answers raycasts.
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;
class RectTransform;
class Texture;
class Material;
class UIMeshBuilder;
class Camera;

class Graphic : public Behaviour {
    LS_COMPONENT(Graphic, Behaviour)
public:
    Color color = Color::white;
    bool raycastTarget = true;

    void VisitFields(FieldVisitor& v) override;

    // The colour transitions fade towards (a button's pressed tint); multiplies `color`.
    Color tint = Color::white;
    // What the renderer draws: colour, tint and the alpha of the canvas groups above.
    Color drawColor() const;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Inside the rect, not clipped by a mask above it and not let through by a canvas group.
    virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;
    // Appends this graphic's quads in its own rect space; false when there is nothing to draw.
    virtual bool PopulateMesh(UIMeshBuilder&) const { return false; }
    // The texture the quads sample; null for plain white.
    virtual const Texture* mainTexture() const { return nullptr; }
    // Graphics whose quads sample several textures (text over several atlas pages) draw in
    // parts; part 0 is PopulateMesh and mainTexture, with the UI material.
    virtual int drawPartCount() const { return 1; }
    virtual bool PopulatePart(int /*part*/, UIMeshBuilder& b) { return PopulateMesh(b); }
    virtual const Texture* partTexture(int /*part*/) { return mainTexture(); }
    // Null: the default UI material.
    virtual const Material* partMaterial(int /*part*/) { return nullptr; }

    // Position in the canvas's draw order (later draws on top); set by the raycaster.
    int depth() const { return m_Depth; }
    void SetDepthInternal(int d) { m_Depth = d; }

    void Awake() override;

    // While a canvas builds its draws it knows the groups' alpha from its walk down the tree.
    static void SetGroupAlphaForDrawInternal(float alpha);

private:
    int m_Depth = -1;
    mutable Ref<RectTransform> m_RectTransform;
};

// Clips the raycasts (and later the drawing) of everything below it to its rect.
class RectMask2D final : public Behaviour {
    LS_COMPONENT(RectMask2D, Behaviour)
public:
    bool Contains(Vector2 screenPoint, const Camera* eventCamera) const;
};

}  // namespace engine
