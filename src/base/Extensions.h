#pragma once
// Helpers on UI elements.
#include "engine/math/Vector3.h"

namespace engine {
class RectTransform;
}

namespace game {

struct Extensions {
    // Puts the UI element at a world position (its anchored position follows, so the layout
    // keeps it there), then sets its anchored depth to 10.
    static void SetUIPosition(engine::RectTransform* uiTrans, engine::Vector3 worldPos);
};

}  // namespace game
