/*
 * Moves a slider and its percentage label together over a set time. PlaySlider books the end
 * report as a separate delayed action and starts the Fill coroutine, which writes through
 * SetSliderValue; stopping the fill does not cancel the report.
 */
#include "ui/SliderAnim.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/DoActionDelay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

void SliderAnim::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("loadingSlider", loadingSlider);
    v.Field("loadingProgressText", loadingProgressText);
}

std::string SliderAnim::FormatPercent(float value) {
    return fmt::format("{:.1f}%", static_cast<double>(value) * 100.0);
}

void SliderAnim::SetSliderValue(float value) {
    // The floor applies to the label too: a value of 0 reads "7.0%".
    value = std::max(value, MinShown);
    if (engine::Slider* s = loadingSlider.get()) s->SetValue(value);
    if (engine::Text* t = loadingProgressText.get()) t->text = FormatPercent(value);
}

void SliderAnim::PlaySlider(float time, std::function<void()> onEnd) {
    if (onEnd) DoActionDelay::DelayAction(time, std::move(onEnd));
    if (!gameObject()->activeInHierarchy()) return;
    const engine::Slider* s = loadingSlider.get();
    // Two fills running at once would both write the slider. The new one continues from the value
    // the bar has now.
    StopCoroutine(m_Fill);
    m_Fill = StartCoroutine(Fill(s ? s->value() : 0.0f, time));
}

engine::Coroutine SliderAnim::Fill(float from, float time) {
    // Real time, like the end report: a slowed clock must not hold the bar back.
    float elapsed = 0;
    while (elapsed < time) {
        // From 0.2 over 2 seconds, 1 second in gives 0.2 + 0.8 * 0.5 = 0.6. A time of 0 skips the
        // loop, and so the division, and fills the bar at once.
        SetSliderValue(from + (1.0f - from) * (elapsed / time));
        co_await engine::NextFrame{};
        elapsed += engine::Time::unscaledDeltaTime();
    }
    SetSliderValue(1.0f);
}

}  // namespace game
