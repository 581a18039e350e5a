/*
 * Shows a signed number at a place derived from a world position, and gives itself a limited life
 * in Start. Init writes the text, places the label and starts at most one motion, Rise or Follow.
 * Both look at the reference again on every frame and end when it is gone.
 */
#include "screens/NumInfoUi.h"

#include <cstdlib>
#include <string>

#include "base/DelayDestroy.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/serialize/FieldVisitor.h"
#include "engine/ui/Text.h"

namespace game {

void NumInfoUi::VisitFields(engine::FieldVisitor& v) {
    BattleInfoUI::VisitFields(v);
    v.Field("addColor", addColor);
    v.Field("minusColor", minusColor);
    v.Field("numText", numText);
    v.Field("m_Curve", m_Curve);
}

std::string NumInfoUi::NumberText(int showNum) {
    // Widened before negating because the lowest int has no positive counterpart. For example, -15
    // gives "- 15" and 0 gives "+ 0".
    if (showNum < 0) return "- " + std::to_string(-static_cast<long long>(showNum));
    return "+ " + std::to_string(showNum);
}

void NumInfoUi::Start() {
    auto* life = gameObject()->AddComponent<DelayDestroy>();
    life->lifeTime = LifeTime;
}

void NumInfoUi::Init(int showNum, engine::Transform* refer, WorldToUIPosFunc func, engine::Vector3 offset,
                     bool moveUp, engine::Vector3 moveTargetUVPos, bool follow) {
    // The base gets an empty offset; the real one is kept in m_LabelOffset, which the motions use.
    BattleInfoUI::Init(refer, func, {});
    m_TargetUVPos = moveTargetUVPos;
    m_LabelOffset = offset;
    if (engine::Text* t = numText.get()) {
        t->text = NumberText(showNum);
        if (showNum < 0) t->color = minusColor;
    }
    if (!refer || !func) return;
    const engine::Vector3 start = func(refer->position(), offset);
    transform()->SetPosition(start);
    // Without this, a repeated Init would leave two motions setting the same position.
    StopCoroutine(m_Motion);
    // Rising takes precedence; follow then only chooses whether the rise tracks the moving
    // reference or its starting point.
    if (moveUp)
        m_Motion = StartCoroutine(Rise(refer->position(), start, follow));
    else if (follow)
        m_Motion = StartCoroutine(Follow());
}

engine::Coroutine NumInfoUi::Rise(engine::Vector3 startWorld, engine::Vector3 startPos, bool follow) {
    float elapsed = 0;
    while (elapsed < RiseTime) {
        // Waits first, as Init has already placed the label for this frame.
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
        engine::Transform* refer = m_Reference.get();
        if (!refer || !m_WorldToUIPosFunc) co_return;
        const engine::Vector3 anchor = follow ? refer->position() : startWorld;
        const engine::Vector3 aim = m_WorldToUIPosFunc(anchor, m_LabelOffset) + m_TargetUVPos;
        // The last frame may overshoot RiseTime, so the curve's input is capped at 1.
        const float u = m_Curve.Evaluate(std::min(elapsed / RiseTime, 1.0f));
        // Only the height is eased; x takes its aim at once. From 100 to 180, a curve value of
        // 0.25 gives 120, and 1.1 overshoots to 188.
        transform()->SetPosition({aim.x, engine::Mathf::LerpUnclamped(startPos.y, aim.y, u), 0});
    }
}

engine::Coroutine NumInfoUi::Follow() {
    // Has no time limit of its own; it ends with the reference or when Init stops it.
    while (true) {
        co_await engine::NextFrame{};
        engine::Transform* refer = m_Reference.get();
        if (!refer || !m_WorldToUIPosFunc) co_return;
        transform()->SetPosition(m_WorldToUIPosFunc(refer->position(), m_LabelOffset));
    }
}

}  // namespace game
