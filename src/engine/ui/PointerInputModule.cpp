/*
 * Turns each pointer sample into handler calls on the UI objects under it: enter and exit, press,
 * drag, release, click and scroll. Process collects the samples from the set source or from Input,
 * and ProcessPointer takes them one at a time. It updates the pointer's stored PointerEventData,
 * raycasts at the new position, then runs hover, press, drag, release and scroll in that order.
 * The stored data links the frames: ProcessPress records which objects were pressed and may be
 * dragged, and ProcessDrag and ProcessRelease act on that record. Handlers run in the middle of
 * these steps and may destroy objects, so targets are held as Refs and read again between calls.
 */
#include "engine/ui/PointerInputModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"

namespace engine {

// Where touch is supported the mouse is not read, even with no finger down, so the result may be
// empty. Otherwise exactly one mouse sample is added, which keeps hover current without a button
// held.
void InputPointerSource::Collect(std::vector<PointerSample>& out) {
    if (Input::touchSupported() || Input::touchCount() > 0) {
        for (int i = 0; i < Input::touchCount(); ++i) {
            Touch t = Input::GetTouch(i);
            PointerSample s;
            s.pointerId = t.fingerId;
            s.position = t.position;
            s.isTouch = true;
            s.pressed = t.phase == TouchPhase::Began;
            s.released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            // A finger in its Began phase counts as both pressed and held; one that ended or was
            // cancelled is only released.
            s.held = !s.released;
            out.push_back(s);
        }
        return;
    }
    PointerSample s;
    Vector3 m = Input::mousePosition();
    s.position = {m.x, m.y};
    s.pressed = Input::GetMouseButtonDown(0);
    s.released = Input::GetMouseButtonUp(0);
    s.held = Input::GetMouseButton(0);
    s.scrollDelta = Input::mouseScrollDelta();
    out.push_back(s);
}

// The result points into the map, whose entries stay put as others come and go, but a touch entry
// is erased once its finger lifts.
const PointerEventData* PointerInputModule::GetPointerData(int pointerId) const {
    auto it = m_Pointers.find(pointerId);
    return it == m_Pointers.end() ? nullptr : &it->second;
}

void PointerInputModule::Process() {
    std::vector<PointerSample> samples;
    if (m_Source)
        m_Source->Collect(samples);
    else
        m_Input.Collect(samples);
    ProcessSamples(samples);
}

void PointerInputModule::ProcessSamples(const std::vector<PointerSample>& samples) {
    Ref<PointerInputModule> self = this;
    for (const PointerSample& s : samples) {
        if (!self) return;  // a handler tore the UI down
        ProcessPointer(s);
    }
}

void PointerInputModule::ProcessPointer(const PointerSample& s) {
    EventSystem* es = GetComponent<EventSystem>();
    if (!es) return;
    auto [it, added] = m_Pointers.try_emplace(s.pointerId);
    PointerEventData& e = it->second;
    e.pointerId = s.pointerId;
    // Must run before position is overwritten. A new pointer has no earlier position: a finger
    // landing at (300, 200) would otherwise report a move of that size.
    e.delta = added ? Vector2::zero : s.position - e.position;
    e.position = s.position;
    e.scrollDelta = s.scrollDelta;
    e.used = false;

    std::vector<RaycastResult> hits;
    es->RaycastAll(e, hits);
    e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    // Read afresh after every step: a handler may destroy what was hit.
    const Ref<GameObject> current = e.pointerCurrentRaycast.gameObject;

    // A lifting finger raises no new enter here; ProcessRelease ends its hover instead.
    if (!s.isTouch || s.held || s.pressed) HandleEnterExit(e, current.get());
    // Press runs before release, so a sample carrying both flags still gives a full down, up and
    // click.
    if (s.pressed) ProcessPress(e, current);
    if (!s.released) ProcessDrag(e);
    if (s.released) ProcessRelease(e, current, s.isTouch);
    if (e.IsScrolling() && current)
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(current.get(),
                                                        [&](IScrollHandler& h) { h.OnScroll(e); });
    // A lifted finger is gone; the mouse stays.
    if (s.isTouch && s.released) m_Pointers.erase(s.pointerId);
}

void PointerInputModule::ProcessPress(PointerEventData& e, const Ref<GameObject>& current) {
    e.eligibleForClick = true;
    // Makes ProcessDrag, which runs next on the same sample, see no movement and return.
    e.delta = Vector2::zero;
    e.dragging = false;
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        current.get(), [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // Something that only takes clicks still owns the press.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current.get());
    const float now = Time::unscaledTime();
    if (pressed && pressed == e.pointerPress.get() && now - e.clickTime < 0.3f)
        ++e.clickCount;
    else
        e.clickCount = 1;
    e.clickTime = now;
    e.pointerPress = pressed;
    e.rawPointerPress = current.get();
    e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current.get());
    // The handler receives the live event, so it can clear useDragThreshold, set just above, to
    // let the drag start on the first movement.
    if (GameObject* d = e.pointerDrag.get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            d, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

// Also runs for a pointer that is merely hovering; pointerDrag is null then, because
// ProcessRelease clears it.
void PointerInputModule::ProcessDrag(PointerEventData& e) {
    GameObject* drag = e.pointerDrag.get();
    if (!drag || !e.IsPointerMoving()) return;
    if (!e.dragging) {
        const EventSystem* es = GetComponent<EventSystem>();
        const float threshold = es ? static_cast<float>(es->pixelDragThreshold) : 10.0f;
        // Compares squared lengths. With a threshold of 10, a move of (6, 7) gives 85 against 100
        // and waits, while (6, 8) gives 100 and starts the drag.
        if (e.useDragThreshold && (e.pressPosition - e.position).sqrMagnitude() < threshold * threshold)
            return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        e.dragging = true;
    }
    // Once a drag starts, the press it began with no longer leads to a click.
    if (GameObject* press = e.pointerPress.get(); press && press != drag) {
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        e.eligibleForClick = false;
        // Cleared so that ProcessRelease does not send this object a second OnPointerUp. An object
        // that is both pressed and dragged skips this block and gets its up on release.
        e.pointerPress = nullptr;
        e.rawPointerPress = nullptr;
    }
    // Read again because the begin-drag or pointer-up handler may have destroyed the dragged
    // object.
    if (GameObject* d = e.pointerDrag.get())
        ExecuteEvents::Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(e); });
}

// Handlers hear up, then click, then end of drag. The press and drag state is reset only
// afterwards, so they can still read it from the event.
void PointerInputModule::ProcessRelease(PointerEventData& e, const Ref<GameObject>& current, bool isTouch) {
    if (GameObject* press = e.pointerPress.get())
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // Looked up from what is under the pointer now: releasing over a different click handler than
    // the pressed one gives no click.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current.get());
    if (GameObject* press = e.pointerPress.get(); press && press == clickHandler && e.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(press,
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    // A drag handler that was recorded on press but never passed the threshold got no OnBeginDrag,
    // so it gets no OnEndDrag.
    if (GameObject* drag = e.pointerDrag.get(); drag && e.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.pointerDrag = nullptr;
    e.dragging = false;
    if (isTouch) HandleEnterExit(e, nullptr);
}

void PointerInputModule::HandleEnterExit(PointerEventData& e, GameObject* newEnter) {
    GameObject* old = e.pointerEnter.get();
    // Two nulls do not return early: old also reads null when the hovered object was destroyed,
    // and its surviving ancestors in hovered still need their exit.
    if (old == newEnter && old) return;
    if (!newEnter) {
        for (auto& h : e.hovered)
            if (GameObject* g = h.get())
                ExecuteEvents::Execute<IPointerExitHandler>(
                    g, [&](IPointerExitHandler& x) { x.OnPointerExit(e); });
        e.hovered.clear();
        e.pointerEnter = nullptr;
        return;
    }
    // Objects above both keep the pointer; the rest of the old branch exits, the new one enters.
    GameObject* common = nullptr;
    // Walks up from old to the nearest ancestor it shares with newEnter, counting the objects
    // themselves. Moving between two buttons of one panel finds the panel, so one button exits,
    // the other enters and the panel hears nothing.
    for (GameObject* a = old; a && !common; a = a->parentObject())
        for (GameObject* b = newEnter; b; b = b->parentObject())
            if (a == b) {
                common = a;
                break;
            }
    for (GameObject* g = old; g && g != common; g = g->parentObject()) {
        ExecuteEvents::Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& x) { x.OnPointerExit(e); });
        // Also drops entries whose objects have since been destroyed.
        std::erase_if(e.hovered, [g](const Ref<GameObject>& h) { return h.get() == g || !h; });
    }
    // Set between the two loops: exit handlers still see the old object in pointerEnter, enter
    // handlers the new one.
    e.pointerEnter = newEnter;
    for (GameObject* g = newEnter; g && g != common; g = g->parentObject()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(g,
                                                     [&](IPointerEnterHandler& x) { x.OnPointerEnter(e); });
        e.hovered.push_back(g);
    }
}

}  // namespace engine
