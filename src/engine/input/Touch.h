#pragma once
#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase {
    Began,       // the finger went down this frame
    Moved,       // it moved since the last frame
    Stationary,  // it is down and did not move
    Ended,       // it was lifted this frame (the touch is gone next frame)
    Canceled,    // the system took it away (focus lost, too many fingers)
};

const char* TouchPhaseName(TouchPhase phase);

struct Touch {
    // Small and reused: the lowest id not held by another finger when this one went down.
    int fingerId = -1;
    TouchPhase phase = TouchPhase::Canceled;
    // Screen pixels, origin at the bottom-left pixel (the same space as Input::mousePosition).
    Vector2 position;
    // Movement since the last frame; zero in the frame the touch began.
    Vector2 deltaPosition;
};

}  // namespace engine
