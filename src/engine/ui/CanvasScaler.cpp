/*
 * Turns a screen size into the factor a root canvas divides it by to get its own size.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/serialize/FieldVisitor.h"

namespace engine {

void CanvasScaler::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("uiScaleMode", uiScaleMode);
    v.Field("scaleFactor", scaleFactor);
    v.Field("referenceResolution", referenceResolution);
    v.Field("screenMatchMode", screenMatchMode);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
}

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // A zero or negative size would spoil the ratios or their logarithms, so the scale falls back
    // to 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    const float sx = screen.x / referenceResolution.x;
    const float sy = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return Mathf::Min(sx, sy);
        case ScreenMatchMode::Shrink:
            return Mathf::Max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blend in log space so that halfway between width and height is symmetric.
    const float w = Mathf::Clamp01(matchWidthOrHeight);
    // A 2160 x 1920 screen against a 1080 x 1920 reference gives sx 2 and sy 1; at w 0.5 the logs
    // 1 and 0 blend to 0.5, a scale of about 1.41.
    const float logScale = Mathf::Lerp(std::log2(sx), std::log2(sy), w);
    return std::exp2(logScale);
}

}  // namespace engine
