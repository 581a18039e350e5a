#pragma once
// A generic drag surface (the skins carousel): one tracked pointer, reported on press, every
// frame while the button is held (with the press position), on drag, on release and on click.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"

namespace game {

class UITouchObject : public engine::Behaviour,
                      public engine::IPointerDownHandler,
                      public engine::IDragHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler {
    LS_COMPONENT(UITouchObject, engine::Behaviour)
public:
    static constexpr int NoPointerId = -100;
    using PointerCallback = std::function<void(engine::Vector2)>;

    PointerCallback m_OnPointerDownBegin;
    PointerCallback m_OnPointerDown;
    PointerCallback m_OnDrag;
    PointerCallback m_OnPointerUp;
    PointerCallback m_OnPointerClick;

    // Sets the press, held, drag and release callbacks at once.
    void AddListener(PointerCallback onPointerDownBegin, PointerCallback onPointerDown,
                     PointerCallback onDrag, PointerCallback onPointerUp);
    // The pointer being tracked, NoPointerId when none.
    int pointerId() const { return m_PointerId; }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;
    void Update() override;

private:
    engine::Vector2 m_PointerDownPosition;
    int m_PointerId = NoPointerId;
};

}  // namespace game
