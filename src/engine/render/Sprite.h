#pragma once
// A rectangle of a texture with a pivot and 9-slice borders (in texture pixels). PNG files load
// as whole-texture sprites; a ".sprite" file beside the PNG (same name) adds
// {"border": [left, bottom, right, top], "pivot": [x, y], "pixelsPerUnit": 100, "rect": [x, y, w, h]}.
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture.h"
#include "engine/resources/Asset.h"

namespace engine {

class Sprite : public Asset {
public:
    static constexpr const char* StaticTypeName() { return "Sprite"; }
    const char* TypeName() const override { return "Sprite"; }

    Ref<Texture2D> texture;
    Rect rect;                  // pixels of the texture, origin bottom-left
    Vector4 border;             // left, bottom, right, top, in pixels
    Vector2 pivot{0.5f, 0.5f};  // normalised within rect
    float pixelsPerUnit = 100.0f;

    Texture2D* textureObject() const { return texture.get(); }
    // Texture coordinates of rect.
    Rect uvRect() const;
    Vector2 size() const { return {rect.width, rect.height}; }
    bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }

    // Built-in white shapes for a look without artwork: a rounded rectangle with 9-slice
    // borders for buttons and panels, a soft-edged circle, a ring, a five-pointed star, a
    // vertical gradient (opaque at the top) and a plain square.
    static Sprite* RoundedRect();
    static Sprite* Circle();
    static Sprite* Ring();
    static Sprite* Star();
    static Sprite* Gradient();
    static Sprite* White();
};

void RegisterSpriteLoader();

}  // namespace engine
