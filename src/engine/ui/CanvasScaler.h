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

    // Grows whenever a scaler is added or removed anywhere: a canvas keeps its own scaler
    // between two changes instead of looking for it every frame.
    static uint64_t changesInternal() { return s_Changes; }
    void OnAttachedInternal() override { ++s_Changes; }
    void OnDestroyInternal() override {
        ++s_Changes;
        Behaviour::OnDestroyInternal();
    }

private:
    static inline uint64_t s_Changes = 1;
};

}  // namespace engine
