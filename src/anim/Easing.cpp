/*
 * Computes easing factors, colour steps and the default alpha for UI tweens, without keeping
 * state.
 */
#include "anim/Easing.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace game {

float Ease(EaseType type, float u, const engine::AnimationCurve& curve) {
    switch (type) {
        case EaseType::Curve:
            return curve.Evaluate(u);
        case EaseType::Line:
            return u;
        case EaseType::OutSine:
        default:
            // Rises fast, then slows: u = 1/3 already gives 0.5. Without the clamp the sine would
            // fall again past u = 1.
            return std::sin(engine::Mathf::Clamp01(u) * 3.1415927f / 2);
    }
}

engine::Color FadeStep(const engine::Color& current, float fromAlpha, float toAlpha, float f) {
    engine::Color c = current;
    c.a = engine::Mathf::Lerp(fromAlpha, toAlpha, f);
    return c;
}

engine::Color TintStep(const engine::Color& current, const engine::Color& target, float f) {
    return engine::Color::Lerp(current, target, f);
}

std::optional<float> FadeTargets::DefaultAlpha() const {
    // The order of this list sets the priority: texts {0.5} and rawImages {1} with no images give
    // 0.5.
    for (const auto* list : {&images, &texts, &rawImages})
        if (!list->empty()) return list->front();
    return std::nullopt;
}

}  // namespace game
