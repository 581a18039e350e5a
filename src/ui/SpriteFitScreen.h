#pragma once
// Scales a sprite authored for a 1080 x 1920 screen to the screen's aspect ratio.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace game {

class SpriteFitScreen : public engine::Behaviour {
    LS_COMPONENT(SpriteFitScreen, engine::Behaviour)

    enum class FitType { EqualProportion = 0, NorEqualProportion = 1 };

    static inline engine::Vector2 StandardScreenSolution{1080, 1920};

    FitType m_FitType = FitType::EqualProportion;
    engine::Vector2 originalScale{1, 1};
    float baseOnWidth = 0;  // 1 fits the width, 0 the height
    bool ClipOne = true;

    // Screen width / height, read once.
    static float Rate();
    // Forgets the sizes read, for a new screen (tests).
    static void ResetScreenSize() { _screenWidth = _screenHeight = 0; }

    // The scale for a screen whose aspect is `r` times the standard one.
    engine::Vector3 ScaleFor(float r) const;

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;

private:
    static inline int _screenWidth = 0;
    static inline int _screenHeight = 0;
};

}  // namespace game
