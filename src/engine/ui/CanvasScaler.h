#pragma once
// Scales a root canvas with the screen so that a layout made for the reference resolution
// keeps its proportions on other phones.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class CanvasScaler final : public Behaviour {
    LS_COMPONENT(CanvasScaler, Behaviour)
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;  // constant pixel size
    Vector2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;  // 0 follows the width, 1 the height, between blends

    void VisitFields(FieldVisitor& v) override;
    float ComputeScaleFactor(Vector2 screenSize) const;
};

}  // namespace engine
