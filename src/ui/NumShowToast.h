#pragma once
// A pop-up of a gained amount ("+ 5"): repeated gains while it is up add to it, and only the
// latest one lets it fly off and fade.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

namespace engine {
class Text;
}

namespace game {

class ZTransformAnim;
class ZUIAnimTools;

class NumShowToast : public engine::Behaviour {
    LS_COMPONENT(NumShowToast, engine::Behaviour)

    static constexpr float FadeInTime = 0.1f;
    static constexpr float PopTime = 0.2f;
    static constexpr float FadeOutTime = 0.12f;

    engine::Ref<engine::Text> numText;
    float showTime = 1;
    engine::AnimationCurve scaleCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Vector3 moveVec{0, 20, 0};
    std::string prex = "+ ";

    bool inShowing() const { return m_InShowing; }
    int curValue() const { return m_CurValue; }

    void Show(int value);

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;

private:
    ZTransformAnim* transformAnim();
    ZUIAnimTools* uiAnimTools();
    void SetOutline(bool on);
    void FlyOff(int seq);

    // The text's drop shadow stands in for its outline.
    engine::Ref<engine::Text> m_TextOutline;
    bool m_InShowing = false;
    engine::Ref<ZTransformAnim> m_ZTransformAnim;
    engine::Ref<ZUIAnimTools> m_ZUIAnimTools;
    int m_CurValue = 0;
    engine::Vector3 m_TextStartPos;
    bool m_HasStartPos = false;
    int m_Seq = 0;
};

}  // namespace game
