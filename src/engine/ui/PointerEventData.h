#pragma once
// What a pointer (the mouse or one finger) is doing, as handed to the event handlers.
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class BaseRaycaster;

struct RaycastResult {
    Ref<GameObject> gameObject;
    BaseRaycaster* module = nullptr;  // valid for the frame it was made in
    float distance = 0;
    int sortingOrder = 0;  // of the canvas
    int depth = 0;         // draw order inside the canvas
    int renderOrder = 0;   // overlay canvases above camera canvases
    Vector2 screenPosition;
    Vector3 worldPosition;
    bool isValid() const { return gameObject.get() != nullptr; }
};

class PointerEventData {
public:
    static constexpr int kMouseLeftId = -1;

    int pointerId = kMouseLeftId;
    Vector2 position;
    Vector2 delta;  // since the last frame
    Vector2 pressPosition;
    Vector2 scrollDelta;
    float clickTime = -1000;
    int clickCount = 0;

    Ref<GameObject> pointerEnter;     // the object the pointer is over
    Ref<GameObject> pointerPress;     // the object that received the press (or will get the click)
    Ref<GameObject> rawPointerPress;  // what was hit on press, handler or not
    Ref<GameObject> pointerDrag;      // the object being dragged
    std::vector<Ref<GameObject>> hovered;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    // Set by a handler to mark the event as dealt with.
    bool used = false;

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0; }
    void Use() { used = true; }
};

}  // namespace engine
