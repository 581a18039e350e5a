#include "anim/ZRendererAnim.h"

namespace game {

using engine::Color;

TweenHandle ZRendererAnim::ColorAnim(std::function<void(const Color&)> setColor, std::function<Color()> getColor,
                                     Color targetColor, float time, std::function<void()> onEnd) {
    if (!getColor) getColor = [] { return Color::white; };
    if (!setColor) setColor = [](const Color&) {};
    return PlayAnim<Color>(
        targetColor, time, [](const Color& a, const Color& b, float f) { return Color::Lerp(a, b, f); },
        std::move(setColor), std::move(getColor), std::move(onEnd));
}

}  // namespace game
