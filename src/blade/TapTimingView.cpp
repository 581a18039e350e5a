/*
 * Swings a position between 0 and 1 and turns its distance from the middle into a multiplier. Show
 * resets the swing and stores the callback, Update moves the arrow and previews the current value,
 * and Stop freezes the position and hands the value over. The _stop flag gates both Update and
 * Stop, so nothing moves or reports until Show clears it.
 */
#include "blade/TapTimingView.h"

#include <cmath>

#include "base/Localization.h"
#include "base/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

void TapTimingView::VisitFields(engine::FieldVisitor& v) {
    engine::Behaviour::VisitFields(v);
    v.Field("DefaultButtonDock", DefaultButtonDock);
    v.Field("TapTimingButtonDock", TapTimingButtonDock);
    v.Field("ClaimButton", ClaimButton);
    v.Field("Arrow", Arrow);
    v.Field("MinPos", MinPos);
    v.Field("MaxPos", MaxPos);
    v.Field("Steps", Steps);
    v.Field("Text", Text);
    v.Field("defaultMultiText", defaultMultiText);
}

void TapTimingView::Awake() {
    engine::Ref<TapTimingView> self = this;
    if (engine::Button* b = ClaimButton.get())
        b->onClick.AddListener([self] {
            if (self) self->Stop();
        });
}

void TapTimingView::ShowMultiText(engine::Text* text, int multi) const {
    if (text) text->text = FormatArg0(Localization::instance().GetValue("claim"), multi);
}

void TapTimingView::Show(int defauleMulti, std::function<void(int)> onClick) {
    _pos = 0.5f;
    _reverse = false;
    _stop = false;
    _callback = std::move(onClick);
    if (engine::Button* b = ClaimButton.get()) b->interactable = true;
    ShowMultiText(defaultMultiText.get(), defauleMulti);
    if (engine::GameObject* dock = TapTimingButtonDock.get()) dock->SetActive(true);
    if (engine::GameObject* dock = DefaultButtonDock.get()) dock->SetActive(false);
}

void TapTimingView::Stop() {
    // A second tap (or a tap before Show) must not report again: each report pays a reward.
    if (_stop) return;
    if (engine::Button* b = ClaimButton.get()) b->interactable = false;
    _stop = true;
    const int multi = GetMultiply();
    if (engine::GameObject* dock = TapTimingButtonDock.get()) dock->SetActive(false);
    // The member is emptied before the call, so a callback that calls Show again keeps the new
    // callback it sets there.
    if (auto callback = std::exchange(_callback, nullptr)) callback(multi);
}

int TapTimingView::GetMultiply() {
    float u = _pos;
    // The exact middle would give one step too many: with 3 steps, 2 * 0.5 * 3 + 2 = 5. Nudged to
    // 0.49 it gives floor(2.94) + 2 = 4, the top value. The nudge is written back to _pos, so a
    // call here can move the arrow slightly.
    if (u == 0.5f) {
        u = 0.49f;
        _pos = u;
    }
    // Mirrors the upper half onto the lower. With 3 steps, 0.1 and 0.9 both give floor(0.6) + 2 =
    // 2, 0.2 gives 3 and 0.4 gives 4.
    if (u > 0.5f) u = 1 - u;
    return static_cast<int>(std::floor(2 * u * static_cast<float>(Steps))) + 2;
}

void TapTimingView::Update() {
    if (_stop) return;
    const float dt = engine::Time::deltaTime();
    if (!_reverse) {
        _pos -= dt;
        if (_pos <= 0) {
            // The overshoot is reflected, not dropped: 0.01 less a 0.03 frame is -0.02 and becomes
            // 0.02. The upper end just clamps to 1. One full sweep takes about a second.
            _pos = -_pos;
            _reverse = true;
        }
    } else {
        _pos += dt;
        if (_pos >= 1) {
            _pos = 1;
            _reverse = false;
        }
    }
    if (engine::Transform* arrow = Arrow.get()) {
        const float x = engine::Mathf::Lerp(MinPos, MaxPos, _pos);
        // The UI layout places a rect from its anchored position.
        if (auto* rect = arrow->gameObject()->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({x, 0});
        else
            arrow->SetLocalPosition({x, 0, 0});
    }
    ShowMultiText(Text.get(), GetMultiply());
}

}  // namespace game
