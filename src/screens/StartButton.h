#pragma once
// The home state's start area: a press dragged more than 10 pixels starts the battle; a tap
// never does.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventHandlers.h"

namespace game {

class StartButton : public engine::Behaviour,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler {
    LS_COMPONENT(StartButton, engine::Behaviour)

    static constexpr int NotPointerDownFingerId = -100;
    // Squared screen pixels a press must move to count as a drag.
    static constexpr float DragDistanceSqr = 100;

    std::function<void()> m_OnTouch;

    bool tracking() const { return m_PointerDownFinger != NotPointerDownFingerId; }

    void OnPointerDown(engine::PointerEventData& e) override;
    // A release forgets the press: a mouse moved after a tap is no drag.
    void OnPointerUp(engine::PointerEventData& e) override;

    void Start() override;
    void Update() override;

private:
    int m_PointerDownFinger = NotPointerDownFingerId;
    engine::Vector3 m_PointerDownPos;
};

}  // namespace game
