#pragma once
// A timed progress bar: fills to the end over a given time and then reports, with a
// percentage label. The bar never shows less than a sliver.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

class SliderAnim : public engine::Behaviour {
    LS_COMPONENT(SliderAnim, engine::Behaviour)

    static constexpr float MinShown = 0.07f;

    engine::Ref<engine::Slider> loadingSlider;
    engine::Ref<engine::Text> loadingProgressText;

    void SetSliderValue(float value);
    // `onEnd` runs after `time` real seconds even when the bar cannot move (inactive object).
    void PlaySlider(float time, std::function<void()> onEnd);
    void ResetAnim() { SetSliderValue(0); }

    // "12.5%": a percentage with one decimal.
    static std::string FormatPercent(float value);

    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Coroutine Fill(float from, float time);

    engine::CoroutineHandle m_Fill;
};

}  // namespace game
