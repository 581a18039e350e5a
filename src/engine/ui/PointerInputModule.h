#pragma once
// Turns pointer samples (from engine::Input, or fed by a test or a bot) into UI events.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class EventSystem;

// One pointer in one frame.
struct PointerSample {
    int pointerId = PointerEventData::kMouseLeftId;  // the mouse, or a finger id
    Vector2 position;
    bool pressed = false;   // went down this frame
    bool released = false;  // went up (or was cancelled) this frame
    bool held = false;      // down after this frame
    bool isTouch = false;   // a finger leaves no hover behind once it lifts
    Vector2 scrollDelta;
};

// Where pointer samples come from.
class PointerSource {
public:
    virtual ~PointerSource() = default;
    virtual void Collect(std::vector<PointerSample>& out) = 0;
};

// Reads the mouse (button 0) or, while fingers touch the screen, the touches.
class InputPointerSource final : public PointerSource {
public:
    void Collect(std::vector<PointerSample>& out) override;
};

class PointerInputModule final : public Behaviour {
    LS_COMPONENT(PointerInputModule, Behaviour)
public:
    // Null reads engine::Input.
    void SetSource(std::shared_ptr<PointerSource> source) { m_Source = std::move(source); }

    // One frame of pointers; the event system calls it from its Update.
    void Process();
    void ProcessSamples(const std::vector<PointerSample>& samples);
    // Null when the pointer is unknown (never seen, or a lifted finger).
    const PointerEventData* GetPointerData(int pointerId) const;

private:
    void ProcessPointer(const PointerSample& s);
    void ProcessPress(PointerEventData& e, const Ref<GameObject>& current);
    void ProcessRelease(PointerEventData& e, const Ref<GameObject>& current, bool isTouch);
    void ProcessDrag(PointerEventData& e);
    void HandleEnterExit(PointerEventData& e, GameObject* newEnter);

    std::shared_ptr<PointerSource> m_Source;
    std::map<int, PointerEventData> m_Pointers;
    InputPointerSource m_Input;
};

}  // namespace engine
