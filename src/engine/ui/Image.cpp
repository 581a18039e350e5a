/*
 * Turns a sprite, a built-in shape or a plain colour into quads, and reports the sizes a layout
 * can give it. Drawing, texture and size queries all start from the same choice of sprite, so they
 * agree on what is shown. The rect is first narrowed to the sprite's aspect where asked, then
 * filled according to the image type.
 */
#include "engine/ui/Image.h"

#include "engine/math/Mathf.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/serialize/RefCodec.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Field("sprite", sprite);
    v.Field("shape", shape);
    v.Field("imageType", type);  // "type" names the component in files
    v.Field("preserveAspect", preserveAspect);
    v.Field("fillCenter", fillCenter);
    v.Field("fillMethod", fillMethod);
    v.Field("fillOrigin", fillOrigin);
    v.Field("fillAmount", fillAmount);
    v.Field("fillClockwise", fillClockwise);
    v.Field("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
}

// An assigned sprite wins over the shape; with neither, callers get null and treat the image as a
// plain rect.
const Sprite* Image::activeSprite() const {
    if (const Sprite* s = sprite.get()) return s;
    switch (shape) {
        case Shape::RoundedRect:
            return Sprite::RoundedRect();
        case Shape::Circle:
            return Sprite::Circle();
        case Shape::Ring:
            return Sprite::Ring();
        case Shape::Star:
            return Sprite::Star();
        case Shape::Gradient:
            return Sprite::Gradient();
        case Shape::None:
            break;
    }
    return nullptr;
}

void Image::SetNativeSize() {
    const Sprite* s = activeSprite();
    if (!s) return;
    RectTransform* rt = rectTransform();
    // The anchors are brought together first, because a size delta equals the real size only when
    // they do not stretch with the parent.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(s->size());
}

Rect Image::DrawingRect() const {
    Rect r = rectTransform()->rect();
    const Sprite* s = activeSprite();
    // Sliced images keep the full rect, and the size checks keep the divisions below from dividing
    // by zero.
    if (!preserveAspect || !s || type == Type::Sliced || s->rect.width <= 0 || s->rect.height <= 0 ||
        r.height == 0)
        return r;
    const float spriteAspect = s->rect.width / s->rect.height;
    const float rectAspect = r.width / r.height;
    const Vector2 pivot = rectTransform()->pivot();
    // The pivot decides where the spare room goes. A square sprite in a 200 by 100 rect becomes
    // 100 wide, and a pivot of 0.5 moves it right by 50.
    if (spriteAspect > rectAspect) {
        float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

bool Image::PopulateMesh(UIMeshBuilder& b) const {
    const Sprite* s = activeSprite();
    const Rect uv = s ? s->uvRect() : Rect{0, 0, 1, 1};
    const Color c = drawColor();
    const Rect r = DrawingRect();
    if (r.width == 0 || r.height == 0) return false;
    switch (type) {
        case Type::Sliced:
            if (s && s->hasBorder()) {
                // The border scale is 1 at 100 pixels per unit. With 200 pixels per unit and a
                // multiplier of 2 it is 0.25. Zero or negative settings fall back to 100 and 1.
                const float ppu = s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100.0f;
                const float multiplier = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f;
                AddSlicedImage(b, r, uv, s->border, s->size(), 100.0f / ppu / multiplier, c, fillCenter);
                break;
            }
            // Without a sprite or a border there is nothing to slice, so the image is stretched
            // whole.
            AddSimpleImage(b, r, uv, c);
            break;
        case Type::Filled:
            if (fillAmount <= 0) return false;
            AddFilledImage(b, r, uv, fillMethod, fillOrigin, Mathf::Clamp01(fillAmount), fillClockwise, c);
            break;
        case Type::Simple:
            AddSimpleImage(b, r, uv, c);
            break;
    }
    return b.vertexCount() > 0;
}

const Texture* Image::mainTexture() const {
    if (const Sprite* s = activeSprite()) return s->textureObject();
    return nullptr;
}

float Image::minSize(int axis) const {
    const Sprite* s = activeSprite();
    if (type != Type::Sliced || !s) return 0;
    const float ppu = s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100.0f;
    // The two opposite borders set the least size of a sliced image: 10 and 10 at 200 pixels per
    // unit need 10.
    return (axis == 0 ? s->border.x + s->border.z : s->border.y + s->border.w) * 100.0f / ppu;
}

float Image::preferredSize(int axis) const {
    const Sprite* s = activeSprite();
    if (!s) return 0;
    const float ppu = s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100.0f;
    return s->size()[axis] * 100.0f / ppu;
}

}  // namespace engine
