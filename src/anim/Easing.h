#pragma once
// The easing modes of the UI tweens and the per-frame colour steps of fades and tints.
#include <optional>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"

namespace game {

enum class EaseType : int { Curve = 0, Line = 1, OutSine = 2 };

// The factor at normalised time u: the curve at u, u itself (not clamped), or
// sin(clamp01(u) x pi / 2). Any other value eases as OutSine.
float Ease(EaseType type, float u, const engine::AnimationCurve& curve);

// A fade step: `current` with its alpha moved from `fromAlpha` towards `toAlpha` by f
// (clamped to 0..1); the colour channels stay.
engine::Color FadeStep(const engine::Color& current, float fromAlpha, float toAlpha, float f);
// A tint step: from the current colour towards the target by f (clamped). Applied to the
// current colour every frame, so the approach compounds.
engine::Color TintStep(const engine::Color& current, const engine::Color& target, float f);

// The target alphas of a fade over several kinds of elements: element k of a kind takes entry
// k of its list, or the default (the first entry of the image list, else of the text list,
// else of the raw-image list) when its list is shorter.
struct FadeTargets {
    std::vector<float> images, texts, rawImages;

    // None when all three lists are empty: the fade has nothing to aim at.
    std::optional<float> DefaultAlpha() const;
    static float At(const std::vector<float>& list, size_t k, float defaultAlpha) {
        return k < list.size() ? list[k] : defaultAlpha;
    }
};

}  // namespace game
