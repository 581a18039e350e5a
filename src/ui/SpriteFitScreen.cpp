/*
 * Sets the sprite's local scale once, in Awake, from the screen's aspect divided by the standard
 * one. The screen size is held in statics shared by all instances, so later size changes have no
 * effect until ResetScreenSize is called.
 */
#include "ui/SpriteFitScreen.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/serialize/FieldVisitor.h"

namespace game {

void SpriteFitScreen::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("m_FitType", m_FitType);
    v.Field("originalScale", originalScale);
    v.Field("baseOnWidth", baseOnWidth);
    v.Field("ClipOne", ClipOne);
}

float SpriteFitScreen::Rate() {
    // A size of 0 means not read yet, so the read is tried again on the next call.
    if (_screenWidth == 0 || _screenHeight == 0) {
        _screenWidth = engine::Screen::width();
        _screenHeight = engine::Screen::height();
    }
    // No drawable yet: the standard shape.
    if (_screenWidth <= 0 || _screenHeight <= 0) return StandardScreenSolution.x / StandardScreenSolution.y;
    return static_cast<float>(_screenWidth) / static_cast<float>(_screenHeight);
}

engine::Vector3 SpriteFitScreen::ScaleFor(float r) const {
    if (m_FitType == FitType::EqualProportion) {
        // A 1080 x 2400 screen has r = 0.45 / 0.5625 = 0.8. The width factor is then 1.25 and the
        // height factor 0.8, which ClipOne raises to 1; baseOnWidth blends the two.
        const float a = ClipOne && r > 1 ? 1.0f : 1.0f / r;
        const float c = ClipOne && r < 1 ? 1.0f : r;
        const float s = a * baseOnWidth + c * (1 - baseOnWidth);
        return {s * originalScale.x, s * originalScale.y, 1};
    }
    const float w = std::max(r, 1.0f);
    const float h = r > 1 ? 1.0f : 1.0f / r;
    // w / h equals r whatever the divisor, so baseOnWidth changes the size but not the shape. For
    // r = 0.8 the scale is (1, 1.25) at 0 and (0.8, 1) at 1.
    const float d = h * baseOnWidth + (1 - baseOnWidth) * w;
    return {w / d * originalScale.x, h / d * originalScale.y, 1};
}

void SpriteFitScreen::Awake() {
    const float r = Rate() / (StandardScreenSolution.x / StandardScreenSolution.y);
    transform()->SetLocalScale(ScaleFor(r));
}

}  // namespace game
