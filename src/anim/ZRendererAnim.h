#pragma once
// Colour tweens over caller-supplied accessors (a material colour, a light, a sprite tint).
#include <functional>
#include <string_view>

#include "anim/AnimBase.h"
#include "engine/math/Color.h"

namespace engine {
class Renderer;
}

namespace game {

class ZRendererAnim : public AnimBase {
    LS_COMPONENT(ZRendererAnim, AnimBase)

    // Tweens a colour property of the renderer's own material instance. A material without the
    // property logs "hasProperty:<name>" and starts from white.
    TweenHandle ColorAnim(engine::Renderer* renderer, std::string_view propertyID, engine::Color targetColor,
                          float time, std::function<void()> onEnd);
    // The engine's colour interpolation, factor clamped. A missing getter starts from white; a
    // missing setter applies nothing.
    TweenHandle ColorAnim(std::function<void(const engine::Color&)> setColor,
                          std::function<engine::Color()> getColor, engine::Color targetColor, float time,
                          std::function<void()> onEnd);
    // Stops every colour tween of this component.
    void StopAnim() { StopAllAnim(); }
};

}  // namespace game
