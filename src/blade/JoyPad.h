#pragma once
// The battle's full-screen touch pad: the visible pad and its knob, and the callbacks a stroke
// is made of (moves while the finger is down, the stop when it lifts). The touch area's
// JoyPadEvent reads the finger and drives it; the HUD binds the callbacks to the battle.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace game {

class JoyPadEvent;

class JoyPad : public engine::Behaviour {
    LS_COMPONENT(JoyPad, engine::Behaviour)
public:
    // The visible pad, placed under the finger when a stroke starts.
    engine::Ref<engine::Transform> joinPadView;
    // The knob inside the pad, moved by the finger's offset.
    engine::Ref<engine::Image> ball;
    // Where the view rests between strokes (local position).
    engine::Vector3 initPos{-768, -342, 0};

    std::function<void(engine::Vector2)> onMove;
    std::function<void(engine::Vector2)> onStop;
    std::function<void(engine::Vector2)> onStay;
    // Kept for the templates that bind it; nothing raises it.
    std::function<void()> onClick;

    // Report per-frame deltas instead of offsets from the press point.
    bool relativeMode = false;
    // Poll the pointer every frame instead of relying on the UI's pointer events.
    bool stayStopMode = false;
    // Report the raw screen position instead of offsets (the battle's strokes need it).
    bool touchPos = false;
    // How long a press must last before a still finger counts as staying.
    float stayJudgeTime = 0.15f;

    // A screen rectangle in which a second finger's release does not end the stroke.
    void SetAvoidCheckRange(float minX, float maxX, float minY, float maxY);
    // The view's local position.
    void SetPosition(engine::Vector2 localPos);
    // The view placed at a UI world position.
    void SetPosition(engine::Vector3 worldPos);
    // The view back to its rest position and the knob to the centre.
    void ResetPosition();

    // Called by the touch area: the press, the lift (with the release offset), a still
    // finger (its offset) and a moved one (its offset).
    void OnPointerDown();
    void OnPointerUp(engine::Vector2 position);
    void OnPointerStay(engine::Vector2 offset);
    void SetBallOffset(engine::Vector2 offset);

    void ShowView();
    void HideView();

    void VisitFields(engine::FieldVisitor& v) override;

private:
    JoyPadEvent* padEvent();

    engine::Ref<JoyPadEvent> m_Event;
    float m_ButtonDownTime = 0;
};

}  // namespace game
