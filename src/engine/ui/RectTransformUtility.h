#pragma once
// Screen points and rect transforms: hit tests, screen-to-local conversion and placing a UI
// element over a point of the 3D world.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RectTransform;
class Camera;

class RectTransformUtility {
public:
    // `cam` is the canvas's camera, null for screen overlay canvases.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const Camera* cam, Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const Camera* cam, Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                             const Camera* cam = nullptr);
    static Vector2 WorldToScreenPoint(const Camera* cam, Vector3 world);

    // Moves `element` (its pivot) over `world` as `worldCamera` sees it, inside a canvas seen
    // through `canvasCamera` (null for overlay). Answers false, changing nothing, when the
    // point is behind the world camera.
    static bool PlaceOverWorldPoint(RectTransform* element, Vector3 world, const Camera& worldCamera,
                                    const Camera* canvasCamera = nullptr);
};

}  // namespace engine
