/*
 * Tweens colours through AnimBase::PlayAnim, either over accessors the caller gives or over a
 * material property, for which the second overload builds the accessors and calls the first.
 */
#include "anim/ZRendererAnim.h"

#include <string>

#include <fmt/format.h>

#include "base/GameDebug.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

using engine::Color;

TweenHandle ZRendererAnim::ColorAnim(std::function<void(const Color&)> setColor,
                                     std::function<Color()> getColor, Color targetColor, float time,
                                     std::function<void()> onEnd) {
    if (!getColor) getColor = [] { return Color::white; };
    if (!setColor) setColor = [](const Color&) {};
    return PlayAnim<Color>(
        targetColor, time, [](const Color& a, const Color& b, float f) { return Color::Lerp(a, b, f); },
        std::move(setColor), std::move(getColor), std::move(onEnd));
}

TweenHandle ZRendererAnim::ColorAnim(engine::Renderer* renderer, std::string_view propertyID,
                                     Color targetColor, float time, std::function<void()> onEnd) {
    engine::Ref<engine::Renderer> r = renderer;
    Color start = Color::white;
    engine::Material* own = renderer ? renderer->material() : nullptr;
    if (own && own->HasProperty(propertyID)) {
        start = own->GetColor(propertyID);
    } else {
        // Also reached for a null renderer or one without a material. The tween is requested all
        // the same, so onEnd can still fire.
        GameDebug::LogError(fmt::format("hasProperty:{}", propertyID));
    }
    // The property name is copied because the view may not outlive this call. The start colour was
    // read once above, while renderer and material are looked up anew at each step.
    return ColorAnim(
        [r, property = std::string(propertyID)](const Color& c) {
            if (engine::Renderer* alive = r.get())
                if (engine::Material* m = alive->material()) m->SetColor(property, c);
        },
        [start] { return start; }, targetColor, time, std::move(onEnd));
}

}  // namespace game
