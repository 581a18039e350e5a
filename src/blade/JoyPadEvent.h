#pragma once
// The pad's touch area: turns the finger under it into pad calls. A press starts a stroke only
// when the pad itself is what the finger touches; a button, a notice or an ad overlay above
// it takes the touch instead. In poll mode ("stayStopMode") it reads the pointer every frame;
// otherwise the UI's pointer events start and end the stroke and each frame moves it.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
class Camera;
}

namespace game {

class JoyPad;

class JoyPadEvent : public engine::Behaviour,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler {
    LS_COMPONENT(JoyPadEvent, engine::Behaviour)
public:
    static constexpr int noPointerId = -100;

    // The pad it drives; the JoyPad among its parents when not set.
    engine::Ref<JoyPad> joyPad;
    // Offsets are clamped to this length, and below limitMin they count as none.
    float limitMax = 100;
    float limitMin = 20;

    void SetAvoidCheckRange(float minX, float maxX, float minY, float maxY);
    // p lies strictly inside the avoid rectangle.
    bool CheckInAvoidRange(engine::Vector2 p) const;
    // The offset the pad reports for a pointer at `position` (see the modes on JoyPad).
    engine::Vector2 GetOffset(engine::Vector2 position);
    // A stroke is in progress (a tracked pointer or a seen press).
    bool strokeActive() const { return m_PointerId != noPointerId || m_HasPointerDown; }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    void VisitFields(engine::FieldVisitor& v) override;
    void Update() override;
    void OnDisable() override;

private:
    JoyPad* pad();
    // Something of the UI other than the pad lies under `screenPos`.
    bool CoveredByOtherUI(engine::Vector2 screenPos);
    // The camera the pad's canvas is seen through (null for an overlay canvas).
    const engine::Camera* EventCamera() const;
    engine::Vector2 ScreenToUIWorld(engine::Vector2 screenPos) const;
    void PollFrame();
    void ResetStroke();

    int m_PointerId = noPointerId;
    engine::Vector2 m_StartPos;
    engine::Vector2 m_OldPos;
    bool m_HasPointerDown = false;
    bool m_HasGetRelativeOffset = false;
    float m_AvoidCheckRangeMinX = 0;
    float m_AvoidCheckRangeMaxX = 0;
    float m_AvoidCheckRangeMinY = 0;
    float m_AvoidCheckRangeMaxY = 0;
    std::vector<engine::RaycastResult> results;
};

}  // namespace game
