#pragma once
// What the UI needs from a camera: rays through screen points and the projection of world
// points. The renderer's Camera offers it through a small adapter; null means "the screen
// itself" (overlay canvases).
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

class UICamera {
public:
    virtual ~UICamera() = default;
    virtual Ray ScreenPointToRay(Vector2 screenPoint) const = 0;
    // x, y in pixels; z the distance in front of the camera (negative behind it).
    virtual Vector3 WorldToScreenPoint(Vector3 world) const = 0;
    virtual Transform* cameraTransform() const = 0;
    virtual bool orthographic() const = 0;
    virtual float orthographicSize() const = 0;  // half the view height in world units
    virtual float fieldOfView() const = 0;       // vertical, degrees
};

}  // namespace engine
