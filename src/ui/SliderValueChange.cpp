/*
 * Turns a running total into a position inside the current stage and animates gains. Init sets the
 * thresholds and draws at once; OnUpdateValue starts Count, which raises m_animValue towards the
 * new total and redraws each frame. m_totalValue takes the target as soon as Count begins, so the
 * total is already final while the bar is still moving. IndexOf, StageSize and DegreeValue do the
 * stage arithmetic for both values.
 */
#include "ui/SliderValueChange.h"

#include <algorithm>

#include "base/DoActionDelay.h"
#include "base/EngineFunctions.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace game {

void SliderValueChange::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("m_slider", m_slider);
    v.Field("maxValueList", maxValueList);
    v.Field("upgradeFXPref", upgradeFXPref);
    v.Field("speed", speed);
}

void SliderValueChange::Awake() {
    if (!m_slider) m_slider = GetComponent<engine::Slider>();
}

// Index of the first threshold above `value`, so a value equal to a threshold already belongs to
// the next stage. With {100, 300}, 99 gives 0 and 100 gives 1. At or past the last threshold
// nothing is above and the result is 0, the same as for the first stage.
int SliderValueChange::IndexOf(int64_t value) const {
    if (maxValueList.size() <= 1) return 0;
    for (size_t i = 0; i < maxValueList.size(); ++i)
        if (maxValueList[i] > value) return static_cast<int>(i);
    return 0;
}

int64_t SliderValueChange::StageSize(int index) const {
    if (maxValueList.empty()) return 0;
    // The first stage is measured from 0, later ones from the threshold before. With {100, 300}
    // the sizes are 100 and 200, and a value of 150 is 50 into the second stage: a quarter of the
    // bar.
    if (maxValueList.size() == 1 || index == 0) return maxValueList[static_cast<size_t>(index)];
    return maxValueList[static_cast<size_t>(index)] - maxValueList[static_cast<size_t>(index) - 1];
}

int64_t SliderValueChange::CurDegreeMaxValue() const {
    return StageSize(curIndex());
}

int64_t SliderValueChange::DegreeValue(int64_t value) const {
    const int index = IndexOf(value);
    if (index == 0 || maxValueList.empty()) return value;
    return value - maxValueList[static_cast<size_t>(index) - 1];
}

void SliderValueChange::Init(int64_t value, std::vector<int64_t> thresholds) {
    // IndexOf takes the first larger threshold and Draw treats the last as the maximum, so both
    // need ascending order.
    std::sort(thresholds.begin(), thresholds.end());
    maxValueList = std::move(thresholds);
    if (!m_slider) m_slider = GetComponent<engine::Slider>();
    m_totalValue = value;
    m_animValue = value;
    preMaxIndex = curIndex();
    Draw(false);
}

void SliderValueChange::Draw(bool animated) {
    engine::Slider* slider = m_slider.get();
    if (!slider) return;
    const int64_t value = animated ? m_animValue : m_totalValue;
    engine::Transform* fill = EngineFunctions::FindInChild(slider->transform(), "Fill Area");
    // Tested before the stage arithmetic, because IndexOf returns 0 for a full bar and would
    // measure it against the first stage.
    const bool atMax = !maxValueList.empty() && value >= maxValueList.back();
    if (atMax) {
        slider->SetValue(1);
        if (fill) fill->gameObject()->SetActive(true);
        return;
    }
    const int index = IndexOf(value);
    const int64_t size = StageSize(index);
    // A stage of size 0 (thresholds that repeat) shows an empty bar rather than a division by 0.
    const float shown = size > 0 ? static_cast<float>(DegreeValue(value)) / static_cast<float>(size) : 0.0f;
    slider->SetValue(shown);
    // At a value of 0 the fill is hidden altogether. Frames of a running count leave its
    // visibility alone.
    if (!animated && fill) fill->gameObject()->SetActive(value > 0);
}

void SliderValueChange::OnUpdateValue(int64_t target) {
    // Gains only: a target equal to or below the total is ignored, and the total already includes
    // the gain of a count still running.
    if (!isActiveAndEnabled() || target <= m_totalValue) return;
    if (!maxValueList.empty()) target = std::min(target, maxValueList.back());
    StopCoroutine(m_Count);
    m_Count = StartCoroutine(Count(target));
}

void SliderValueChange::ShowStageFx() {
    engine::GameObject* pref = upgradeFXPref.get();
    engine::Slider* slider = m_slider.get();
    if (!pref || !slider) return;
    engine::GameObject* fx = engine::Instantiate(pref, slider->transform());
    if (!fx) return;
    fx->SetActive(true);
    fx->transform()->SetLocalScale({1, 1, 1});
    if (auto* rt = dynamic_cast<engine::RectTransform*>(fx->transform())) rt->SetAnchoredPosition({0, 0});
    engine::Object::Destroy(fx, StageFxLife);
}

engine::Coroutine SliderValueChange::Count(int64_t target) {
    int stage = curIndex();
    // A count that replaces a running one starts from the earlier target, skipping the part not
    // yet shown.
    m_animValue = m_totalValue;
    m_totalValue = target;
    const int64_t size = StageSize(stage);
    while (m_animValue < target) {
        // At speed 1 a stage takes about 30 frames: a size of 200 gives 6.67, cut to 6 a frame.
        // The pace keeps the size of the stage where the count began. The step is capped at what
        // remains, so it cannot overshoot, and is at least 1, so the loop ends even when the size
        // or speed is 0.
        const double perFrame = static_cast<double>(speed) * static_cast<double>(size) / 30.0;
        const int64_t step = std::max<int64_t>(
            1, static_cast<int64_t>(std::min(perFrame, static_cast<double>(target - m_animValue))));
        m_animValue += step;
        Draw(true);
        const int now = IndexOf(m_animValue);
        if (now != stage) {
            // Replaces the value Draw has just set, so the bar is seen empty for a frame before
            // the new stage fills.
            if (engine::Slider* s = m_slider.get()) s->SetValue(0);
            stage = now;
            // A plain {0, max} bar has two thresholds and gets no effect on completion.
            if (maxValueList.size() > 2) ShowStageFx();
        }
        co_await engine::NextFrame{};
    }
    m_animValue = target;
    // Reaching the last threshold also counts as a stage change and empties the bar; the closing
    // Draw then sets it to full.
    co_await engine::NextFrame{};
    Draw(false);
}

}  // namespace game
