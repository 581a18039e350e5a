/*
 * Filters queued input events down to those that fit what is currently held, stamps them with a
 * frame number and turns them into JSON. Events wait in m_Pending until BeginFrame names the frame
 * that sees them; TakePending then passes each through Accept and moves the survivors to
 * m_Recorded. The sets of held buttons, fingers and keys carry over from frame to frame, so the
 * verdict on an event depends on those before it. Queue must therefore be called in the order the
 * events happened.
 */
#include "engine/input/ScriptedInputRecorder.h"

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"

namespace engine {
namespace {

using nlohmann::json;
using Type = InputEvent::Type;

// Mouse and touch events share the type words "down", "move" and "up"; the "finger" field alone
// tells a reader that an entry is a touch. A mouse move carries neither "finger" nor "button".
json EventJson(int frame, const InputEvent& e) {
    json j = {{"frame", frame}};
    auto position = [&] {
        j["x"] = e.position.x;
        j["y"] = e.position.y;
    };
    switch (e.type) {
        case Type::MouseMove:
        case Type::MouseDown:
        case Type::MouseUp:
            j["type"] = e.type == Type::MouseMove ? "move" : e.type == Type::MouseDown ? "down" : "up";
            if (e.type != Type::MouseMove) j["button"] = e.button;
            position();
            break;
        case Type::TouchDown:
        case Type::TouchMove:
        case Type::TouchUp:
        case Type::TouchCancel:
            j["type"] = e.type == Type::TouchDown   ? "down"
                        : e.type == Type::TouchMove ? "move"
                        : e.type == Type::TouchUp   ? "up"
                                                    : "cancel";
            j["finger"] = e.fingerId;
            position();
            break;
        case Type::MouseWheel:
            j["type"] = "wheel";
            j["dx"] = e.scroll.x;
            j["dy"] = e.scroll.y;
            break;
        case Type::KeyDown:
        case Type::KeyUp:
            j["type"] = e.type == Type::KeyDown ? "keydown" : "keyup";
            j["key"] = KeyCodeName(e.key);
            break;
        case Type::FocusLost:
            j["type"] = "focus-lost";
            break;
    }
    return j;
}

}  // namespace

void ScriptedInputRecorder::Queue(const InputEvent& e) {
    m_Pending.push_back(e);
}

// With the clock kept, frames 1, 2, 4 store two times: at frame 4 the size is 2, so only frame 3
// would fit, and later frames are refused as well. A run whose clock is switched on after frame 1
// stores none.
void ScriptedInputRecorder::BeginFrame(int frame, double realtime) {
    // Only an unbroken run of frames from the first is a clock a replay can step through.
    if (m_KeepClock && frame == static_cast<int>(m_Clock.size()) + 1) m_Clock.push_back(realtime);
    TakePending(frame);
}

void ScriptedInputRecorder::TakePending(int frame) {
    m_LastFrame = frame;
    for (const InputEvent& e : m_Pending)
        if (Accept(e)) m_Recorded.push_back({frame, e});
    m_Pending.clear();
}

// An insert that finds the value already there, or an erase that removes nothing, marks the event
// as out of step with what is held. Accept changes the sets as it answers, so call it once per
// event.
bool ScriptedInputRecorder::Accept(const InputEvent& e) {
    // The script format keeps finger ids below 32 and five mouse buttons.
    switch (e.type) {
        case Type::MouseMove:
            m_MouseKnown = true;
            return true;
        case Type::MouseDown:
            m_MouseKnown = true;
            return e.button >= 0 && e.button < 5 && m_Buttons.insert(e.button).second;
        case Type::MouseUp:
            m_MouseKnown = true;
            return m_Buttons.erase(e.button) > 0;
        case Type::TouchDown:
            return e.fingerId >= 0 && e.fingerId < 32 && m_Fingers.insert(e.fingerId).second;
        case Type::TouchMove:
            return m_Fingers.count(e.fingerId) > 0;
        case Type::TouchUp:
        case Type::TouchCancel:
            return m_Fingers.erase(e.fingerId) > 0;
        case Type::KeyDown:
            return e.key != KeyCode::None && m_Keys.insert(static_cast<int>(e.key)).second;
        case Type::KeyUp:
            return m_Keys.erase(static_cast<int>(e.key)) > 0;
        case Type::MouseWheel:
            return true;
        // After this, the release of a button, finger or key held before the focus loss is
        // refused, since the set no longer has it.
        case Type::FocusLost:
            m_Buttons.clear();
            m_Fingers.clear();
            m_Keys.clear();
            return true;
    }
    return false;
}

std::string ScriptedInputRecorder::ToJson() const {
    json events = json::array();
    for (const Entry& r : m_Recorded) events.push_back(EventJson(r.frame, r.event));
    // Copies, so that writing the file mid-run does not change what is still to come.
    ScriptedInputRecorder rest = *this;
    // Only the pending events are wanted from the copy; those already recorded were written above
    // and would appear twice. The copy keeps the held sets, so a pending release still matches its
    // earlier press.
    rest.m_Recorded.clear();
    rest.TakePending(m_LastFrame + 1);
    for (const Entry& r : rest.m_Recorded) events.push_back(EventJson(r.frame, r.event));
    json root = {{"coordinates", "pixels"}, {"events", std::move(events)}};
    if (!m_Comment.empty()) root["comment"] = m_Comment;
    if (!m_Clock.empty()) root["clock"] = m_Clock;
    return root.dump(1) + "\n";
}

bool ScriptedInputRecorder::Save(const std::string& path, std::string* error) const {
    return WriteFileAtomic(path, ToJson(), error);
}

}  // namespace engine
