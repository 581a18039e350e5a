/*
 * Declares a number label built on BattleInfoUI. Init receives the number, the object to refer to
 * and the way of moving, and the two private coroutines Rise and Follow stand beside m_Motion,
 * which holds a coroutine handle.
 */
#pragma once
// A rising number over the 3D scene ("+ 5", "- 3"), gone after a second.
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "screens/BattleInfoUI.h"

namespace engine {
class Text;
}

namespace game {

class NumInfoUi : public BattleInfoUI {
    LS_COMPONENT(NumInfoUi, BattleInfoUI)

    static constexpr float LifeTime = 1.0f;
    static constexpr float RiseTime = 1.0f;

    engine::Color addColor = engine::Color::white;
    engine::Color minusColor = engine::Color::red;
    engine::Ref<engine::Text> numText;
    // Eases from 0 at time 0 to 1 at time 1, flat at both ends.
    engine::AnimationCurve m_Curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

    // "- {0}" with the absolute value for a negative number, else "+ {0}".
    static std::string NumberText(int showNum);

    using BattleInfoUI::Init;
    // Declaring this overload alone would hide the Init overloads of the base, so the using line
    // above must stay.
    void Init(int showNum, engine::Transform* refer, WorldToUIPosFunc func, engine::Vector3 offset,
              bool moveUp, engine::Vector3 moveTargetUVPos, bool follow);

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;

private:
    engine::Coroutine Rise(engine::Vector3 startWorld, engine::Vector3 startPos, bool follow);
    engine::Coroutine Follow();

    engine::Vector3 m_TargetUVPos;
    engine::Vector3 m_LabelOffset;
    engine::CoroutineHandle m_Motion;
};

}  // namespace game
