#pragma once
// A sprite (or a plain colour) in a rect: stretched, 9-sliced, or filled part-way (health
// bars, cooldown rings).
#include "engine/render/Sprite.h"
#include "engine/render/UIGeometry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

class Image final : public Graphic, public ILayoutElement {
    LS_COMPONENT(Image, Graphic)
public:
    enum class Type { Simple = 0, Sliced = 1, Filled = 2 };

    Ref<Sprite> sprite;  // null draws the colour, or the built-in shape
    // Without a sprite: the engine's white shapes, so screens look finished without artwork.
    enum class Shape { None = 0, RoundedRect = 1, Circle = 2, Ring = 3, Star = 4, Gradient = 5 };
    Shape shape = Shape::None;
    Type type = Type::Simple;
    bool preserveAspect = false;  // simple and filled: fit the sprite's shape inside the rect
    bool fillCenter = true;       // sliced
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    float pixelsPerUnitMultiplier = 1.0f;  // sliced: bigger values draw thinner borders

    void VisitFields(FieldVisitor& v) override;

    // The rect takes the sprite's size in pixels.
    void SetNativeSize();

    bool PopulateMesh(UIMeshBuilder& b) const override;
    const Texture* mainTexture() const override;

    float minSize(int axis) const override;
    float preferredSize(int axis) const override;
    float flexibleSize(int) const override { return -1; }

    // The sprite drawn: the assigned one, else the built-in shape (null for a plain rect).
    const Sprite* activeSprite() const;

private:
    Rect DrawingRect() const;
};

}  // namespace engine
